// Translation patches applied to the chosen files, or made from them and
// the edited files, as d88patch apply and make do.
'use strict';
{
  const W = self.d88worker;

  // The patch, as one file's bytes (a patch file, or the ZIP of a version-1
  // patch folder, which the module tells apart) or as the files of a dropped
  // folder ([{path, bytes}]), checked; the exit status of the check, said.
  function checkPatch(M, bytes, files) {
    let entries = files;
    if (bytes) {
      const at = W.copyIn(M, bytes);
      const check = W.captured(() => M.ccall('d88_patch_file', 'number', ['number', 'number'], [at, bytes.length]));
      M._free(at);
      if (check.result !== -2) return check;
      try {
        entries = Object.entries(fflate.unzipSync(bytes)).map(([path, entry]) => ({ path, bytes: entry }));
      } catch (error) {
        return { notZip: String(error && error.message ? error.message : error) };
      }
    }
    for (const entry of entries) {
      const at = W.copyIn(M, entry.bytes);
      M.ccall('d88_patch_entry', null, ['string', 'number', 'number'], [entry.path, at, entry.bytes.length]);
      M._free(at);
    }
    return W.captured(() => M.ccall('d88_patch_check', 'number', [], []));
  }

  // The patches given ([{label, bytes} or {label, files}], in the order they
  // apply) checked and their texts worded; when D88 files are chosen, what
  // d88patch show finds on them and what d88patch apply makes of them. Each
  // sound patch comes back with what a patcher page holds of it (embed: its
  // bytes, a dropped folder as the ZIP of its files).
  W.applyPatches = (M, patches) => {
    const label = patches.map((p) => p.label).join(', ');
    try {
      const read = [];
      for (const given of patches) {
        M.ccall('d88_patch_name', null, ['string'], [given.label]);
        const check = checkPatch(M, given.bytes, given.files);
        if (check.notZip) return { notZip: { label: given.label, why: check.notZip } };
        if (check.result !== 0) {
          return { damaged: W.utf8(check.out, 'err'),
                   words: W.words(M, 'd88_page_apply_words', { label: given.label, damaged: true }) };
        }
        const texts = W.words(M, 'd88_page_patch_texts', { label: given.label });
        const show = W.captured(() => M.ccall('d88_patch_show', 'number', [], []));
        const embed = given.bytes ? { name: given.label, bytes: given.bytes }
          : { name: 'patch.zip', bytes: fflate.zipSync(Object.fromEntries(given.files.map((f) => [f.path, f.bytes]))) };
        read.push({ texts, show: W.utf8(show.out, 'out'), embed });
      }
      if (M.ccall('d88_chosen_count', 'number', [], []) === 0) return { patches: read };
      const found = W.captured(() => M.ccall('d88_patch_findings', 'number', [], []));
      const run = W.captured(() => M.ccall('d88_patch_apply', 'number', [], []));
      const patched = [];
      const outputs = [];
      const count = run.result === 0 ? M.ccall('d88_patched_count', 'number', [], []) : 0;
      for (let i = 0; i < count; ++i) {
        patched.push(M.ccall('d88_patched_name', 'string', ['number'], [i]));
        outputs.push(W.bytesOf(M, 'd88_patched_data', 'd88_patched_size', i));
      }
      const words = W.words(M, 'd88_page_apply_words', { label, status: run.result, patched });
      const changed = words.names.map((name, i) => ({ name, bytes: outputs[i] }));
      return { patches: read, findings: { out: W.utf8(found.out, 'out'), err: W.utf8(found.out, 'err') },
               applied: { out: W.utf8(run.out, 'out'), err: W.utf8(run.out, 'err'), words,
                          download: W.downloadOf(changed, words.zipName) } };
    } finally {
      M.ccall('d88_patch_forget', null, [], []);
    }
  };

  // Well-formed text: an unpaired surrogate becomes U+FFFD, as TextEncoder
  // writes it (ccall's own UTF-8 would make another character of it).
  const wellFormed = (text) => new TextDecoder().decode(new TextEncoder().encode(text));

  // A patch made from the chosen files and the edited files, and the patch
  // file it writes. texts: {title, release, authors (one a line), notes}.
  W.makePatch = (M, files, texts, grow) => {
    const [title, release, authors, notes] = [texts.title, texts.release, texts.authors, texts.notes].map(wellFormed);
    W.handFiles(M, files);
    try {
      const notesOfNames = W.words(M, 'd88_page_handed_names');
      const run = W.captured(() => M.ccall('d88_make_patch', 'number', ['string', 'string', 'string', 'string', 'number'],
                                           [title, release, authors, notes, grow ? 1 : 0]));
      const words = W.words(M, 'd88_page_make_words', { made: run.result === 0, title });
      let download = null;
      if (run.result === 0) download = { name: words.name, bytes: W.bytesOf(M, 'd88_made_data', 'd88_made_size') };
      return { out: W.utf8(run.out, 'out'), err: W.utf8(run.out, 'err'), notes: notesOfNames, words, download };
    } finally {
      M.ccall('d88_release_handed', null, [], []);
      M.ccall('d88_patch_forget', null, [], []);
    }
  };
}
