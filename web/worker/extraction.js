// The chosen D88 files: d88extract on each, the module's report of them all,
// and the files d88extract writes, one by one or as one ZIP.
'use strict';
{
  const W = self.d88worker;

  // d88extract runs in this folder, on each chosen file in turn, and writes
  // their files into FILES inside it, as on the console in one folder. A
  // file whose files the page does not offer (no table of it lists a file)
  // is extracted in a folder of its own, emptied again.
  const extraction = '/extraction';
  const folder = extraction + '/FILES';
  const notOffered = '/not-offered';

  function removeTree(FS, path) {
    if (!FS.analyzePath(path).exists) return;
    if (FS.isDir(FS.stat(path).mode)) {
      for (const entry of FS.readdir(path)) {
        if (entry !== '.' && entry !== '..') removeTree(FS, path + '/' + entry);
      }
      FS.rmdir(path);
    } else {
      FS.unlink(path);
    }
  }

  // The names of the files d88extract wrote, in byte order.
  function written(FS) {
    if (!FS.analyzePath(folder).exists) return [];
    return FS.readdir(folder).sort().filter((file) => file !== '.' && file !== '..');
  }

  // Chooses files ([{name, bytes}]) in place of the chosen ones; d88extract
  // runs on each in the module's order, the byte order of names. The answer
  // is the module's report (web/PageReport.h), each file's with the console
  // of its d88extract run.
  W.open = (M, files) => {
    const { FS } = M;
    FS.chdir('/');
    removeTree(FS, extraction);
    removeTree(FS, notOffered);
    FS.mkdir(extraction);
    M.ccall('d88_choose_none', null, [], []);
    for (const file of files) {
      const taken = M.ccall('d88_choose', 'number', ['string', 'number', 'number'],
                            [file.name, W.copyIn(M, file.bytes), file.bytes.length]);
      if (!taken) {
        M.ccall('d88_choose_none', null, [], []);
        return { sameName: file.name };
      }
    }
    const statuses = [];
    const consoles = [];
    const count = M.ccall('d88_chosen_count', 'number', [], []);
    for (let i = 0; i < count; ++i) {
      const offered = M.ccall('d88_offers_files', 'number', ['number'], [i]) === 1;
      if (!offered) FS.mkdir(notOffered);
      const run = W.captured(() => M.ccall('d88_extract', 'number', ['number', 'string'],
                                           [i, offered ? extraction : notOffered]));
      if (!offered) removeTree(FS, notOffered);
      statuses.push(run.result);
      consoles.push(run.out.map((c) => ({ stream: c.stream, text: new TextDecoder('shift_jis').decode(c.bytes) })));
    }
    FS.chdir('/');
    const report = JSON.parse(M.ccall('d88_page_report', 'string', ['string', 'number'],
                                      [JSON.stringify(statuses), written(FS).length]));
    report.files.forEach((file, i) => { file.console = consoles[i]; });
    return { report };
  };

  W.zip = (M) => {
    const entries = {};
    for (const file of written(M.FS)) entries['FILES/' + file] = M.FS.readFile(folder + '/' + file);
    return fflate.zipSync(entries, { level: 6 });
  };

  W.oneFile = (M, file, image, name) => {
    const length = M.ccall('d88_read_file', 'number', ['number', 'number', 'string'], [file, image, name]);
    if (length < 0) return null;
    const at = M.ccall('d88_file_data', 'number', [], []);
    return M.HEAPU8.slice(at, at + length);
  };
}
