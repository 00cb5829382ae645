// The page: hands the chosen files to the worker, which runs the tools'
// own code, and shows what comes back. Nothing is sent anywhere.
'use strict';

const $ = (id) => document.getElementById(id);

let worker = null;
let nextId = 0;
const waiting = new Map();
let generation = 0;   // a new choice of D88 files makes every earlier answer stale
let chosen = null;    // {files: [File], d88s: [{index, name, outName, patchedName, report, console, extractStatus}]}
let edited = [];      // [{name, file}]
let patchGiven = null;      // {label, zip: File} or {label, files: [{path, file}]}
let patchedDownload = null;  // {name, bytes} of the patch applied to the chosen files
let restarting = null;  // while a new worker takes the chosen files again

function startWorker() {
  worker = new Worker('worker.js');
  worker.onmessage = (event) => {
    const resolve = waiting.get(event.data.id);
    waiting.delete(event.data.id);
    if (resolve) resolve(event.data);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    // An error with no request waiting (the worker's script failed to load,
    // say) would leave the next request unanswered: it restarts first.
    worker.failed = event.message || 'the worker stopped';
    for (const resolve of waiting.values()) resolve({ error: worker.failed });
    waiting.clear();
  };
}

function post(message, transfer = []) {
  const id = ++nextId;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    try {
      worker.postMessage({ id, ...message }, transfer);
    } catch (error) {
      waiting.delete(id);
      resolve({ error: error.message });
    }
  });
}

// The bytes of files, read afresh each time: the worker takes them over.
async function readAll(files) {
  const read = [];
  for (const file of files) {
    try {
      read.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
    } catch (error) {
      throw new Error(`${file.name} cannot be read: ${error.message}`);
    }
  }
  return read;
}

// A failed module cannot be trusted with the next call: a new worker takes
// its place and is given the chosen D88 files again, so that the report on
// screen and its buttons keep working. If they cannot be given again, the
// page is cleared and says so.
function restart(reason) {
  worker.terminate();
  for (const resolve of waiting.values()) resolve({ error: reason });
  waiting.clear();
  startWorker();
  if (!chosen) return;
  const mine = generation;
  const files = chosen.files;
  restarting = (async () => {
    let answer;
    try {
      const read = await readAll(files);
      answer = await post({ type: 'open', files: read }, read.map((f) => f.bytes.buffer));
    } catch (error) {
      answer = { error: error.message };
    }
    if (mine !== generation || (!answer.error && !answer.sameName)) return;
    worker.terminate();
    startWorker();
    resetPage();
    setStatus(`The page's worker stopped (${reason}) and could not take the chosen files again ` +
              `(${answer.error || 'two of them now have one name'}). Choose them again.`);
  })();
  restarting.then(() => { restarting = null; });
}

async function ask(message, transfer = []) {
  if (worker.failed && !restarting) restart(worker.failed);
  while (restarting) await restarting;
  const from = worker;
  const answer = await post(message, transfer);
  if (answer.error && from === worker) restart(answer.error);
  return answer;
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
// "a", "a and b", "a, b and c"
const joined = (names) => names.length < 2 ? names.join('') : `${names.slice(0, -1).join(', ')} and ${names.at(-1)}`;

// NAME-repacked.d88 (or another suffix) for each chosen file; where two
// names leave one NAME (a.d88, a.D88), the whole name, so that no download
// replaces another.
function outNames(names, suffix = '-repacked.d88') {
  const bases = names.map(baseName);
  return names.map((name, i) => `${bases.filter((b) => b === bases[i]).length > 1 ? name : bases[i]}${suffix}`);
}

const zipName = () => chosen.d88s.length === 1 ? `${baseName(chosen.d88s[0].name)}-FILES.zip` : 'FILES.zip';

function showDownloadProblem(text) {
  $('download-problem').textContent = text;
  $('download-problem').hidden = text === '';
}

const verdictText = (file) =>
  file.verdict === 'complete' ? (file.fileMade === false ? 'complete (no file)' : 'complete')
    : file.verdict === 'short' ? `short: ${file.missing} of ${count(file.size, 'byte')} not on the disk`
    : 'unreadable: no file written';

function fileRow(d88, image, file) {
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
    const of = chosen.d88s.length > 1 ? ` of ${d88.name}` : '';
    button.setAttribute('aria-label', `Download ${file.name} of image ${image.index}${of}`);
    button.addEventListener('click', async () => {
      const mine = generation;
      showDownloadProblem('');
      const answer = await ask({ type: 'file', file: d88.index, image: image.index, name: file.name });
      if (mine !== generation) return;
      if (answer.bytes) download(answer.bytes, file.name);
      else showDownloadProblem(`Download of ${file.name} of image ${image.index}${of} failed ` +
                               `(${answer.error || 'd88extract writes no such file'}); try again.`);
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

const filesOf = (title) => [...(title.soundDriver ? [title.soundDriver] : []), ...title.files];
// As d88info counts damagedImages: a table that lists no files is no disk
// of the title, or a blank one.
const damaged = (image) => !image.titleDisk.tableRead || image.titleDisk.listsNoFiles ||
  filesOf(image.titleDisk).some((f) => f.verdict !== 'complete');
const listsNoFilesText = 'Its file table lists no files: not a disk of this title, or a blank one.';
// The end of a status line: ", 2 with ..." or ", every file complete."
const damageText = (damagedImages) => damagedImages
  ? `, ${damagedImages} with unreadable tables, incomplete files or tables that list no files.`
  : ', every file complete.';

// The folded section's line: kind, letter, files, and what is damaged.
function summaryLine(report, image) {
  const title = image.titleDisk;
  const notExtracted = image.extracted ? '' : ', not extracted';
  if (!title.tableRead) {
    return 'file table unreadable' + (report.extractorStopsAt === image.index ? ', d88extract stops here' : '') +
           notExtracted;
  }
  const kind = `${title.kind === 'system' ? 'system disk' : `data disk ${title.diskNumber}`} (${title.letter})`;
  const files = filesOf(title);
  if (title.listsNoFiles) return `${kind}, its file table lists no files${notExtracted}`;
  const listed = title.soundDriver ? `PROG and ${count(title.files.length, 'file')}` : count(title.files.length, 'file');
  const short = files.filter((f) => f.verdict === 'short').length;
  const unreadable = files.filter((f) => f.verdict === 'unreadable').length;
  const damage = [short ? `${short} short` : '', unreadable ? `${unreadable} unreadable` : ''].filter(Boolean);
  return `${kind}, ${listed}, ${damage.length ? joined(damage) : 'every file complete'}${notExtracted}`;
}

function imageSection(d88, image, open, heading) {
  const section = element('details', { className: 'image', open });
  section.append(element('summary', {}, [
    element(heading, { textContent: `Image ${image.index}: "${image.name}"` }),
    ' \u2014 ',
    element('span', { className: 'summary-line', textContent: summaryLine(d88.report, image) })]));
  const body = element('div', { className: 'body' });
  section.append(body);
  const media = image.mediaType === null ? `unknown (0x${hex2(image.mediaTypeByte)})` : image.mediaType;
  body.append(element('p', { className: 'meta', textContent:
    `Offset ${image.offset}, media ${media}, write-protect ${image.writeProtected ? 'on' : 'off'}, ` +
    `disk size ${image.diskSize}: ${sizeCheckText[image.diskSizeCheck] || image.diskSizeCheck}` +
    (image.diskSizeDifference ? ` (${count(image.diskSizeDifference, 'byte')})` : '') }));
  const title = image.titleDisk;
  if (!title.tableRead) {
    body.append(element('p', { className: 'problem', textContent:
      `File table unreadable at track index ${title.failedTrack} (${title.problem}): d88extract stops here.` }));
    return section;
  }
  const kind = title.kind === 'system' ? 'System disk' : `Data disk ${title.diskNumber}`;
  body.append(element('p', { className: 'meta', textContent:
    `${kind}, files ${title.letter}00 on. Room for "Use free space after the last file": ${count(title.growRoom, 'byte')}.` +
    (image.extracted ? '' : ' Not extracted: d88extract stopped at an earlier image.') }));
  if (title.listsNoFiles) body.append(element('p', { className: 'problem', textContent: listsNoFilesText }));
  const rows = filesOf(title).map((file) => fileRow(d88, image, file));
  if (rows.length === 0) return section;
  const head = element('tr', {}, ['File', 'Track', 'Sector', 'Offset', 'Size', 'Verdict', ''].map(
    (text) => element('th', { scope: 'col', textContent: text })));
  body.append(element('div', { className: 'table-wrap' }, [
    element('table', {}, [element('thead', {}, [head]), element('tbody', {}, rows)])]));
  return section;
}

// The status line of one chosen file; under its name, without it.
function fileLine(d88, named = true) {
  const report = d88.report;
  if (report.imageCount === 0) return `No disk image found in ${d88.name}: it is empty or not a D88 file.`;
  return `${named ? `${d88.name}: ` : ''}${count(report.fileSize, 'byte')}, ${count(report.imageCount, 'image')}` +
    damageText(report.damagedImages);
}

// What d88extract's exit status 1 means for this file: files it names on
// standard error (not read in full, or not written), or the file table it
// stopped at.
function extractStatusText(d88) {
  if (d88.extractStatus === 0) return '';
  const report = d88.report;
  const stop = report.extractorStopsAt;
  const lost = report.images.some((image) => image.extracted && image.titleDisk.tableRead &&
                                  filesOf(image.titleDisk).some((f) => f.verdict !== 'complete'));
  const stopped = stop === null || stop === undefined ? ''
    : `the file table of image ${stop} could not be read, and d88extract stopped there`;
  const files = 'a file could not be read in full, or could not be written; its messages above name each one';
  const reasons = stopped && !lost ? [stopped] : stopped ? [files, stopped] : [files];
  return `d88extract ended with exit status ${d88.extractStatus}: ${reasons.join('; and ')}.`;
}

// Each chosen file under its name (when there are several), each image a
// section that starts open when it is damaged or when there are only one
// or two.
function showReport() {
  const several = chosen.d88s.length > 1;
  const sections = chosen.d88s.reduce((n, d88) => n + d88.report.imageCount, 0);
  const parts = chosen.d88s.map((d88) => {
    const part = element(several ? 'section' : 'div', { className: 'd88' });
    if (several) {
      part.setAttribute('aria-label', d88.name);
      part.append(element('h3', { textContent: d88.name }),
                  element('p', { className: 'meta', textContent: fileLine(d88, false) }));
    }
    const stop = d88.report.extractorStopsAt;
    if (stop !== null && stop !== undefined) {
      part.append(element('div', { className: 'problem stop', textContent:
        `d88extract stops at image ${stop}: its file table cannot be read. ` +
        'The files of the images before it are in the ZIP; later images are not extracted.' }));
    }
    part.append(...d88.report.images.map((image) =>
      imageSection(d88, image, sections <= 2 || damaged(image), several ? 'h4' : 'h3')));
    return part;
  });
  $('images').replaceChildren(...parts);
  $('console').replaceChildren(...chosen.d88s.flatMap((d88) => [
    ...(several ? [element('h4', { textContent: d88.name })] : []),
    element('pre', { className: 'console' }, d88.console.map((c) =>
      element('span', { className: c.stream === 'err' ? 'stderr' : 'stdout', textContent: c.text }))),
    ...(d88.extractStatus === 0 ? [] : [element('p', { className: 'meta extract-status',
                                                       textContent: extractStatusText(d88) })])]));
}

function setStatus(text) { $('status').textContent = text; }

function resetPage() {
  chosen = null;
  edited = [];
  patchGiven = null;
  patchedDownload = null;
  $('result').hidden = true;
  $('repack').hidden = true;
  $('patching').hidden = true;
  $('apply-output').replaceChildren();
  $('make-output').replaceChildren();
  $('download-patched').disabled = true;
  $('download-patch').disabled = true;
  $('images').replaceChildren();
  $('console').replaceChildren();
  showDownloadProblem('');
  $('download-all').disabled = true;
  $('zip-note').textContent = '';
  $('edited').value = '';
  $('chosen').replaceChildren();
  $('repack-output').replaceChildren();
  $('download-repacked').disabled = true;
}

async function chooseD88(list) {
  const started = performance.now();
  const mine = ++generation;
  resetPage();
  const files = [...list];
  const one = files.length === 1;
  setStatus(one ? `Reading ${files[0].name} ...` : `Reading ${count(files.length, 'D88 file')} ...`);
  let read;
  try {
    read = await readAll(files);
  } catch (error) {
    if (mine === generation) setStatus(error.message);
    return;
  }
  if (mine !== generation) return;
  const answer = await ask({ type: 'open', files: read }, read.map((f) => f.bytes.buffer));
  if (mine !== generation) return;
  if (answer.error) {
    setStatus(one ? `${files[0].name} could not be examined (${answer.error}). Choose another file.`
      : `The chosen files could not be examined (${answer.error}). Choose others.`);
    return;
  }
  if (answer.sameName) {
    setStatus(`Two chosen D88 files are named ${answer.sameName}: choose only one of them.`);
    return;
  }
  const names = answer.chosen.map((c) => c.name);
  const out = outNames(names);
  const patched = outNames(names, '-patched.d88');
  const d88s = [];
  for (const [index, c] of answer.chosen.entries()) {
    // d88info writes its document also for a file without a D88 image
    // (imageCount 0, status 1); no document at all is a fault.
    let report = null;
    try {
      report = JSON.parse(c.report);
    } catch (error) {
      setStatus(`${c.name} could not be examined (d88info wrote ${c.report ? 'no whole report' : 'no report'}, ` +
                `exit status ${c.reportStatus}). Choose another file.`);
      return;
    }
    d88s.push({ index, name: c.name, outName: out[index], patchedName: patched[index], report, console: c.console,
                extractStatus: c.extractStatus });
  }
  const images = d88s.reduce((n, d88) => n + d88.report.imageCount, 0);
  if (images === 0) {
    setStatus(one ? `No disk image found in ${files[0].name}: it is empty or not a D88 file. Choose another file.`
      : `No disk image found in any of the ${files.length} chosen files: they are empty or not D88 files. ` +
        'Choose others.');
    return;
  }
  chosen = { files, d88s };
  const damagedImages = d88s.reduce((n, d88) => n + d88.report.damagedImages, 0);
  setStatus(one ? fileLine(d88s[0]) : `${count(d88s.length, 'D88 file')}, ${count(images, 'image')}` +
            damageText(damagedImages));
  showReport();
  const written = answer.written.length;
  $('download-all').disabled = written === 0;
  $('zip-note').textContent = written === 0 ? `d88extract writes no files from ${one ? 'this D88 file' : 'these D88 files'}.`
    : `${count(written, 'file')}, as d88extract writes ${written === 1 ? 'it' : 'them'}, in ${zipName()}`;
  $('result').hidden = false;
  $('repack').hidden = false;
  $('patching').hidden = false;
  requestAnimationFrame(() => requestAnimationFrame(() => {
    window.d88ReportMs = performance.now() - started;
  }));
}

async function downloadAll() {
  if (!chosen) return;
  const mine = generation;
  const name = zipName();
  showDownloadProblem('');
  const answer = await ask({ type: 'zip' });
  if (mine !== generation) return;
  if (answer.bytes) download(answer.bytes, name, 'application/zip');
  else showDownloadProblem(`Download all failed (${answer.error || 'no ZIP came back'}); try again.`);
}

function showChosenEdits() {
  const list = $('chosen');
  list.replaceChildren();
  $('download-repacked').disabled = edited.length === 0 || !chosen;
  $('download-patch').disabled = edited.length === 0 || !chosen;
  if (edited.length === 0) return;
  list.append(element('p', { textContent: `${count(edited.length, 'file')} chosen.` }));
}

const consoleText = (out, err) => element('pre', { className: 'console' }, [
  element('span', { className: 'stdout', textContent: out }), element('span', { className: 'stderr', textContent: err })]);

// Each chosen file's d88repack output under its name, with what became of
// it; the refusals that concern the chosen files together come first.
function showRepack(answer) {
  const several = chosen.d88s.length > 1;
  const parts = [];
  if (answer.across) {
    parts.push(element('p', { textContent: 'Refused for the chosen D88 files together:' }), consoleText('', answer.across));
  }
  const changed = [];
  for (const [i, result] of answer.results.entries()) {
    const d88 = chosen.d88s[i];
    let out = result.out;
    let note = '';
    if (answer.refused && result.status === 0) note = `${d88.outName} not written, because of the refusals on this page.`;
    else if (!answer.refused && result.changes) {
      out += `wrote ${d88.outName}\n`;
      changed.push(d88.outName);
    } else if (!answer.refused) {
      note = `Nothing changes in ${d88.name}: it is not in the download.`;
    }
    const shown = [consoleText(out, result.err), ...(note ? [element('p', { className: 'meta', textContent: note })] : [])];
    parts.push(...(several ? [element('section', { className: 'repacked' }, [element('h4', { textContent: d88.name }),
                                                                           ...shown])] : shown));
  }
  if (!answer.refused && changed.length === 0) {
    parts.push(element('p', { textContent: 'No chosen D88 file changes: there is nothing to download.' }));
  } else if (!answer.refused && changed.length > 1) {
    parts.unshift(element('p', { textContent: `repacked.zip holds ${joined(changed)}.` }));
  }
  $('repack-output').replaceChildren(...parts);
}

// Two edited files of one name cannot both be handed in.
function sameEditedName() {
  const names = new Set();
  for (const e of edited) {
    if (names.has(e.name)) return `Two chosen files are named ${e.name}: choose only one of them.`;
    names.add(e.name);
  }
  return '';
}

// The handed names that the tools do not take: ignored ones, and the ones
// they refuse because they differ from a title file's only in letter case.
function handedNamesNote(answer) {
  const note = [];
  if (answer.ignored.length > 0) {
    note.push(element('p', { textContent:
      'Ignored, because d88extract writes no file of that name (files keep the names d88extract gives them):' }),
    element('ul', { className: 'ignored' }, answer.ignored.map((n) => element('li', { textContent: n }))));
  }
  if (answer.wrongCase.length > 0) {
    note.push(element('p', { textContent: 'Refused, because the name differs from a title file\'s only in letter case:' }),
      element('ul', { className: 'ignored' }, answer.wrongCase.map((w) =>
        element('li', { textContent: `${w.name}: rename it ${w.titleName}` }))));
  }
  return note;
}

async function repack() {
  if (!chosen || edited.length === 0) return;
  const mine = generation;
  const output = $('repack-output');
  const say = (text) => output.replaceChildren(element('p', { textContent: text }));
  const same = sameEditedName();
  if (same) {
    say(same);
    return;
  }
  say('Repacking ...');
  let files;
  try {
    files = await readAll(edited.map((e) => e.file));
  } catch (error) {
    say(`Repacking failed: ${error.message}`);
    return;
  }
  const answer = await ask({ type: 'repack', files, grow: $('grow').checked, outNames: chosen.d88s.map((d) => d.outName) },
                           files.map((f) => f.bytes.buffer));
  if (mine !== generation) return;
  if (answer.error) {
    say(`Repacking failed: ${answer.error}`);
    return;
  }
  $('chosen').replaceChildren(...handedNamesNote(answer));
  showRepack(answer);
  if (answer.download) download(answer.download.bytes, answer.download.name);
}

// --- Translation patch ----------------------------------------------------

// The patch given (its ZIP, or the files of a dropped folder) applied to
// the chosen D88 files as d88patch apply does: what it says, and the
// patched copies ready for Download patched D88.
async function applyGivenPatch() {
  if (!chosen || !patchGiven) return;
  const mine = generation;
  const given = patchGiven;
  const output = $('apply-output');
  const say = (...parts) => output.replaceChildren(...parts.map((p) =>
    typeof p === 'string' ? element('p', { textContent: p }) : p));
  patchedDownload = null;
  $('download-patched').disabled = true;
  say(`Applying ${given.label} ...`);
  let message;
  try {
    if (given.zip) {
      const zip = new Uint8Array(await given.zip.arrayBuffer());
      message = { zip, transfer: [zip.buffer] };
    } else {
      const read = await readAll(given.files.map((f) => f.file));
      const files = read.map((r, i) => ({ path: given.files[i].path, bytes: r.bytes }));
      message = { files, transfer: files.map((f) => f.bytes.buffer) };
    }
  } catch (error) {
    say(`${given.label} cannot be read: ${error.message}`);
    return;
  }
  const outNames = Object.fromEntries(chosen.d88s.map((d) => [d.name, d.patchedName]));
  const answer = await ask({ type: 'apply patch', zip: message.zip, files: message.files, outNames }, message.transfer);
  if (mine !== generation || given !== patchGiven) return;
  if (answer.error) {
    say(`Applying ${given.label} failed: ${answer.error}`);
    return;
  }
  if (answer.notZip) {
    say(`${given.label} is not a ZIP file (${answer.notZip}): choose the patch's ZIP (patch.zip), or drop it or ` +
        'its folder here.');
    return;
  }
  if (answer.damaged) {
    say(consoleText('', answer.damaged), `${given.label} is refused as damaged, as d88patch refuses it: ` +
        'there is nothing to download.');
    return;
  }
  const wrote = answer.written.map((name) => `wrote ${name}\n`).join('');
  const parts = [`${given.label}, as d88patch show prints it:`, consoleText(answer.show, ''),
                 'What d88patch apply says of the chosen D88 files:', consoleText(answer.out + wrote, answer.err)];
  if (answer.status !== 0) parts.push('The patch is refused: there is nothing to download.');
  else if (!answer.download) parts.push('There is nothing to download: the chosen D88 files are patched already.');
  else if (answer.written.length === 1) parts.push(`Download patched D88 gives ${answer.written[0]}.`);
  else parts.push(`Download patched D88 gives patched.zip, holding ${joined(answer.written)}.`);
  say(...parts);
  patchedDownload = answer.download;
  $('download-patched').disabled = !patchedDownload;
}

function givePatch(given) {
  patchGiven = given;
  applyGivenPatch();
}

// A patch made from the chosen D88 files and the edited files, as d88patch
// make does; downloaded as patch.zip, the folder patch/ it writes.
async function makePatch() {
  if (!chosen || edited.length === 0) return;
  const mine = generation;
  const output = $('make-output');
  const say = (...parts) => output.replaceChildren(...parts.map((p) =>
    typeof p === 'string' ? element('p', { textContent: p }) : p));
  const same = sameEditedName();
  if (same) {
    say(same);
    return;
  }
  say('Making the patch ...');
  let files;
  try {
    files = await readAll(edited.map((e) => e.file));
  } catch (error) {
    say(`Making the patch failed: ${error.message}`);
    return;
  }
  const answer = await ask({ type: 'make patch', files, title: $('patch-title').value, grow: $('grow').checked },
                           files.map((f) => f.bytes.buffer));
  if (mine !== generation) return;
  if (answer.error) {
    say(`Making the patch failed: ${answer.error}`);
    return;
  }
  const made = answer.status === 0 && answer.download;
  say(...handedNamesNote(answer), consoleText(answer.out + (made ? 'wrote patch.zip\n' : ''), answer.err),
      ...(made ? [] : ['No patch is made: there is nothing to download.']));
  if (made) download(answer.download.bytes, answer.download.name, 'application/zip');
}

// The files of a dropped file or folder, each with its path from the top
// of what was dropped ("patch/FILES/B02").
function filesOfEntry(entry) {
  return new Promise((resolve) => {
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
  const files = [...$('d88').files];
  // Emptied, so that choosing the same files again starts afresh too.
  $('d88').value = '';
  if (files.length > 0) chooseD88(files);
});
$('download-all').addEventListener('click', downloadAll);
$('edited').addEventListener('change', () => {
  edited = [...$('edited').files].map((file) => ({ name: file.name, file }));
  $('repack-output').replaceChildren();
  showChosenEdits();
});
$('download-repacked').addEventListener('click', repack);
dropZone($('choose'), (transfer) => { if (transfer.files.length > 0) chooseD88(transfer.files); });
$('patch').addEventListener('change', () => {
  const file = $('patch').files[0];
  $('patch').value = '';
  if (file) givePatch({ label: file.name, zip: file });
});
$('download-patched').addEventListener('click', () => {
  if (patchedDownload) download(patchedDownload.bytes, patchedDownload.name);
});
$('download-patch').addEventListener('click', makePatch);
// A dropped ZIP, or a dropped patch folder (or what it holds).
dropZone($('patching'), async (transfer) => {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  if (entries.length === 0 || (entries.length === 1 && entries[0].isFile)) {
    const file = transfer.files[0];
    if (file) givePatch({ label: file.name, zip: file });
    return;
  }
  const files = [];
  for (const entry of entries) files.push(...await filesOfEntry(entry));
  const label = entries.length === 1 ? `the folder ${entries[0].name}` : 'the dropped files';
  givePatch({ label, files: files.map((f) => ({ path: f.path, file: f.file })) });
});
dropZone($('repack'), async (transfer) => {
  const entries = [...transfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
  edited = [];
  if (entries.length > 0) {
    for (const entry of entries) edited.push(...await filesOfEntry(entry));
  } else {
    edited = [...transfer.files].map((file) => ({ name: file.name, file }));
  }
  $('repack-output').replaceChildren();
  showChosenEdits();
});
