// d88repack on every chosen file with the edited files handed in once.
'use strict';
{
  const W = self.d88worker;

  // Each result holds its console output; the module judges and words what
  // becomes of each chosen file (d88_page_repack_words), and the download
  // holds the changed ones unless anything is refused.
  W.repack = (M, files, grow) => {
    // The page has refused two files of one name already.
    W.handFiles(M, files);
    try {
      const notes = W.words(M, 'd88_page_handed_names');
      const across = W.captured(() => M.ccall('d88_refuse_across_files', 'number', [], []));
      const results = [];
      const bytes = [];
      const count = M.ccall('d88_chosen_count', 'number', [], []);
      for (let i = 0; i < count; ++i) {
        const run = W.captured(() => M.ccall('d88_repack', 'number', ['number', 'number'], [i, grow ? 1 : 0]));
        const changes = run.result === 0 && M.ccall('d88_output_changes', 'number', [], []) === 1;
        const at = changes ? M.ccall('d88_output_data', 'number', [], []) : 0;
        bytes.push(changes ? M.HEAPU8.slice(at, at + M.ccall('d88_output_size', 'number', [], [])) : null);
        M.ccall('d88_release_output', null, [], []);
        results.push({ status: run.result, out: W.utf8(run.out, 'out'), err: W.utf8(run.out, 'err'), changes });
      }
      const words = W.words(M, 'd88_page_repack_words',
                            { across: across.result, results: results.map((r) => ({ status: r.status, changes: r.changes })) });
      const changed = words.files.map((file, i) => ({ name: file.outName, bytes: bytes[i] })).filter((c) => c.bytes);
      const download = words.refused ? null : W.downloadOf(changed, words.zipName);
      return { across: W.utf8(across.out, 'err'), results, notes, words, download };
    } finally {
      M.ccall('d88_release_handed', null, [], []);
    }
  };
}
