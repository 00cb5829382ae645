// The page's worker: runs the tools' WebAssembly module over Emscripten's
// in-memory file system, so that large D88 files never freeze the page.
// Each message gets one answer with the same id.
importScripts('d88.js', 'fflate.js');

let records = [];  // console output of the current call: [{stream, bytes}]
const capture = (stream) => (byte) => {
  if (byte === null || byte === undefined) return;
  const last = records[records.length - 1];
  if (last && last.stream === stream) last.bytes.push(byte);
  else records.push({ stream, bytes: [byte] });
};

const ready = createD88Module({ stdout: capture('out'), stderr: capture('err'), print: () => {}, printErr: () => {} });

let current = null;  // {name, folder}: the chosen D88 file and its extraction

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

const ascii = (chunks, stream) =>
  chunks.filter((c) => c.stream === stream).map((c) => new TextDecoder().decode(c.bytes)).join('');

function open(M, name, bytes) {
  const { FS } = M;
  FS.chdir('/');
  removeTree(FS, '/work');
  FS.mkdir('/work');
  FS.mkdir('/work/in');
  FS.mkdir('/work/x');
  FS.writeFile('/work/in/' + name, bytes);
  current = { name };

  FS.chdir('/work/in');
  const report = captured(() => M.ccall('d88_report', 'number', ['string'], [name]));
  FS.chdir('/');
  const extraction = captured(() => M.ccall('d88_extract', 'number', ['string', 'string'], ['/work/in/' + name, '/work/x']));
  FS.chdir('/');
  const files = [];
  if (FS.analyzePath('/work/x/FILES').exists) {
    for (const file of FS.readdir('/work/x/FILES').sort()) {
      if (file === '.' || file === '..') continue;
      files.push({ name: file, size: FS.stat('/work/x/FILES/' + file).size });
    }
  }
  return {
    report: ascii(report.out, 'out'),
    reportStatus: report.result,
    console: extraction.out.map((c) => ({ stream: c.stream, text: new TextDecoder('shift_jis').decode(c.bytes) })),
    extractStatus: extraction.result,
    files,
  };
}

function zip(M) {
  const entries = {};
  for (const file of M.FS.readdir('/work/x/FILES').sort()) {
    if (file !== '.' && file !== '..') entries['FILES/' + file] = M.FS.readFile('/work/x/FILES/' + file);
  }
  return fflate.zipSync(entries, { level: 6 });
}

function oneFile(M, image, name) {
  M.FS.chdir('/');
  const length = M.ccall('d88_read_file', 'number', ['string', 'number', 'string'],
                         ['/work/in/' + current.name, image, name]);
  if (length < 0) return null;
  const at = M.ccall('d88_file_data', 'number', [], []);
  return M.HEAPU8.slice(at, at + length);
}

function repack(M, files, grow, outName) {
  const { FS } = M;
  // The page has refused two files of one name already.
  const ignored = files.filter((file) => !M.ccall('d88_is_title_name', 'number', ['string'], [file.name]))
                       .map((file) => file.name);
  // The handed files, in a folder of the name d88extract writes, made anew
  // for each repack.
  const folder = 'FILES';
  FS.chdir('/work/in');
  removeTree(FS, '/work/in/' + folder);
  FS.mkdir(folder);
  for (const file of files) FS.writeFile(folder + '/' + file.name, file.bytes);
  const run = captured(() => M.ccall('d88_repack', 'number', ['string', 'string', 'string', 'number'],
                                     [current.name, folder, outName, grow ? 1 : 0]));
  let bytes = null;
  if (run.result === 0 && FS.analyzePath(outName).exists) {
    bytes = FS.readFile(outName);
    FS.unlink(outName);
  }
  removeTree(FS, '/work/in/' + folder);
  FS.chdir('/');
  return { status: run.result, out: ascii(run.out, 'out'), err: ascii(run.out, 'err'), ignored, bytes };
}

onmessage = async (event) => {
  const { id, type } = event.data;
  try {
    const M = await ready;
    let answer;
    if (type === 'open') answer = open(M, event.data.name, event.data.bytes);
    else if (type === 'zip') answer = { bytes: zip(M) };
    else if (type === 'file') answer = { bytes: oneFile(M, event.data.image, event.data.name) };
    else if (type === 'repack') answer = repack(M, event.data.files, event.data.grow, event.data.outName);
    postMessage({ id, ...answer });
  } catch (error) {
    postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
