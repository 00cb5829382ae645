// Choosing and dropping files: the D88 files, whose report the module
// gives, and the edited files that the repack and patch parts hand in.
'use strict';
{
  const P = window.d88page;
  const S = P.state;
  const { $, element } = P;

  // The page's own words for how many files the user picked.
  const filesPicked = (n, word) => `${n} ${word}${n === 1 ? '' : 's'}`;

  // The D88 files and all that came of them forgotten; the patches given
  // stay, to apply to the next ones.
  P.resetPage = () => {
    S.chosen = null;
    S.edited = [];
    S.patchedDownload = null;
    $('result').hidden = true;
    $('repack').hidden = true;
    $('patching').hidden = true;
    $('apply-output').replaceChildren();
    $('make-output').replaceChildren();
    $('download-patched').disabled = true;
    $('download-patch').disabled = true;
    $('make-patcher').disabled = true;
    P.showNames('edited', []);
    $('images').replaceChildren();
    $('console').replaceChildren();
    P.showDownloadProblem('');
    $('download-all').disabled = true;
    $('zip-note').textContent = '';
    $('edited').value = '';
    $('chosen').replaceChildren();
    $('repack-output').replaceChildren();
    $('download-repacked').disabled = true;
  };

  async function chooseD88(list) {
    const started = performance.now();
    const mine = ++S.generation;
    P.resetPage();
    const files = [...list];
    for (const id of ['d88', 'player-d88']) P.showNames(id, files);
    const one = files.length === 1;
    P.setStatus(one ? `Reading ${files[0].name} ...` : `Reading ${filesPicked(files.length, 'D88 file')} ...`);
    let read;
    try {
      read = await P.readAll(files);
    } catch (error) {
      if (mine === S.generation) P.setStatus(error.message);
      return;
    }
    if (mine !== S.generation) return;
    const answer = await P.ask({ type: 'open', files: read }, read.map((f) => f.bytes.buffer));
    if (mine !== S.generation) return;
    if (answer.error) {
      P.setStatus(one ? `${files[0].name} could not be examined (${answer.error}). Choose another file.`
        : `The chosen files could not be examined (${answer.error}). Choose others.`);
      return;
    }
    if (answer.sameName) {
      P.setStatus(`Two chosen D88 files are named ${answer.sameName}: choose only one of them.`);
      return;
    }
    const report = answer.report;
    P.setStatus(report.status);
    if (report.noImage) return;
    S.chosen = { files, report };
    P.showReport();
    $('download-all').disabled = !report.canZip;
    $('zip-note').textContent = report.zipNote;
    $('result').hidden = false;
    $('repack').hidden = false;
    $('patching').hidden = false;
    if (S.patches.length > 0) P.applyPatches();
    requestAnimationFrame(() => requestAnimationFrame(() => {
      window.d88ReportMs = performance.now() - started;
    }));
  }

  const choose = (files) => chooseD88(files).finally(() => P.actionDone('choose'));

  // Two edited files of one name cannot both be handed in.
  P.sameEditedName = () => {
    const names = new Set();
    for (const e of S.edited) {
      if (names.has(e.name)) return `Two chosen files are named ${e.name}: choose only one of them.`;
      names.add(e.name);
    }
    return '';
  };

  function showChosenEdits() {
    const list = $('chosen');
    list.replaceChildren();
    $('download-repacked').disabled = S.edited.length === 0 || !S.chosen;
    $('download-patch').disabled = S.edited.length === 0 || !S.chosen;
    $('make-patcher').disabled = S.edited.length === 0 || !S.chosen;
    P.showNames('edited', S.edited);
    if (S.edited.length === 0) return;
    list.append(element('p', { textContent: `${filesPicked(S.edited.length, 'file')} chosen.` }));
  }

  // The files of a dropped file or folder, each with its path from the top
  // of what was dropped ("patch/FILES/B02").
  P.filesOfEntry = (entry) => new Promise((resolve) => {
    if (entry.isFile) {
      entry.file((file) => resolve([{ name: file.name, path: entry.fullPath.replace(/^\//, ''), file }]),
                 () => resolve([]));
      return;
    }
    const reader = entry.createReader();
    const all = [];
    const next = () => reader.readEntries(async (entries) => {
      if (entries.length === 0) {
        resolve(all);
        return;
      }
      for (const child of entries) all.push(...await P.filesOfEntry(child));
      next();
    }, () => resolve(all));
    next();
  });

  // The entries of a drop, where the browser gives them.
  P.droppedEntries = (transfer) =>
    [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);

  P.dropZone = (zone, onDrop) => {
    zone.addEventListener('dragover', (event) => { event.preventDefault(); zone.classList.add('dragging'); });
    zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
    zone.addEventListener('drop', (event) => {
      event.preventDefault();
      zone.classList.remove('dragging');
      onDrop(event.dataTransfer);
    });
  };

  // Either path's input chooses the same D88 files.
  P.fileInput('d88', choose);
  P.fileInput('player-d88', choose);
  P.dropZone($('choose'), (transfer) => { if (transfer.files.length > 0) choose(transfer.files); });

  P.fileInput('edited', (files) => {
    S.edited = files.map((file) => ({ name: file.name, file }));
    $('repack-output').replaceChildren();
    showChosenEdits();
  });
  P.dropZone($('repack'), async (transfer) => {
    const entries = P.droppedEntries(transfer);
    S.edited = [];
    if (entries.length > 0) {
      for (const entry of entries) S.edited.push(...await P.filesOfEntry(entry));
    } else {
      S.edited = [...transfer.files].map((file) => ({ name: file.name, file }));
    }
    $('repack-output').replaceChildren();
    showChosenEdits();
  });
}
