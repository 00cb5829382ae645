// Putting edited files back: d88repack on every chosen D88 file, its
// console output under each file's name, and the download of the changed
// ones, as the module words and judges it.
'use strict';
{
  const P = window.d88page;
  const S = P.state;
  const { $, element } = P;

  // Each chosen file's d88repack output under its name, with what became of
  // it; the refusals that concern the chosen files together come first.
  function showRepack(answer) {
    const words = answer.words;
    const several = S.chosen.report.files.length > 1;
    const parts = [];
    if (answer.across) parts.push(element('p', { textContent: words.acrossHeading }), P.consoleText('', answer.across));
    for (const [i, result] of answer.results.entries()) {
      const file = words.files[i];
      const shown = [P.consoleText(result.out + file.wrote, result.err),
                     ...(file.note ? [element('p', { className: 'meta', textContent: file.note })] : [])];
      parts.push(...(several ? [element('section', { className: 'repacked' }, [element('h4', { textContent: file.name }),
                                                                             ...shown])] : shown));
    }
    if (words.last) parts.push(element('p', { textContent: words.last }));
    if (words.first) parts.unshift(element('p', { textContent: words.first }));
    $('repack-output').replaceChildren(...parts);
  }

  async function repack() {
    if (!S.chosen || S.edited.length === 0) return;
    const mine = S.generation;
    const output = $('repack-output');
    const say = (text) => output.replaceChildren(element('p', { textContent: text }));
    const same = P.sameEditedName();
    if (same) {
      say(same);
      return;
    }
    say('Repacking ...');
    let files;
    try {
      files = await P.readAll(S.edited.map((e) => e.file));
    } catch (error) {
      say(`Repacking failed: ${error.message}`);
      return;
    }
    const answer = await P.ask({ type: 'repack', files, grow: $('grow').checked }, files.map((f) => f.bytes.buffer));
    if (mine !== S.generation) return;
    if (answer.error) {
      say(`Repacking failed: ${answer.error}`);
      return;
    }
    $('chosen').replaceChildren(...P.notes(answer.notes));
    showRepack(answer);
    if (answer.download) P.download(answer.download.bytes, answer.download.name);
  }

  $('download-repacked').addEventListener('click', () => repack().finally(() => P.actionDone('repack')));
}
