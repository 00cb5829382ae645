// Translation patches: the ones given (their files, a version-1 ZIP or
// dropped folder, or the ones a patcher page holds), their texts as the
// module words them, applied to the chosen D88 files as d88patch apply
// does; and one made from the chosen files and the edited files as
// d88patch make does.
'use strict';
{
  const P = window.d88page;
  const S = P.state;
  const { $, element } = P;

  // What the worker is handed of a given patch: its bytes, or a dropped
  // folder's files with their paths.
  async function patchMessage(given) {
    if (given.bytes) return { patch: { label: given.label, bytes: given.bytes.slice() } };
    if (given.file) return { patch: { label: given.label, bytes: new Uint8Array(await given.file.arrayBuffer()) } };
    const read = await P.readAll(given.files.map((f) => f.file));
    return { patch: { label: given.label, files: read.map((r, i) => ({ path: given.files[i].path, bytes: r.bytes })) } };
  }
  const transferOf = (patch) => (patch.bytes ? [patch.bytes.buffer] : patch.files.map((f) => f.bytes.buffer));

  // A patch's texts, as the module words them: its title as the heading,
  // release and authors, and the notes as plain text, never as HTML.
  function textsOf(texts, show) {
    return element('div', { className: 'patch-texts' }, [
      element('h3', { textContent: texts.heading }),
      ...texts.lines.map((line) => element('p', { className: 'meta' }, [element('b', { textContent: `${line.label}: ` }),
                                                                       line.text])),
      ...(texts.notes ? [element('p', { className: 'notes', textContent: texts.notes })] : []),
      element('details', {}, [element('summary', { textContent: texts.showHeading }), P.consoleText(show, '')])]);
  }

  // The patches given, read and shown; once D88 files are chosen, what
  // d88patch show finds on them (each file original, patched or differs,
  // and each patch's verdict), then the patches applied to them in the
  // order given: what d88patch apply says, and the whole set it writes
  // ready for Download patched set. Nothing says "wrote" before it is
  // downloaded.
  async function applyGivenPatches() {
    if (S.patches.length === 0) return;
    const mine = S.generation;
    const patches = S.patches;
    const say = (...parts) => $('apply-output').replaceChildren(...P.paragraphs(parts));
    const sayOfPatch = (...parts) => $('patch-texts').replaceChildren(...P.paragraphs(parts));
    const label = patches.map((p) => p.label).join(', ');
    S.patchedDownload = null;
    S.patchesRead = null;
    $('download-patched').disabled = true;
    $('make-patcher-chosen').disabled = true;
    $('translation').hidden = false;
    $('dump-findings').replaceChildren();
    say();
    sayOfPatch(`Reading ${label} ...`);
    const messages = [];
    try {
      for (const given of patches) messages.push((await patchMessage(given)).patch);
    } catch (error) {
      sayOfPatch(`${label} cannot be read: ${error.message}`);
      return;
    }
    const answer = await P.ask({ type: 'apply patches', patches: messages }, messages.flatMap(transferOf));
    if (mine !== S.generation || patches !== S.patches) return;
    if (answer.error) {
      sayOfPatch(`Applying ${label} failed: ${answer.error}`);
      return;
    }
    if (answer.notZip) {
      sayOfPatch(`${answer.notZip.label} cannot be unzipped (${answer.notZip.why}): choose the patch file ` +
                 '(.d88patch), or a version-1 patch.zip, or drop either or the unzipped folder here.');
      return;
    }
    if (answer.damaged) {
      sayOfPatch(P.consoleText('', answer.damaged), answer.words.closing);
      return;
    }
    $('patch-texts').replaceChildren(...answer.patches.map((p) => textsOf(p.texts, p.show)));
    S.patchesRead = answer;
    $('make-patcher-chosen').disabled = false;
    const applied = answer.applied;
    if (!applied) return;
    $('dump-findings').replaceChildren(...P.paragraphs([applied.words.findingsHeading,
                                                        P.consoleText(answer.findings.out, answer.findings.err)]));
    say(applied.words.applyHeading, P.consoleText(applied.out, applied.err), applied.words.closing);
    S.patchedDownload = applied.download;
    $('download-patched').disabled = !S.patchedDownload;
  }

  // Handled once what the patches given last come to is shown: <body
  // data-patches-shown> names them then. An answer overtaken by other patches
  // or D88 files is not shown, and does not count.
  P.applyPatches = () => {
    const patches = S.patches;
    const mine = S.generation;
    applyGivenPatches().finally(() => {
      if (patches !== S.patches || mine !== S.generation) return;
      document.body.dataset.patchesShown = patches.map((p) => p.label).join(', ');
      P.actionDone('apply patch');
    });
  };
  P.givePatches = (patches) => {
    S.patches = patches;
    P.showNames('patch', patches.map((p) => ({ name: p.label })));
    P.applyPatches();
  };
  P.givePatch = (given) => P.givePatches([given]);

  // A patch made from the chosen D88 files and the edited files, with the
  // texts of the fields, as the patch file d88patch make writes; null when
  // it is not made (what the module says of it is on the page).
  async function makePatch() {
    if (!S.chosen || S.edited.length === 0) return null;
    const mine = S.generation;
    const say = (...parts) => $('make-output').replaceChildren(...P.paragraphs(parts));
    const same = P.sameEditedName();
    if (same) {
      say(same);
      return null;
    }
    say('Making the patch ...');
    let files;
    try {
      files = await P.readAll(S.edited.map((e) => e.file));
    } catch (error) {
      say(`Making the patch failed: ${error.message}`);
      return null;
    }
    const texts = { title: $('patch-title').value, release: $('patch-release').value,
                    authors: $('patch-authors').value, notes: $('patch-notes').value };
    const answer = await P.ask({ type: 'make patch', files, texts, grow: $('grow').checked },
                               files.map((f) => f.bytes.buffer));
    if (mine !== S.generation) return null;
    if (answer.error) {
      say(`Making the patch failed: ${answer.error}`);
      return null;
    }
    const words = answer.words;
    say(...P.notes(answer.notes), P.consoleText(answer.out, answer.err), ...(words.closing ? [words.closing] : []));
    return answer.download ? { ...answer.download, words, output: $('make-output').querySelector('pre .stdout') } : null;
  }

  // The patch made, downloaded; its "wrote" line said once it is.
  async function downloadPatch() {
    const made = await makePatch();
    if (!made) return;
    P.download(made.bytes, made.name);
    made.output.textContent += made.words.wrote;
  }

  // The patch made, inside a patcher page.
  async function makePatcherOfMade() {
    const made = await makePatch();
    if (made) await P.downloadPatcherPage([{ name: made.name, bytes: made.bytes }], made.words.patcherName, 'make-output');
  }

  // Several patch files apply in the order chosen: a translation, then its
  // update or a fix, or optional parts.
  const givenFiles = (files) => files.map((file) => ({ label: file.name, file }));
  P.fileInput('patch', (files) => P.givePatches(givenFiles(files)));
  $('download-patched').addEventListener('click', () => {
    if (S.patchedDownload) P.download(S.patchedDownload.bytes, S.patchedDownload.name);
  });
  $('download-patch').addEventListener('click', () => downloadPatch().finally(() => P.actionDone('make patch')));
  $('make-patcher').addEventListener('click', () => makePatcherOfMade().finally(() => P.actionDone('make patcher')));
  $('make-patcher-chosen').addEventListener('click', () => {
    const read = S.patchesRead;
    if (!read) return;
    P.downloadPatcherPage(read.patches.map((p) => p.embed), read.patches[0].texts.patcherName, 'patcher-chosen-output')
      .finally(() => P.actionDone('make patcher'));
  });
  // A dropped patch file or ZIP, or a dropped patch folder (or what it holds).
  P.dropZone($('path-apply'), async (transfer) => {
    const entries = P.droppedEntries(transfer);
    if (entries.length === 0 || entries.every((entry) => entry.isFile)) {
      const files = [...transfer.files];
      if (files.length > 0) P.givePatches(givenFiles(files));
      return;
    }
    const files = [];
    for (const entry of entries) files.push(...await P.filesOfEntry(entry));
    const label = entries.length === 1 ? `the folder ${entries[0].name}` : 'the dropped files';
    P.givePatch({ label, files: files.map((f) => ({ path: f.path, file: f.file })) });
  });
}
