// The page's worker: runs the tools' WebAssembly module, so that large D88
// files never freeze the page. The chosen D88 files' bytes are copied into
// the module's memory once; every call works on them. Only d88extract's
// output files are in Emscripten's in-memory file system, where the ZIP is
// made from them. Each message gets one answer with the same id. sha256.js
// (js-sha256) is the module's SHA-256, as a global it calls synchronously.
importScripts('sha256.js', 'd88.js', 'fflate.js');

let records = [];  // console output of the current call: [{stream, bytes}]
const capture = (stream) => (byte) => {
  if (byte === null || byte === undefined) return;
  const last = records[records.length - 1];
  if (last && last.stream === stream) last.bytes.push(byte);
  else records.push({ stream, bytes: [byte] });
};

const ready = createD88Module({ stdout: capture('out'), stderr: capture('err'), print: () => {}, printErr: () => {} });

// d88extract runs in this folder, on each chosen file in turn, and writes
// their files into FILES inside it, as on the console in one folder.
const extraction = '/extraction';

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

// Runs fn with the console captured; the bytes come back per stream, in order.
function captured(fn) {
  records = [];
  const result = fn();
  const out = records.map((r) => ({ stream: r.stream, bytes: new Uint8Array(r.bytes) }));
  records = [];
  return { result, out };
}

// One stream's text: plain ASCII from d88info and d88repack, UTF-8 from
// d88patch (a patch's title).
const utf8 = (chunks, stream) =>
  chunks.filter((c) => c.stream === stream).map((c) => new TextDecoder().decode(c.bytes)).join('');

// Copies bytes into the module's memory, at an address from malloc.
function copyIn(M, bytes) {
  // malloc(0) may give no address at all.
  const at = M._malloc(Math.max(bytes.length, 1));
  if (!at) throw new Error(`no memory for ${bytes.length} bytes`);
  M.HEAPU8.set(bytes, at);
  return at;
}

// Chooses files ([{name, bytes}]) in place of the chosen ones; d88info and
// d88extract run on each in the module's order, the byte order of names.
function open(M, files) {
  const { FS } = M;
  FS.chdir('/');
  removeTree(FS, extraction);
  FS.mkdir(extraction);
  M.ccall('d88_choose_none', null, [], []);
  for (const file of files) {
    const taken = M.ccall('d88_choose', 'number', ['string', 'number', 'number'],
                          [file.name, copyIn(M, file.bytes), file.bytes.length]);
    if (!taken) {
      M.ccall('d88_choose_none', null, [], []);
      return { sameName: file.name };
    }
  }
  const chosen = [];
  const count = M.ccall('d88_chosen_count', 'number', [], []);
  for (let i = 0; i < count; ++i) {
    const report = captured(() => M.ccall('d88_report', 'number', ['number'], [i]));
    const run = captured(() => M.ccall('d88_extract', 'number', ['number', 'string'], [i, extraction]));
    chosen.push({
      name: M.ccall('d88_chosen_name', 'string', ['number'], [i]),
      report: utf8(report.out, 'out'),
      reportStatus: report.result,
      console: run.out.map((c) => ({ stream: c.stream, text: new TextDecoder('shift_jis').decode(c.bytes) })),
      extractStatus: run.result,
    });
  }
  FS.chdir('/');
  const written = [];
  if (FS.analyzePath(extraction + '/FILES').exists) {
    for (const file of FS.readdir(extraction + '/FILES').sort()) {
      if (file === '.' || file === '..') continue;
      written.push({ name: file, size: FS.stat(extraction + '/FILES/' + file).size });
    }
  }
  return { chosen, written };
}

function zip(M) {
  const entries = {};
  const folder = extraction + '/FILES';
  if (M.FS.analyzePath(folder).exists) {
    for (const file of M.FS.readdir(folder).sort()) {
      if (file !== '.' && file !== '..') entries['FILES/' + file] = M.FS.readFile(folder + '/' + file);
    }
  }
  return fflate.zipSync(entries, { level: 6 });
}

function oneFile(M, file, image, name) {
  const length = M.ccall('d88_read_file', 'number', ['number', 'number', 'string'], [file, image, name]);
  if (length < 0) return null;
  const at = M.ccall('d88_file_data', 'number', [], []);
  return M.HEAPU8.slice(at, at + length);
}

// Hands the edited files to the module for a repack or a patch made: the
// names it does not take are either in the wrong letter case, which the
// tools refuse ({name, titleName}), or ignored.
function handFiles(M, files) {
  const ignored = [];
  const wrongCase = [];
  for (const file of files) {
    const at = copyIn(M, file.bytes);
    const taken = M.ccall('d88_hand_file', 'number', ['string', 'number', 'number'], [file.name, at, file.bytes.length]);
    M._free(at);
    if (taken) continue;
    const titleName = M.ccall('d88_title_name_in_other_case', 'string', ['string'], [file.name]);
    if (titleName) wrongCase.push({ name: file.name, titleName });
    else ignored.push(file.name);
  }
  return { ignored, wrongCase };
}

// The bytes at the address of the call data(index), size(index) long.
function bytesOf(M, data, size, index) {
  const at = M.ccall(data, 'number', ['number'], [index]);
  return M.HEAPU8.slice(at, at + M.ccall(size, 'number', ['number'], [index]));
}

// One download for the changed D88 files ([{name, bytes}]): the file itself
// for one, a ZIP of them all for several, null for none.
function downloadOf(changed, zipName) {
  if (changed.length === 1) return changed[0];
  if (changed.length === 0) return null;
  const entries = {};
  for (const c of changed) entries[c.name] = c.bytes;
  return { name: zipName, bytes: fflate.zipSync(entries, { level: 6 }) };
}

// The edited files handed to every chosen file's d88repack. Each result
// holds its console output and, when it can be written and changes
// something, OUT's bytes (outNames[i] names chosen file i's).
function repack(M, files, grow, outNames) {
  // The page has refused two files of one name already.
  const names = handFiles(M, files);
  try {
    const across = captured(() => M.ccall('d88_refuse_across_files', 'number', [], []));
    const results = [];
    for (let i = 0; i < outNames.length; ++i) {
      const run = captured(() => M.ccall('d88_repack', 'number', ['number', 'number'], [i, grow ? 1 : 0]));
      const changes = run.result === 0 && M.ccall('d88_output_changes', 'number', [], []) === 1;
      let bytes = null;
      if (changes) {
        const at = M.ccall('d88_output_data', 'number', [], []);
        bytes = M.HEAPU8.slice(at, at + M.ccall('d88_output_size', 'number', [], []));
      }
      M.ccall('d88_release_output', null, [], []);
      results.push({ status: run.result, out: utf8(run.out, 'out'), err: utf8(run.out, 'err'), changes, bytes });
    }
    const refused = across.result > 0 || results.some((r) => r.status !== 0);
    const changed = results.map((r, i) => ({ name: outNames[i], bytes: r.bytes })).filter((r) => r.bytes);
    const download = refused ? null : downloadOf(changed, 'repacked.zip');
    for (const r of results) delete r.bytes;
    return { across: utf8(across.out, 'err'), results, ...names, refused, download };
  } finally {
    M.ccall('d88_release_handed', null, [], []);
  }
}

// The patch, as a ZIP's bytes or as the files of a dropped folder
// ([{path, bytes}]), checked and applied to the chosen files as d88patch
// apply does; outNames maps a chosen file's name to its patched copy's.
function applyPatch(M, zip, files, outNames) {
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
      const at = copyIn(M, entry.bytes);
      M.ccall('d88_patch_entry', null, ['string', 'number', 'number'], [entry.path, at, entry.bytes.length]);
      M._free(at);
    }
    const check = captured(() => M.ccall('d88_patch_check', 'number', [], []));
    if (check.result !== 0) return { damaged: utf8(check.out, 'err') };
    const show = captured(() => M.ccall('d88_patch_show', 'number', [], []));
    const run = captured(() => M.ccall('d88_patch_apply', 'number', [], []));
    const changed = [];
    const count = run.result === 0 ? M.ccall('d88_patched_count', 'number', [], []) : 0;
    for (let i = 0; i < count; ++i) {
      const name = outNames[M.ccall('d88_patched_name', 'string', ['number'], [i])];
      changed.push({ name, bytes: bytesOf(M, 'd88_patched_data', 'd88_patched_size', i) });
    }
    return { show: utf8(show.out, 'out'), status: run.result, out: utf8(run.out, 'out'), err: utf8(run.out, 'err'),
             written: changed.map((c) => c.name), download: downloadOf(changed, 'patched.zip') };
  } finally {
    M.ccall('d88_patch_forget', null, [], []);
  }
}

// A patch made from the chosen files and the edited files, as d88patch make
// does, and patch.zip holding the folder patch/ that it writes.
function makePatch(M, files, title, grow) {
  // Well-formed text: an unpaired surrogate becomes U+FFFD, as TextEncoder
  // writes it (ccall's own UTF-8 would make another character of it).
  const text = new TextDecoder().decode(new TextEncoder().encode(title));
  const names = handFiles(M, files);
  try {
    const run = captured(() => M.ccall('d88_make_patch', 'number', ['string', 'number'], [text, grow ? 1 : 0]));
    let download = null;
    if (run.result === 0) {
      const entries = {};
      const count = M.ccall('d88_made_count', 'number', [], []);
      for (let i = 0; i < count; ++i) {
        entries[M.ccall('d88_made_name', 'string', ['number'], [i])] = bytesOf(M, 'd88_made_data', 'd88_made_size', i);
      }
      download = { name: 'patch.zip', bytes: fflate.zipSync(entries, { level: 6 }) };
    }
    return { status: run.result, out: utf8(run.out, 'out'), err: utf8(run.out, 'err'), ...names, download };
  } finally {
    M.ccall('d88_release_handed', null, [], []);
    M.ccall('d88_patch_forget', null, [], []);
  }
}

onmessage = async (event) => {
  const { id, type } = event.data;
  try {
    const M = await ready;
    let answer;
    if (type === 'open') answer = open(M, event.data.files);
    else if (type === 'zip') answer = { bytes: zip(M) };
    else if (type === 'file') answer = { bytes: oneFile(M, event.data.file, event.data.image, event.data.name) };
    else if (type === 'repack') answer = repack(M, event.data.files, event.data.grow, event.data.outNames);
    else if (type === 'apply patch') {
      answer = applyPatch(M, event.data.zip, event.data.files, event.data.outNames);
    } else if (type === 'make patch') {
      answer = makePatch(M, event.data.files, event.data.title, event.data.grow);
    }
    else throw new Error(`no such request: ${type}`);
    postMessage({ id, ...answer });
  } catch (error) {
    postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
