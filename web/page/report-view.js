// What the chosen D88 files hold, as the module's report words it: each
// chosen file under its name (when there are several), each image a
// section, the messages of d88extract, and the downloads of its files.
'use strict';
{
  const P = window.d88page;
  const S = P.state;
  const { $, element } = P;

  P.showDownloadProblem = (text) => {
    $('download-problem').textContent = text;
    $('download-problem').hidden = text === '';
  };

  // One row of an image's file table; file is the chosen file's index.
  function fileRow(file, row) {
    const tr = element('tr', {}, [
      ...row.cells.map((text) => element('td', { textContent: text })),
      element('td', { className: 'verdict ' + row.verdict, textContent: row.verdictText }),
    ]);
    const cell = element('td');
    const offered = row.download;
    if (offered) {
      const button = element('button', { type: 'button', textContent: 'Download' });
      button.setAttribute('aria-label', `Download ${offered.what}`);
      button.addEventListener('click', async () => {
        const mine = S.generation;
        P.showDownloadProblem('');
        try {
          const answer = await P.ask({ type: 'file', file, image: offered.image, name: offered.name });
          if (mine !== S.generation) return;
          if (answer.bytes) P.download(answer.bytes, offered.name);
          else P.showDownloadProblem(`Download of ${offered.what} failed ` +
                                     `(${answer.error || 'd88extract writes no such file'}); try again.`);
        } finally {
          P.actionDone('file');
        }
      });
      cell.append(button);
    }
    tr.append(cell);
    return tr;
  }

  function imageSection(file, image, open, heading) {
    const section = element('details', { className: 'image', open });
    section.append(element('summary', {}, [
      element(heading, { textContent: image.heading }),
      ' \u2014 ',
      element('span', { className: 'summary-line', textContent: image.summary })]));
    const body = element('div', { className: 'body' });
    section.append(body);
    body.append(...image.paragraphs.map((p) => element('p', { className: p.kind, textContent: p.text })));
    if (image.rows.length === 0) return section;
    const head = element('tr', {}, ['File', 'Track', 'Sector', 'Offset', 'Size', 'Verdict', ''].map(
      (text) => element('th', { scope: 'col', textContent: text })));
    body.append(element('div', { className: 'table-wrap' }, [
      element('table', {}, [element('thead', {}, [head]),
                            element('tbody', {}, image.rows.map((row) => fileRow(file, row)))])]));
    return section;
  }

  // Each image's section starts open when it is damaged, or when one D88
  // file holds only one or two; of several D88 files the reports, and the
  // messages of each, start folded.
  P.showReport = () => {
    const files = S.chosen.report.files;
    const several = files.length > 1;
    const sections = files.reduce((n, file) => n + file.images.length, 0);
    const parts = files.map((file, index) => {
      const part = element(several ? 'section' : 'div', { className: 'd88' });
      if (several) {
        part.setAttribute('aria-label', file.name);
        part.append(element('h3', { textContent: file.name }), element('p', { className: 'meta', textContent: file.meta }));
      }
      if (file.stop) part.append(element('div', { className: 'problem stop', textContent: file.stop }));
      part.append(...file.images.map((image) =>
        imageSection(index, image, (!several && sections <= 2) || image.damaged, several ? 'h4' : 'h3')));
      return part;
    });
    $('images').replaceChildren(...parts);
    $('console').replaceChildren(...files.flatMap((file) => {
      const shown = [
        element('pre', { className: 'console' }, file.console.map((c) =>
          element('span', { className: c.stream === 'err' ? 'stderr' : 'stdout', textContent: c.text }))),
        ...(file.extractStatus ? [element('p', { className: 'meta extract-status', textContent: file.extractStatus })]
          : [])];
      if (!several) return shown;
      return [element('details', { className: 'file-console', open: Boolean(file.extractStatus) }, [
        element('summary', {}, [element('h4', { textContent: file.name })]), ...shown])];
    }));
  };

  async function downloadAll() {
    if (!S.chosen) return;
    const mine = S.generation;
    const name = S.chosen.report.zipName;
    P.showDownloadProblem('');
    try {
      const answer = await P.ask({ type: 'zip' });
      if (mine !== S.generation) return;
      if (answer.bytes) P.download(answer.bytes, name, 'application/zip');
      else P.showDownloadProblem(`Download all failed (${answer.error || 'no ZIP came back'}); try again.`);
    } finally {
      P.actionDone('zip');
    }
  }

  $('download-all').addEventListener('click', downloadAll);
}
