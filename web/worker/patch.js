// A translation patch applied to the chosen files, or made from them and
// the edited files, as d88patch apply and make do.
'use strict';
{
  const W = self.d88worker;

  // The patch, as a ZIP's bytes or as the files of a dropped folder
  // ([{path, bytes}]), checked and applied to the chosen files; label is
  // what the page calls it, for the module's words.
  W.applyPatch = (M, zip, files, label) => {
    let entries = files;
    if (zip) {
      try {
        entries = Object.entries(fflate.unzipSync(zip)).map(([path, bytes]) => ({ path, bytes }));
      } catch (error) {
        return { notZip: String(error && error.message ? error.message : error) };
      }
    }
    try {
      for (const entry of entries) {
        const at = W.copyIn(M, entry.bytes);
        M.ccall('d88_patch_entry', null, ['string', 'number', 'number'], [entry.path, at, entry.bytes.length]);
        M._free(at);
      }
      const check = W.captured(() => M.ccall('d88_patch_check', 'number', [], []));
      if (check.result !== 0) {
        return { damaged: W.utf8(check.out, 'err'), words: W.words(M, 'd88_page_apply_words', { label, damaged: true }) };
      }
      const show = W.captured(() => M.ccall('d88_patch_show', 'number', [], []));
      const run = W.captured(() => M.ccall('d88_patch_apply', 'number', [], []));
      const patched = [];
      const bytes = [];
      const count = run.result === 0 ? M.ccall('d88_patched_count', 'number', [], []) : 0;
      for (let i = 0; i < count; ++i) {
        patched.push(M.ccall('d88_patched_name', 'string', ['number'], [i]));
        bytes.push(W.bytesOf(M, 'd88_patched_data', 'd88_patched_size', i));
      }
      const words = W.words(M, 'd88_page_apply_words', { label, status: run.result, patched });
      const changed = words.names.map((name, i) => ({ name, bytes: bytes[i] }));
      return { show: W.utf8(show.out, 'out'), out: W.utf8(run.out, 'out'), err: W.utf8(run.out, 'err'), words,
               download: W.downloadOf(changed, words.zipName) };
    } finally {
      M.ccall('d88_patch_forget', null, [], []);
    }
  };

  // A patch made from the chosen files and the edited files, and patch.zip
  // holding the folder patch/ that it writes.
  W.makePatch = (M, files, title, grow) => {
    // Well-formed text: an unpaired surrogate becomes U+FFFD, as TextEncoder
    // writes it (ccall's own UTF-8 would make another character of it).
    const text = new TextDecoder().decode(new TextEncoder().encode(title));
    W.handFiles(M, files);
    try {
      const notes = W.words(M, 'd88_page_handed_names');
      const run = W.captured(() => M.ccall('d88_make_patch', 'number', ['string', 'number'], [text, grow ? 1 : 0]));
      const words = W.words(M, 'd88_page_make_words', { made: run.result === 0 });
      let download = null;
      if (run.result === 0) {
        const entries = {};
        const count = M.ccall('d88_made_count', 'number', [], []);
        for (let i = 0; i < count; ++i) {
          entries[M.ccall('d88_made_name', 'string', ['number'], [i])] = W.bytesOf(M, 'd88_made_data', 'd88_made_size', i);
        }
        download = { name: words.name, bytes: fflate.zipSync(entries, { level: 6 }) };
      }
      return { out: W.utf8(run.out, 'out'), err: W.utf8(run.out, 'err'), notes, words, download };
    } finally {
      M.ccall('d88_release_handed', null, [], []);
      M.ccall('d88_patch_forget', null, [], []);
    }
  };
}
