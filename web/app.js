// The page: hands the chosen files to the worker, which runs the tools'
// own code, and shows what comes back. Nothing is sent anywhere.
'use strict';

const $ = (id) => document.getElementById(id);

let worker = null;
let nextId = 0;
const waiting = new Map();
let generation = 0;  // a new D88 file makes every earlier answer stale
let chosen = null;   // {name, base, report, files}
let edited = [];     // [{name, file}]

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = (event) => {
    const resolve = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    if (resolve) resolve(event.data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    for (const resolve of waiting.values()) resolve({ error: event.message || 'the worker stopped' });
    waiting.clear();
  };
}

function ask(message, transfer = []) {
  const id = ++nextId;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    worker.postMessage({ id, ...message }, transfer);
  }).then((answer) => {
    // A failed module cannot be trusted with the next file.
    if (answer.error) { worker.terminate(); startWorker(); }
    return answer;
  });
}

function element(tag, properties = {}, children = []) {
  const node = document.createElement(tag);
  Object.assign(node, properties);
  for (const child of children) node.append(child);
  return node;
}

function download(bytes, name, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a', { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

const baseName = (name) => name.replace(/\.d88$/i, '');
// "1 file", "2 files", "0 files".
const count = (n, word) => `${n} ${word}${Math.abs(n) === 1 ? '' : 's'}`;
const hex2 = (n) => n.toString(16).toUpperCase().padStart(2, '0');

const verdictText = (file) =>
  file.verdict === 'complete' ? 'complete'
    : file.verdict === 'short' ? `short: ${file.missing} of ${count(file.size, 'byte')} not on the disk`
    : 'unreadable: no file written';

function fileRow(image, file) {
  const row = element('tr', {}, [
    element('td', { textContent: file.name }),
    element('td', { textContent: String(file.track).padStart(2, '0') }),
    element('td', { textContent: String(file.sector) }),
    element('td', { textContent: hex2(file.offset) }),
    element('td', { textContent: String(file.size) }),
    element('td', { className: 'verdict ' + file.verdict, textContent: verdictText(file) }),
  ]);
  const cell = element('td');
  if (file.written > 0) {
    const button = element('button', { type: 'button', textContent: 'Download' });
    button.setAttribute('aria-label', `Download ${file.name} of image ${image.index}`);
    button.addEventListener('click', async () => {
      const answer = await ask({ type: 'file', image: image.index, name: file.name });
      if (answer.bytes) download(answer.bytes, file.name);
    });
    cell.append(button);
  }
  row.append(cell);
  return row;
}

const sizeCheckText = {
  'next image': 'the next image starts there',
  repeats: '0, so the next image slot is this image again',
  'end of file': 'ends at the end of the file',
  'past end of file': 'ends past the end of the file',
  'before end of file': 'bytes follow it, too few for another image',
  invalid: 'invalid (2 GiB or more): no track can be read',
};

function imageSection(image) {
  const section = element('section', { className: 'image' });
  section.setAttribute('aria-label', `Image ${image.index}`);
  section.append(element('h3', { textContent: `Image ${image.index}: "${image.name}"` }));
  const media = image.mediaType === null ? `unknown (0x${hex2(image.mediaTypeByte)})` : image.mediaType;
  section.append(element('p', { className: 'meta', textContent:
    `Offset ${image.offset}, media ${media}, write-protect ${image.writeProtected ? 'on' : 'off'}, ` +
    `disk size ${image.diskSize}: ${sizeCheckText[image.diskSizeCheck] || image.diskSizeCheck}` +
    (image.diskSizeDifference ? ` (${count(image.diskSizeDifference, 'byte')})` : '') }));
  const title = image.titleDisk;
  if (!title.tableRead) {
    section.append(element('p', { className: 'problem', textContent:
      `File table unreadable at track index ${title.failedTrack} (${title.problem}): d88extract stops here.` }));
    return section;
  }
  const kind = title.kind === 'system' ? 'System disk' : `Data disk ${title.diskNumber}`;
  section.append(element('p', { className: 'meta', textContent:
    `${kind}, files ${title.letter}00 on. Room for "Use free space after the last file": ${count(title.growRoom, 'byte')}.` +
    (image.extracted ? '' : ' Not extracted: d88extract stopped at an earlier image.') }));
  const rows = [];
  if (title.soundDriver) rows.push(fileRow(image, title.soundDriver));
  for (const file of title.files) rows.push(fileRow(image, file));
  if (rows.length === 0) {
    section.append(element('p', { textContent: 'The file table lists no files.' }));
    return section;
  }
  const head = element('tr', {}, ['File', 'Track', 'Sector', 'Offset', 'Size', 'Verdict', ''].map(
    (text) => element('th', { scope: 'col', textContent: text })));
  section.append(element('div', { className: 'table-wrap' }, [
    element('table', {}, [element('thead', {}, [head]), element('tbody', {}, rows)])]));
  return section;
}

function showConsole(chunks) {
  const pre = $('console');
  pre.replaceChildren(...chunks.map((c) =>
    element('span', { className: c.stream === 'err' ? 'stderr' : 'stdout', textContent: c.text })));
}

function setStatus(text) { $('status').textContent = text; }

function resetPage() {
  chosen = null;
  edited = [];
  $('result').hidden = true;
  $('repack').hidden = true;
  $('images').replaceChildren();
  $('console').replaceChildren();
  $('stop').hidden = true;
  $('stop').textContent = '';
  $('download-all').disabled = true;
  $('zip-note').textContent = '';
  $('edited').value = '';
  $('chosen').replaceChildren();
  $('repack-output').textContent = '';
  $('download-repacked').disabled = true;
}

async function chooseD88(file) {
  const started = performance.now();
  const mine = ++generation;
  resetPage();
  setStatus(`Reading ${file.name} ...`);
  let bytes;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    setStatus(`${file.name} cannot be read: ${error.message}`);
    return;
  }
  const answer = await ask({ type: 'open', name: file.name, bytes }, [bytes.buffer]);
  if (mine !== generation) return;
  if (answer.error) {
    setStatus(`${file.name} could not be examined (${answer.error}). Choose another file.`);
    return;
  }
  let report;
  try {
    report = JSON.parse(answer.report);
  } catch (error) {
    setStatus(`${file.name} could not be examined. Choose another file.`);
    return;
  }
  chosen = { name: file.name, base: baseName(file.name), report, files: answer.files };
  if (report.imageCount === 0) {
    setStatus(`No disk image found in ${file.name}: it is empty or not a D88 file. Choose another file.`);
    return;
  }
  setStatus(`${file.name}: ${count(report.fileSize, 'byte')}, ${count(report.imageCount, 'image')}` +
            (report.damagedImages ? `, ${report.damagedImages} with unreadable tables or incomplete files.` : ', every file complete.'));
  $('images').replaceChildren(...report.images.map(imageSection));
  showConsole(answer.console);
  if (report.extractorStopsAt !== null) {
    $('stop').hidden = false;
    $('stop').textContent = `d88extract stops at image ${report.extractorStopsAt}: its file table cannot be read. ` +
      'The files of the images before it are in the ZIP; later images are not extracted.';
  }
  $('download-all').disabled = answer.files.length === 0;
  $('zip-note').textContent = answer.files.length === 0 ? 'd88extract writes no files from this D88 file.'
    : `${count(answer.files.length, 'file')}, as d88extract writes ${answer.files.length === 1 ? 'it' : 'them'}, ` +
      `in ${chosen.base}-FILES.zip`;
  $('result').hidden = false;
  $('repack').hidden = false;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    window.d88ReportMs = performance.now() - started;
  }));
}

async function downloadAll() {
  if (!chosen) return;
  const mine = generation;
  const answer = await ask({ type: 'zip' });
  if (mine === generation && answer.bytes) download(answer.bytes, `${chosen.base}-FILES.zip`, 'application/zip');
}

function showChosenEdits() {
  const list = $('chosen');
  list.replaceChildren();
  $('download-repacked').disabled = edited.length === 0 || !chosen;
  if (edited.length === 0) return;
  list.append(element('p', { textContent: `${count(edited.length, 'file')} chosen.` }));
}

async function repack() {
  if (!chosen || edited.length === 0) return;
  const mine = generation;
  const output = $('repack-output');
  const names = new Set();
  for (const e of edited) {
    if (names.has(e.name)) {
      output.textContent = `Two chosen files are named ${e.name}: choose only one of them.`;
      return;
    }
    names.add(e.name);
  }
  output.textContent = 'Repacking ...';
  const files = [];
  for (const e of edited) files.push({ name: e.name, bytes: new Uint8Array(await e.file.arrayBuffer()) });
  const outName = `${chosen.base}-repacked.d88`;
  const answer = await ask({ type: 'repack', files, grow: $('grow').checked, outName },
                           files.map((f) => f.bytes.buffer));
  if (mine !== generation) return;
  if (answer.error) {
    output.textContent = `Repacking failed: ${answer.error}`;
    return;
  }
  const ignored = answer.ignored.length === 0 ? [] : [element('p', { textContent:
    'Ignored, because d88extract writes no file of that name (files keep the names d88extract gives them):' }),
    element('ul', { className: 'ignored' }, answer.ignored.map((n) => element('li', { textContent: n })))];
  $('chosen').replaceChildren(...ignored);
  output.textContent = answer.out + answer.err;
  if (answer.status === 0 && answer.bytes) download(answer.bytes, outName);
}

function filesOfEntry(entry) {
  return new Promise((resolve) => {
    if (entry.isFile) {
      entry.file((file) => resolve([{ name: file.name, file }]), () => resolve([]));
      return;
    }
    const reader = entry.createReader();
    const all = [];
    const next = () => reader.readEntries(async (entries) => {
      if (entries.length === 0) {
        resolve(all);
        return;
      }
      for (const child of entries) all.push(...await filesOfEntry(child));
      next();
    }, () => resolve(all));
    next();
  });
}

function dropZone(zone, onDrop) {
  zone.addEventListener('dragover', (event) => { event.preventDefault(); zone.classList.add('dragging'); });
  zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('dragging');
    onDrop(event.dataTransfer);
  });
}

startWorker();
$('d88').addEventListener('change', () => {
  const file = $('d88').files[0];
  // Emptied, so that choosing the same file again starts afresh too.
  $('d88').value = '';
  if (file) chooseD88(file);
});
$('download-all').addEventListener('click', downloadAll);
$('edited').addEventListener('change', () => {
  edited = [...$('edited').files].map((file) => ({ name: file.name, file }));
  $('repack-output').textContent = '';
  showChosenEdits();
});
$('download-repacked').addEventListener('click', repack);
dropZone($('choose'), (transfer) => { if (transfer.files[0]) chooseD88(transfer.files[0]); });
dropZone($('repack'), async (transfer) => {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  edited = [];
  if (entries.length > 0) {
    for (const entry of entries) edited.push(...await filesOfEntry(entry));
  } else {
    edited = [...transfer.files].map((file) => ({ name: file.name, file }));
  }
  $('repack-output').textContent = '';
  showChosenEdits();
});
