// The translation patch: one given as its file (or a version-1 ZIP or
// dropped folder), applied to the chosen D88 files as d88patch apply does,
// and one made from them and the edited files as d88patch make does, as the
// module words it.
'use strict';
{
  const P = window.d88page;
  const S = P.state;
  const { $ } = P;

  // The patches given (each its file, or the files of a dropped folder), in
  // the order given, applied to the chosen D88 files: what d88patch says, and
  // the set it writes ready for Download patched set.
  async function applyGivenPatch() {
    if (!S.chosen || !S.patchGiven) return;
    const mine = S.generation;
    const given = S.patchGiven;
    const say = (...parts) => $('apply-output').replaceChildren(...P.paragraphs(parts));
    S.patchedDownload = null;
    $('download-patched').disabled = true;
    say(`Applying ${given.label} ...`);
    const patches = [];
    const transfer = [];
    for (const part of given.parts || [given]) {
      try {
        if (part.file) {
          const bytes = new Uint8Array(await part.file.arrayBuffer());
          patches.push({ label: part.label, bytes });
          transfer.push(bytes.buffer);
        } else {
          const read = await P.readAll(part.files.map((f) => f.file));
          const files = read.map((r, i) => ({ path: part.files[i].path, bytes: r.bytes }));
          patches.push({ label: part.label, files });
          transfer.push(...files.map((f) => f.bytes.buffer));
        }
      } catch (error) {
        say(`${part.label} cannot be read: ${error.message}`);
        return;
      }
    }
    const answer = await P.ask({ type: 'apply patch', patches, label: given.label }, transfer);
    if (mine !== S.generation || given !== S.patchGiven) return;
    if (answer.error) {
      say(`Applying ${given.label} failed: ${answer.error}`);
      return;
    }
    if (answer.notZip) {
      say(`${answer.label} cannot be unzipped (${answer.notZip}): choose the patch file (.d88patch), or a ` +
          'version-1 patch.zip, or drop either or the unzipped folder here.');
      return;
    }
    const words = answer.words;
    if (answer.damaged) {
      say(P.consoleText('', answer.damaged), words.closing);
      return;
    }
    say(words.showHeading, P.consoleText(answer.show, ''),
        words.applyHeading, P.consoleText(answer.out + words.wrote, answer.err), words.closing);
    S.patchedDownload = answer.download;
    $('download-patched').disabled = !S.patchedDownload;
  }

  P.givePatch = (given) => {
    S.patchGiven = given;
    applyGivenPatch().finally(() => P.actionDone('apply patch'));
  };

  // A patch made from the chosen D88 files and the edited files, with the
  // texts of the fields; downloaded as the patch file d88patch make writes.
  async function makePatch() {
    if (!S.chosen || S.edited.length === 0) return;
    const mine = S.generation;
    const say = (...parts) => $('make-output').replaceChildren(...P.paragraphs(parts));
    const same = P.sameEditedName();
    if (same) {
      say(same);
      return;
    }
    say('Making the patch ...');
    let files;
    try {
      files = await P.readAll(S.edited.map((e) => e.file));
    } catch (error) {
      say(`Making the patch failed: ${error.message}`);
      return;
    }
    const texts = { title: $('patch-title').value, release: $('patch-release').value,
                    authors: $('patch-authors').value, notes: $('patch-notes').value };
    const answer = await P.ask({ type: 'make patch', files, texts, grow: $('grow').checked },
                               files.map((f) => f.bytes.buffer));
    if (mine !== S.generation) return;
    if (answer.error) {
      say(`Making the patch failed: ${answer.error}`);
      return;
    }
    const words = answer.words;
    say(...P.notes(answer.notes), P.consoleText(answer.out + words.wrote, answer.err),
        ...(words.closing ? [words.closing] : []));
    if (answer.download) P.download(answer.download.bytes, answer.download.name, 'application/octet-stream');
  }

  // Several patch files apply in the order chosen: a translation, then its
  // update or a fix, or optional parts.
  const givenFiles = (files) => (files.length === 1 ? { label: files[0].name, file: files[0] }
    : { label: files.map((f) => f.name).join(', '), parts: files.map((file) => ({ label: file.name, file })) });
  $('patch').addEventListener('change', () => {
    const files = [...$('patch').files];
    $('patch').value = '';
    if (files.length > 0) P.givePatch(givenFiles(files));
  });
  $('download-patched').addEventListener('click', () => {
    if (S.patchedDownload) P.download(S.patchedDownload.bytes, S.patchedDownload.name);
  });
  $('download-patch').addEventListener('click', () => makePatch().finally(() => P.actionDone('make patch')));
  // A dropped patch file or ZIP, or a dropped patch folder (or what it holds).
  P.dropZone($('patching'), async (transfer) => {
    const entries = P.droppedEntries(transfer);
    if (entries.length === 0 || entries.every((entry) => entry.isFile)) {
      const files = [...transfer.files];
      if (files.length > 0) P.givePatch(givenFiles(files));
      return;
    }
    const files = [];
    for (const entry of entries) files.push(...await P.filesOfEntry(entry));
    const label = entries.length === 1 ? `the folder ${entries[0].name}` : 'the dropped files';
    P.givePatch({ label, files: files.map((f) => ({ path: f.path, file: f.file })) });
  });
}
