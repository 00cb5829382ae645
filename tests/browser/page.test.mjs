// The web page in headless Chromium, against the built site served on
// 127.0.0.1: every download is compared with what the native d88extract,
// d88repack and d88patch write from the same input. Inputs are made by the project's own
// builder programs. Any error in the page's console and any request that
// fails (also one the browser makes itself, such as for /favicon.ico) fails
// the test.
//
// node page.test.mjs --site DIR --screenshots DIR --extract EXE --repack EXE
//                    --info EXE --patch EXE --make-sample EXE --make-regressions EXE
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
import { unzipSync, zipSync } from 'fflate';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const key of ['site', 'screenshots', 'extract', 'repack', 'info', 'patch', 'make-sample', 'make-regressions']) {
  if (!args[key]) throw new Error(`--${key} is missing`);
  args[key] = path.resolve(args[key]);
}
const site = args.site;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'd88browser.'));
fs.mkdirSync(args.screenshots, { recursive: true });

// --- Native reference runs -------------------------------------------------

function filesIn(folder) {
  const files = {};
  if (!fs.existsSync(folder)) return files;
  for (const name of fs.readdirSync(folder).sort()) files[name] = fs.readFileSync(path.join(folder, name));
  return files;
}

function nativeExtract(d88) {
  return nativeExtractSet([d88]);
}

// d88extract on each file, one after the other in one folder, in the byte
// order of their names.
const byteOrder = (a, b) => Buffer.compare(Buffer.from(path.basename(a)), Buffer.from(path.basename(b)));
function nativeExtractSet(d88s) {
  const work = fs.mkdtempSync(path.join(scratch, 'extract.'));
  for (const d88 of [...d88s].sort(byteOrder)) spawnSync(args.extract, [d88], { cwd: work });
  return filesIn(path.join(work, 'FILES'));
}

function nativeInfo(d88) {
  const run = spawnSync(args.info, ['--json', d88]);
  return JSON.parse(run.stdout.toString());
}

// d88patch run in folder cwd, with its arguments relative to it, so that it
// names the D88 files and FILES as the page does: {status, out, err}.
function nativePatch(cwd, ...runArgs) {
  const run = spawnSync(args.patch, runArgs, { cwd });
  return { status: run.status, out: run.stdout.toString(), err: run.stderr.toString() };
}

// A folder's files as a ZIP's entries under prefix ("patch/FILES/B02").
function entriesOf(folder, prefix) {
  const entries = {};
  for (const name of fs.readdirSync(folder).sort()) {
    const file = path.join(folder, name);
    if (fs.statSync(file).isDirectory()) Object.assign(entries, entriesOf(file, `${prefix}${name}/`));
    else entries[prefix + name] = new Uint8Array(fs.readFileSync(file));
  }
  return entries;
}

function assertSameFiles(actual, expected, what) {
  assert.deepEqual(Object.keys(actual).sort(), Object.keys(expected).sort(), `${what}: file names`);
  for (const name of Object.keys(expected)) {
    assert.ok(Buffer.from(actual[name]).equals(Buffer.from(expected[name])), `${what}: ${name} differs`);
  }
}

// --- Inputs ------------------------------------------------------------------

const sample = path.join(scratch, 'Sample.D88');
execFileSync(args['make-sample'], [sample]);
const large = path.join(scratch, 'large.d88');
execFileSync(args['make-sample'], [large, '--images', '64']);
const regressions = path.join(scratch, 'regressions');
fs.mkdirSync(regressions);
execFileSync(args['make-regressions'], [regressions]);
const shortProg = path.join(regressions, 'sound-driver-cut-short.d88');
// The sample set followed by an image whose file table cannot be read.
const stops = path.join(scratch, 'stops.d88');
fs.writeFileSync(stops, Buffer.concat([fs.readFileSync(sample),
                                       fs.readFileSync(path.join(regressions, 'table-sector-of-128-bytes.d88'))]));
const empty = path.join(scratch, 'empty.d88');
fs.writeFileSync(empty, '');
// A blank formatted 2D disk: 80 tracks of 16 sectors of 256 bytes of 0xE5,
// which the title's reader takes for a system disk whose table lists nothing.
const blank = path.join(scratch, 'blank.d88');
{
  const record = 16 + 256;
  const bytes = Buffer.alloc(688 + 80 * 16 * record, 0);
  bytes.writeUInt32LE(bytes.length, 0x1c);
  for (let t = 0; t < 80; ++t) {
    const start = 688 + t * 16 * record;
    bytes.writeUInt32LE(start, 0x20 + 4 * t);
    for (let s = 0; s < 16; ++s) {
      const at = start + s * record;
      bytes.set([t >> 1, t & 1, s + 1, 1], at);
      bytes.writeUInt16LE(16, at + 4);
      bytes.writeUInt16LE(256, at + 14);
      bytes.fill(0xe5, at + 16, at + record);
    }
  }
  fs.writeFileSync(blank, bytes);
}
const textFile = path.join(scratch, 'notes.txt');
fs.writeFileSync(textFile, '# Notes\n\n' + 'Keep a copy of every disk before editing it.\n'.repeat(60));
// A data disk with a file of length 0 at a sector boundary, and one whose
// file table lists no files.
const edgeCases = path.join(scratch, 'edge-cases.d88');
execFileSync(args['make-sample'], [edgeCases, '--edge-cases']);

// The sample set as one D88 file per disk, disk1.d88 (the system disk) to
// disk5.d88 (data disk 4): each image ends where its disk-size field says.
const setFolder = path.join(scratch, 'set');
fs.mkdirSync(setFolder);
const perDisk = [];
{
  const bytes = fs.readFileSync(sample);
  for (let at = 0; at < bytes.length; at += bytes.readUInt32LE(at + 0x1c)) {
    perDisk.push(path.join(setFolder, `disk${perDisk.length + 1}.d88`));
    fs.writeFileSync(perDisk.at(-1), bytes.subarray(at, at + bytes.readUInt32LE(at + 0x1c)));
  }
}
const setFiles = nativeExtractSet(perDisk);
// A folder of edited files: the whole extracted set with some replaced.
function editedFolder(name, changes) {
  const folder = path.join(scratch, name);
  fs.mkdirSync(folder);
  for (const [file, bytes] of Object.entries({ ...setFiles, ...changes })) fs.writeFileSync(path.join(folder, file), bytes);
  return folder;
}
const letterOf = (name) => name === 'PROG' ? 'A' : name[0];
const ofLetter = (files, letter) => Object.fromEntries(Object.entries(files).filter(([name]) => letterOf(name) === letter));

// --- The site on 127.0.0.1 -------------------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
// Requests the server could not answer, as the server saw them: the browser's
// own requests (a favicon) never reach the page's request events.
const notFound = [];
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
  const file = path.join(site, path.normalize(name));
  if (!file.startsWith(site + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    notFound.push(request.url);
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  response.end(fs.readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const chromium = process.env.CHROMIUM ||
  ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => fs.existsSync(p)) || 'chromium';
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', `--user-data-dir=${path.join(scratch, 'profile')}`];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium refuses to start as root otherwise
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args: flags });
const downloads = path.join(scratch, 'downloads');
fs.mkdirSync(downloads);
const cdp = await browser.target().createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
const names = new Map();
const begun = [];     // the suggested names, in the order the downloads began
const finished = [];
cdp.on('Browser.downloadWillBegin', (event) => {
  names.set(event.guid, event.suggestedFilename);
  begun.push(event.suggestedFilename);
});
cdp.on('Browser.downloadProgress', (event) => {
  if (event.state === 'completed') finished.push(event.guid);
});

let page = await browser.newPage();  // the page the checks drive: the served one, then the files'
const requests = [];
page.on('request', (request) => requests.push(request.url()));
const pageErrors = [];
page.on('pageerror', (error) => pageErrors.push(String(error)));
// The console of the page and of its worker.
const consoleErrors = [];
page.on('console', (message) => {
  if (message.type() === 'error') consoleErrors.push(message.text());
});
const failedRequests = [];
page.on('requestfailed', (request) => failedRequests.push(`${request.url()}: ${request.failure()?.errorText}`));
page.on('response', (response) => {
  if (response.status() >= 400) failedRequests.push(`${response.url()}: HTTP ${response.status()}`);
});
// Every fault the page has shown so far, by kind; all empty when it is clean.
const faults = () => ({ pageErrors, consoleErrors, failedRequests, notFound });
const noFaults = { pageErrors: [], consoleErrors: [], failedRequests: [], notFound: [] };
await page.setViewport({ width: 1100, height: 900 });
// Network idle: the worker, its module and whatever the browser itself asks
// for have been loaded, or have failed.
await page.goto(origin + '/', { waitUntil: 'networkidle0' });

// A screenshot of the page with the element at selector in view.
async function shot(name, selector = 'body') {
  await page.$eval(selector, (node) => node.scrollIntoView({ block: 'start' }));
  await page.screenshot({ path: path.join(args.screenshots, `${name}.png`), fullPage: false });
}

// Clicks and waits for the download it starts: {name, bytes}.
async function downloadBy(selector) {
  const before = finished.length;
  await page.click(selector);
  const deadline = Date.now() + 30000;
  while (finished.length === before) {
    if (Date.now() > deadline) throw new Error(`no download from ${selector}; the page says: ${await text("main")}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const guid = finished[finished.length - 1];
  return { name: names.get(guid), bytes: fs.readFileSync(path.join(downloads, guid)) };
}

// Where the page's handled actions and the downloads stand now, for
// noDownloadSince.
const actionsDone = () => page.evaluate(() => Number(document.body.dataset.actionsDone || 0));
async function downloadMark() {
  return { actions: await actionsDone(), begun: begun.length };
}

// Waits until the page has handled the action started after mark (it counts
// each one on <body data-actions-done>), then starts a download of its own:
// the first download to begin since mark must be that one, so the action
// started none.
let probes = 0;
async function noDownloadSince(mark) {
  await page.waitForFunction((n) => Number(document.body.dataset.actionsDone || 0) > n, { timeout: 30000 },
                             mark.actions);
  const probe = `probe-${++probes}.txt`;
  const before = finished.length;
  await page.evaluate((name) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob(['probe']));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
  }, probe);
  const deadline = Date.now() + 30000;
  while (finished.length === before || names.get(finished.at(-1)) !== probe) {
    if (Date.now() > deadline) throw new Error(`the probe download ${probe} did not finish`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.deepEqual(begun.slice(mark.begun), [probe], 'downloads begun by the action');
}

// Chooses files in a file input as a click and a choice do: the page
// empties the input when it is clicked, so that the same files chosen
// again are taken afresh.
async function upload(selector, ...files) {
  await page.$eval(selector, (input) => { input.value = ''; });
  await (await page.$(selector)).uploadFile(...files);
}

async function choose(...files) {
  await page.evaluate(() => { window.d88ReportMs = undefined; document.getElementById('status').textContent = ''; });
  await upload('#d88', ...files);
  await page.waitForFunction(() => window.d88ReportMs !== undefined ||
                             /No disk image|not a D88 file|could not|cannot|Two chosen/.test(
                               document.getElementById('status').textContent),
                             { timeout: 60000 });
  return page.evaluate(() => window.d88ReportMs);
}

const text = (selector) => page.$eval(selector, (node) => node.textContent);

// Ticks or clears "Use free space after the last file".
async function setGrow(on) {
  if (await page.$eval('#grow', (box) => box.checked) !== on) await page.click('#grow');
}

// Clicks a button and waits until the repack output shows its result.
async function repackBy(selector) {
  await page.click(selector);
  await page.waitForFunction(() => !/^Repacking \.\.\.$/.test(document.getElementById('repack-output').textContent),
                             { timeout: 30000 });
}

// The image sections: summary line and whether each is open.
const sections = () => page.$$eval('#images details.image', (all) => all.map((d) => ({
  summary: d.querySelector('summary').textContent, open: d.open })));

// The ZIP's entries, all under FILES/.
function unzipFiles(bytes) {
  const unpacked = {};
  for (const [name, entry] of Object.entries(unzipSync(new Uint8Array(bytes)))) {
    assert.ok(name.startsWith('FILES/'), name);
    unpacked[name.slice(6)] = entry;
  }
  return unpacked;
}

let failures = 0;
async function check(what, fn) {
  try {
    await fn();
    console.log(`ok   ${what}`);
  } catch (error) {
    failures++;
    console.log(`FAIL ${what}\n     ${error.stack || error}`);
  }
}

await check('a clean load: no console error, no failed request', async () => {
  assert.deepEqual(faults(), noFaults);
});

await check('controls have their accessible names', async () => {
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const found = [];
  const walk = (node) => { if (node.name) found.push(`${node.role}:${node.name}`); (node.children || []).forEach(walk); };
  walk(tree);
  // The result and repack sections are hidden until a file is chosen.
  assert.ok(found.some((n) => n.endsWith(':D88 file')), found.join(', '));
});

async function checkExtraction(file, what) {
  await choose(file);
  const report = nativeInfo(file);
  const rows = await page.$$eval('#images tbody tr', (trs) => trs.map((tr) => tr.children[0].textContent));
  // A disk whose table lists no files shows none, PROG neither.
  const expectedRows = report.images.flatMap((image) => image.titleDisk.tableRead && !image.titleDisk.listsNoFiles
    ? [...(image.titleDisk.soundDriver ? ['PROG'] : []), ...image.titleDisk.files.map((f) => f.name)] : []);
  assert.deepEqual(rows, expectedRows, `${what}: report rows`);
  const expected = nativeExtract(file);
  const zip = await downloadBy('#download-all');
  assert.equal(zip.name, path.basename(file).replace(/\.d88$/i, '') + '-FILES.zip');
  assertSameFiles(unzipFiles(zip.bytes), expected, what);
  return report;
}

await check('the first screen shows both paths, at 1280 and at 390 pixels wide', async () => {
  for (const [width, height] of [[1280, 900], [390, 844]]) {
    await page.goto(origin + '/', { waitUntil: 'networkidle0' });
    await page.setViewport({ width, height });
    const paths = await page.$$eval('.paths h2', (all) => all.map((h) => {
      const box = h.getBoundingClientRect();
      return { text: h.textContent, bottom: box.bottom, right: box.right };
    }));
    assert.deepEqual(paths.map((p) => p.text), ['Apply a translation', 'Work on the title']);
    for (const p of paths) assert.ok(p.bottom <= height && p.right <= width, `${width} px: ${JSON.stringify(p)}`);
    // The player's three steps, without scrolling.
    const button = await page.$eval('#download-patched', (b) => b.getBoundingClientRect().bottom);
    assert.ok(button <= height, `${width} px: Download patched set ends at ${button}`);
    await page.screenshot({ path: path.join(args.screenshots, `0-first-screen-${width}.png`) });
  }
  await page.setViewport({ width: 1100, height: 900 });
});

await check('a table that lists no files and a file of length 0 without a file are said so', async () => {
  await checkExtraction(edgeCases, 'edge cases');
  const report = nativeInfo(edgeCases);
  assert.equal(report.damagedImages, 1);
  assert.equal(await text('#status'), `edge-cases.d88: ${report.fileSize} bytes, 2 images, 1 with unreadable tables, ` +
    'incomplete files or tables that list no files.');
  const shown = await sections();
  assert.match(shown[0].summary, /data disk 1 \(B\), 3 files, every file complete$/);
  assert.match(shown[1].summary, /not a disk of this title, or a blank one$/);
  assert.deepEqual(shown.map((d) => d.open), [true, true]);
  assert.equal(await text('#images details.image:nth-of-type(2) .problem'),
               'Not a disk of this title, or a blank one: its file table lists no files.');
  assert.deepEqual(await page.$$eval('#images td.verdict', (tds) => tds.map((td) => td.textContent)),
                   ['complete', 'complete (no file)', 'complete']);
  // B01 has no file to download; d88extract ends with exit status 0.
  assert.equal(await page.$$eval('#images tbody tr', (trs) => trs.map((tr) => tr.querySelector('button') !== null))
                 .then((b) => b.join()), 'true,false,true');
  assert.equal(await page.$('#console .extract-status'), null);
  await shot('14-lists-no-files', '#images');
});

await check('the sample set: report, ZIP and one file as d88extract writes them', async () => {
  await checkExtraction(sample, 'sample');
  assert.match(await text('#console'), /システムディスクを認識しました\.\n/);
  assert.match(await text('#console'), /\[ A00 \] trk: 09/);
  const written = Object.keys(nativeExtract(sample)).length;
  assert.equal(await text('#zip-note'), `${written} files, as d88extract writes them, in Sample-FILES.zip`);
  // Five sections, none damaged: all start folded.
  assert.deepEqual((await sections()).map((d) => d.open), [false, false, false, false, false]);
  assert.match((await sections())[1].summary, /^Image 1: ".*" — data disk 1 \(B\), 12 files, every file complete$/);
  await shot('1-sample-report', '#result');
  await page.click('#images details.image:nth-of-type(2) summary');
  const one = await downloadBy('button[aria-label="Download B03 of image 1"]');
  assert.equal(one.name, 'B03');
  assert.ok(one.bytes.equals(nativeExtract(sample).B03));
  const accessible = await page.accessibility.snapshot();
  const all = JSON.stringify(accessible);
  for (const name of ['Download all', 'Edited files', 'Download repacked D88', 'Use free space after the last file',
                      'Patch', 'Your D88 files', 'Download patched set', 'Make a patcher page', 'Patch title', 'Release', 'Authors, one a line',
                      'Notes: what the patch does, credits, how to play', 'Download patch'])
    assert.ok(all.includes(`"name":"${name}"`), name);
});

await check('a short sound driver is reported and extracted as d88extract does', async () => {
  await checkExtraction(shortProg, 'short PROG');
  assert.match(await page.$eval('#images td.verdict.short', (td) => td.textContent), /^short: \d+ of 16384 bytes/);
  assert.match(await text('#console'), /ファイルPROGの一部を読み込めませんでした\./);
  // The damaged section starts open, whatever the number of sections.
  const damaged = (await sections()).filter((d) => /short/.test(d.summary));
  assert.equal(damaged.length, 1);
  assert.ok(damaged[0].open);
  assert.match(damaged[0].summary, /system disk \(A\), PROG and \d+ files?, 1 short/);
  // d88extract names PROG and ends with exit status 1, which the page explains.
  assert.equal(await text('#console .extract-status'), 'd88extract ended with exit status 1: a file could not be ' +
    'read in full, or could not be written; its messages above name each one.');
  await shot('2-short-sound-driver', '#images td.verdict.short');
});

await check('one file is "1 file"', async () => {
  const one = path.join(regressions, 'run-beyond-track-index-79.d88');
  await checkExtraction(one, 'one file');
  assert.equal(Object.keys(nativeExtract(one)).length, 1);
  assert.equal(await text('#zip-note'), '1 file, as d88extract writes it, in run-beyond-track-index-79-FILES.zip');
  assert.match(await text('#status'), /: \d+ bytes, 1 image, /);
});

await check('a set that stops at an unreadable table keeps the files before it', async () => {
  await checkExtraction(stops, 'stops');
  assert.match(await text('#images .stop'), /d88extract stops at image 5/);
  // Six sections: only the damaged one starts open.
  const shown = await sections();
  assert.deepEqual(shown.map((d) => d.open), [false, false, false, false, false, true]);
  assert.match(shown[5].summary, /file table unreadable, d88extract stops here$/);
  assert.match(await text('#console'), /ディレクトリの読み込みに失敗しました\./);
  assert.equal(await text('#console .extract-status'), 'd88extract ended with exit status 1: the file table of ' +
    'image 5 could not be read, and d88extract stopped there.');
  await shot('3-stops-at-image-5', '#images .stop');
});

await check('a repack with edited files is what d88repack writes', async () => {
  await choose(sample);
  const edit = path.join(scratch, 'edit');
  fs.cpSync(path.join(fs.mkdtempSync(path.join(scratch, 'x.')), '.'), edit, { recursive: true });
  const original = nativeExtract(sample);
  for (const [name, bytes] of Object.entries(original)) fs.writeFileSync(path.join(edit, name), bytes);
  fs.writeFileSync(path.join(edit, 'B02'), Buffer.concat([original.B02, Buffer.alloc(900, 0x41)]));
  fs.writeFileSync(path.join(edit, 'C01'), original.C01.subarray(0, 100));
  fs.writeFileSync(path.join(edit, 'A00 (1)'), 'copy');
  await upload('#edited', ...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  await setGrow(true);
  const repacked = await downloadBy('#download-repacked');
  assert.equal(repacked.name, 'Sample-repacked.d88');
  const native = path.join(scratch, 'native-repacked.d88');
  execFileSync(args.repack, [sample, edit, '-o', native, '--grow']);
  assert.ok(repacked.bytes.equals(fs.readFileSync(native)), 'same bytes as d88repack');
  const written = path.join(scratch, 'browser-repacked.d88');
  fs.writeFileSync(written, repacked.bytes);
  const expected = filesIn(edit);
  delete expected['A00 (1)'];
  assertSameFiles(nativeExtract(written), expected, 'repacked');
  assert.match(await text('#repack-output'), /image 1, data disk 1 \(B\): B02 \+900 bytes/);
  assert.match(await text('#chosen'), /A00 \(1\)/);
  await shot('4-repacked', '#repack');
});

await check('a refused repack shows its message and downloads nothing', async () => {
  await choose(sample);
  const edit = path.join(scratch, 'refused');
  fs.mkdirSync(edit);
  fs.writeFileSync(path.join(edit, 'PROG'), Buffer.alloc(100));
  await upload('#edited', path.join(edit, 'PROG'));
  const before = await downloadMark();
  await page.click('#download-repacked');
  await page.waitForFunction(() => /nothing written/.test(document.getElementById('repack-output').textContent),
                             { timeout: 30000 });
  assert.match(await text('#repack-output'), /PROG: 100 bytes; the sound driver area holds exactly 16,384/);
  await noDownloadSince(before);
  await shot('5-refused-repack', '#repack');
});

await check('a name in the wrong letter case is refused, not ignored', async () => {
  await choose(sample);
  const edit = path.join(scratch, 'lower-case');
  fs.mkdirSync(edit);
  fs.writeFileSync(path.join(edit, 'b02'), Buffer.concat([nativeExtract(sample).B02, Buffer.from('x')]));
  await upload('#edited', path.join(edit, 'b02'));
  const before = await downloadMark();
  await page.click('#download-repacked');
  await page.waitForFunction(() => /nothing written/.test(document.getElementById('repack-output').textContent),
                             { timeout: 30000 });
  assert.match(await text('#repack-output'), /b02: differs from B02 only in letter case, .*; rename it B02/);
  // Not among the ignored names: the page names it as refused.
  assert.equal(await text('#chosen'), "Refused, because the name differs from a title file's only in letter case:" +
    'b02: rename it B02');
  await noDownloadSince(before);
});

await check('a blank disk is not a disk of this title: no download of its files', async () => {
  await choose(blank);
  const size = fs.statSync(blank).size.toString();
  assert.equal(await text('#status'), `blank.d88: ${size} bytes, 1 image: not a disk of this title, so none of its ` +
    'files is offered.');
  assert.equal(await page.$eval('#download-all', (button) => button.disabled), true);
  assert.equal(await text('#zip-note'), 'This D88 file holds no disk of this title: there are no files of it to download.');
  assert.equal(await page.$$eval('#images button', (buttons) => buttons.length), 0);
  assert.match((await sections())[0].summary, /not a disk of this title, or a blank one$/);
  assert.match(await text('#console'), /blank\.d88にはこのタイトルのディスクがありません\./);
  assert.equal(await text('#console .extract-status'), 'd88extract ended with exit status 1: no file table lists a ' +
    'file, so the file holds no disk of this title.');
  await shot('17-not-a-title-disk');
  // With the sample set beside it, the ZIP holds the sample's files alone.
  await choose(blank, sample);
  const zip = await downloadBy('#download-all');
  assertSameFiles(unzipFiles(zip.bytes), nativeExtract(sample), 'sample beside a blank disk');
});

await check('a text file is not a D88 file', async () => {
  await choose(textFile);
  assert.equal(await text('#status'), 'notes.txt is not a D88 file. Choose another file.');
  assert.equal(await page.$eval('#result', (node) => node.hidden), true);
});

await check('an empty file says so, and a good file works after it', async () => {
  await choose(empty);
  assert.match(await text('#status'), /No disk image found in empty\.d88/);
  assert.equal(await page.$eval('#result', (node) => node.hidden), true);
  await shot('6-empty-file');
  await checkExtraction(sample, 'sample after the empty file');
});

await check('five D88 files chosen together: each under its name, one ZIP as d88extract leaves it', async () => {
  await choose(...[...perDisk].reverse());
  assert.equal(await text('#status'), '5 D88 files, 5 images, every file complete.');
  assert.deepEqual(await page.$$eval('#images > section.d88', (all) => all.map((s) => s.getAttribute('aria-label'))),
                   perDisk.map((d) => path.basename(d)));
  const shown = await sections();
  assert.deepEqual(shown.map((d) => d.open), [false, false, false, false, false]);
  for (const [i, d88] of perDisk.entries()) {
    const title = nativeInfo(d88).images[0].titleDisk;
    const kind = i === 0 ? 'system disk (A), PROG and' : `data disk ${i} (${title.letter}),`;
    assert.match(shown[i].summary, new RegExp(`^Image 0: ".*" \u2014 ${kind.replace(/[()]/g, '\\$&')} ` +
                                              `${title.files.length} files, every file complete$`));
  }
  assert.match(await text('#images > section.d88:nth-of-type(3) p.meta'), /^\d+ bytes, 1 image, every file complete\.$/);
  const consoleNames = await page.$$eval('#console h4', (all) => all.map((h) => h.textContent));
  assert.deepEqual(consoleNames, perDisk.map((d) => path.basename(d)));
  assert.match(await page.$eval('#console details:nth-of-type(2) pre', (pre) => pre.textContent), /\[ B00 \] trk:/);
  // Each file's messages start folded.
  assert.deepEqual(await page.$$eval('#console details', (all) => all.map((d) => d.open)), perDisk.map(() => false));
  assert.equal(await text('#zip-note'), `${Object.keys(setFiles).length} files, as d88extract writes them, in FILES.zip`);
  const zip = await downloadBy('#download-all');
  assert.equal(zip.name, 'FILES.zip');
  assertSameFiles(unzipFiles(zip.bytes), setFiles, 'five files');
  await shot('9-five-files', '#result');
  await page.click('#images > section.d88:nth-of-type(3) summary');
  const one = await downloadBy('button[aria-label="Download C03 of image 0 of disk3.d88"]');
  assert.equal(one.name, 'C03');
  assert.ok(one.bytes.equals(setFiles.C03));
});

await check('D88 files dropped together are taken as chosen together', async () => {
  await page.evaluate(() => { window.d88ReportMs = undefined; });
  const dropped = [perDisk[2], perDisk[1]].map((d88) => ({ name: path.basename(d88),
                                                          base64: fs.readFileSync(d88).toString('base64') }));
  await page.evaluate((files) => {
    const transfer = new DataTransfer();
    for (const file of files) {
      transfer.items.add(new File([Uint8Array.from(atob(file.base64), (c) => c.charCodeAt(0))], file.name));
    }
    document.getElementById('choose').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
                                                                           cancelable: true }));
  }, dropped);
  await page.waitForFunction(() => window.d88ReportMs !== undefined, { timeout: 60000 });
  assert.deepEqual(await page.$$eval('#images > section.d88', (all) => all.map((s) => s.getAttribute('aria-label'))),
                   ['disk2.d88', 'disk3.d88']);
  assert.equal(await text('#status'), '2 D88 files, 2 images, every file complete.');
  // Two D88 files: their sections start folded.
  assert.deepEqual((await sections()).map((d) => d.open), [false, false]);
});

await check('of two files that hold one disk the later in byte order wins, and a change of it is refused', async () => {
  // Edited-B.d88 comes before disk2.d88 in byte order, after it when case is ignored.
  const folder = editedFolder('edited-b', { B02: Buffer.concat([setFiles.B02.subarray(0, 1000)]) });
  const editedB = path.join(scratch, 'Edited-B.d88');
  execFileSync(args.repack, [perDisk[1], folder, '-o', editedB]);
  await choose(perDisk[1], editedB);
  assert.deepEqual(await page.$$eval('#images > section.d88', (all) => all.map((s) => s.getAttribute('aria-label'))),
                   ['Edited-B.d88', 'disk2.d88']);
  const zip = await downloadBy('#download-all');
  const expected = nativeExtractSet([perDisk[1], editedB]);
  assert.ok(Buffer.from(expected.B02).equals(setFiles.B02), 'disk2.d88 is the later one');
  assertSameFiles(unzipFiles(zip.bytes), expected, 'the later wins');

  const edit = path.join(scratch, 'b02-only');
  fs.mkdirSync(edit);
  fs.writeFileSync(path.join(edit, 'B02'), Buffer.alloc(500, 7));
  fs.writeFileSync(path.join(edit, 'B03'), setFiles.B03);
  await upload('#edited', path.join(edit, 'B02'), path.join(edit, 'B03'));
  const before = await downloadMark();
  await repackBy('#download-repacked');
  // B03 is the same in both: nothing to refuse.
  assert.match(await text('#repack-output'), new RegExp('Refused for the chosen D88 files together:B02: Edited-B\\.d88 ' +
    'and disk2\\.d88 both hold data disk 1 \\(B\\), so which one it belongs to is unknown; choose only one of them\n'));
  assert.doesNotMatch(await text('#repack-output'), /B03:/);
  await noDownloadSince(before);
});

await check('a repack of five D88 files touching two of them: repacked.zip, each as d88repack writes it', async () => {
  await choose(...perDisk);
  const b02 = Buffer.from(setFiles.B02.subarray(0, setFiles.B02.length - 100));
  const d05 = Buffer.from(setFiles.D05).fill(0x5a, 0, 64);
  const edit = editedFolder('two-changed', { B02: b02, D05: d05 });
  await setGrow(false);
  await upload('#edited', ...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  const zip = await downloadBy('#download-repacked');
  assert.equal(zip.name, 'repacked.zip');
  const entries = unzipSync(new Uint8Array(zip.bytes));
  assert.deepEqual(Object.keys(entries).sort(), ['disk2-repacked.d88', 'disk4-repacked.d88']);
  for (const [index, letter] of [[1, 'B'], [3, 'D']]) {
    const name = `disk${index + 1}-repacked.d88`;
    const native = path.join(scratch, `native-${name}`);
    execFileSync(args.repack, [perDisk[index], edit, '-o', native]);
    assert.ok(Buffer.from(entries[name]).equals(fs.readFileSync(native)), `${name}: same bytes as d88repack`);
    const written = path.join(scratch, `browser-${name}`);
    fs.writeFileSync(written, entries[name]);
    assertSameFiles(nativeExtract(written), ofLetter(filesIn(edit), letter), `${name} extracts as handed in`);
  }
  const output = await text('#repack-output');
  assert.match(output, /^repacked\.zip holds disk2-repacked\.d88 and disk4-repacked\.d88\./);
  assert.match(output, /disk2\.d88image 0, data disk 1 \(B\): B02 -100 bytes, B03\.\.B11 moved; 100 bytes of room left\n/);
  assert.match(output, /passed over 198 files of disks that disk2\.d88 does not hold: PROG, A00\.\.A35, C00\.\.C26, /);
  assert.match(output, /wrote disk2-repacked\.d88\n/);
  assert.match(output, /wrote disk4-repacked\.d88\n/);
  for (const unchanged of ['disk1.d88', 'disk3.d88', 'disk5.d88'])
    assert.ok(output.includes(`Nothing changes in ${unchanged}: it is not in the download.`), unchanged);
  await shot('10-five-files-repacked', '#repack');

  // One of them changes: its own D88 file, not a ZIP.
  const onlyB = editedFolder('one-changed', { B02: b02 });
  await upload('#edited', ...fs.readdirSync(onlyB).map((name) => path.join(onlyB, name)));
  const single = await downloadBy('#download-repacked');
  assert.equal(single.name, 'disk2-repacked.d88');
  assert.ok(single.bytes.equals(Buffer.from(entries['disk2-repacked.d88'])));
});

await check('a refusal for a disk not chosen, with another under its file, downloads nothing', async () => {
  await choose(...perDisk.slice(0, 4));
  const edit = editedFolder('disk-not-chosen', { B02: Buffer.concat([setFiles.B02, Buffer.alloc(100000)]) });
  await setGrow(false);
  await upload('#edited', ...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  const before = await downloadMark();
  await repackBy('#download-repacked');
  const output = await text('#repack-output');
  assert.match(output, /^Refused for the chosen D88 files together:E00\.\.E83: no chosen D88 file holds data disk 4 \(E\)\n/);
  assert.match(output, /disk2\.d88d88repack: image 0, data disk 1 \(B\): B02: no room: /);
  assert.match(output, /disk2\.d88[^]*d88repack: nothing written\n/);
  assert.ok(output.includes('disk1-repacked.d88 not written, because of the refusals on this page.'), output);
  assert.doesNotMatch(output, /wrote /);
  await noDownloadSince(before);
  await shot('11-disk-not-chosen', '#repack');
});

await check('two chosen D88 files of one name are refused', async () => {
  const other = path.join(scratch, 'other');
  fs.mkdirSync(other);
  fs.copyFileSync(perDisk[1], path.join(other, 'disk1.d88'));
  await choose(perDisk[0], path.join(other, 'disk1.d88'));
  assert.equal(await text('#status'), 'Two chosen D88 files are named disk1.d88: choose only one of them.');
  assert.equal(await page.$eval('#result', (node) => node.hidden), true);
});

await check('a repack that changes nothing downloads nothing and says so', async () => {
  await choose(sample);
  const edit = path.join(scratch, 'unchanged');
  fs.mkdirSync(edit);
  fs.writeFileSync(path.join(edit, 'B03'), setFiles.B03);
  await upload('#edited', path.join(edit, 'B03'));
  const before = await downloadMark();
  await repackBy('#download-repacked');
  assert.equal(await text('#repack-output'), 'no file differs from Sample.D88: the output is a copy of it\n' +
    '1 file of FILES read\nNothing changes in Sample.D88: it is not in the download.' +
    'No chosen D88 file changes: there is nothing to download.');
  await noDownloadSince(before);
});

// --- Translation patches ---------------------------------------------------

// The split set beside a FILES folder of edited files, for d88patch to run
// in: its messages then name the D88 files and FILES as the page does.
function patchFolder(name, changes, extra = {}) {
  const work = path.join(scratch, name);
  fs.mkdirSync(path.join(work, 'FILES'), { recursive: true });
  for (const d88 of perDisk) fs.copyFileSync(d88, path.join(work, path.basename(d88)));
  for (const [file, bytes] of Object.entries({ ...setFiles, ...changes, ...extra })) {
    fs.writeFileSync(path.join(work, 'FILES', file), bytes);
  }
  return work;
}
const diskNames = perDisk.map((d88) => path.basename(d88));

// A version-1 patch folder, as an earlier d88patch make wrote it, in
// work/patch: patch.json of changes over the set's files, and FILES/.
function v1Patch(work, changes, title = '') {
  const digest = (bytes) => ({ size: bytes.length, sha256: createHash('sha256').update(bytes).digest('hex') });
  const names = Object.keys(changes).sort(byteOrder);
  const json = {
    format: 'd88patch', version: 1, title, grow: false,
    files: names.map((name) => ({ name, original: digest(setFiles[name] || Buffer.alloc(0)),
                                  patched: digest(changes[name]) })),
    unchanged: Object.keys(setFiles).sort(byteOrder).filter((name) => !(name in changes))
      .map((name) => ({ name, ...digest(setFiles[name]) })),
  };
  fs.mkdirSync(path.join(work, 'patch', 'FILES'), { recursive: true });
  fs.writeFileSync(path.join(work, 'patch', 'patch.json'), `${JSON.stringify(json, null, 2)}\n`);
  for (const name of names) fs.writeFileSync(path.join(work, 'patch', 'FILES', name), changes[name]);
}

// Gives the page patches through its file input, in that order, and waits
// for what it says.
async function applyPatchFile(...files) {
  const mark = await actionsDone();
  await upload('#patch', ...files);
  await waitForApply(mark, files.map((file) => path.basename(file)).join(', '));
}
// The downloaded set is the folder d88patch apply writes, byte for byte.
function assertSameAsFolder(zipBytes, folder) {
  const entries = unzipSync(new Uint8Array(zipBytes));
  assert.deepEqual(Object.keys(entries).sort(), fs.readdirSync(folder).sort());
  for (const [name, bytes] of Object.entries(entries)) {
    assert.ok(Buffer.from(bytes).equals(fs.readFileSync(path.join(folder, name))), `${name}: as d88patch apply writes it`);
  }
}
// Waits until the page has shown what the patches labelled label come to,
// after the action count mark.
async function waitForApply(mark, label) {
  await page.waitForFunction((n, l) => Number(document.body.dataset.actionsDone || 0) > n &&
                             document.body.dataset.patchesShown === l, { timeout: 60000 }, mark, label);
}
// The console blocks of what d88patch show prints and of what d88patch
// apply says: [{out, err}].
const applyConsoles = () => page.$$eval('#patch-texts pre.console, #apply-output pre.console', (all) => all.map((pre) => ({
  out: pre.querySelector('.stdout').textContent, err: pre.querySelector('.stderr').textContent })));
// What d88patch show finds on the chosen D88 files, as the page shows it: {out, err}.
const findings = () => page.$eval('#dump-findings pre.console', (pre) => ({
  out: pre.querySelector('.stdout').textContent, err: pre.querySelector('.stderr').textContent }));
// What the page says once D88 files and a patch are given: "wrote" comes
// only with a download.
const unwritten = (out) => out.replace(/^wrote .*\n/gm, '');

await check("a patch file made by d88patch: the page shows its texts, says what d88patch apply says and downloads " +
            'what it writes; so does a version-1 patch ZIP', async () => {
  const b02 = Buffer.from(setFiles.B02.subarray(0, setFiles.B02.length - 100));
  const d05 = Buffer.from(setFiles.D05).fill(0x5a, 0, 64);
  const work = patchFolder('patch-two', { B02: b02, D05: d05 });
  fs.writeFileSync(path.join(work, 'readme.txt'), 'Both disks in English.\nEnjoy.\n');
  const made = nativePatch(work, 'make', ...diskNames, 'FILES', '-o', 'two.d88patch', '--title', 'Two disks',
                           '--release', '1.1', '--author', 'Ann', '--author', 'Bob', '--notes', 'readme.txt');
  assert.equal(made.status, 0, made.err);
  const appliedFile = nativePatch(work, 'apply', 'two.d88patch', ...diskNames, '-o', 'patched-file');
  assert.equal(appliedFile.status, 0, appliedFile.err);
  const shownFile = nativePatch(work, 'show', 'two.d88patch');
  assert.match(shownFile.out, /^title: Two disks\nrelease: 1\.1\nauthors: Ann, Bob\nnotes:\n  Both disks in English\.\n  Enjoy\.\ngrow: no\n/);
  await choose(...perDisk);
  await applyPatchFile(path.join(work, 'two.d88patch'));
  const [showFile, applyFile] = await applyConsoles();
  assert.deepEqual(showFile, { out: shownFile.out, err: '' });
  assert.deepEqual(applyFile, { out: unwritten(appliedFile.out), err: appliedFile.err });
  assert.doesNotMatch(await text('#apply-output'), /wrote/);
  // The texts first, the notes as plain text, then what d88patch show prints.
  assert.equal(await text('#patch-texts h3'), 'Two disks');
  assert.deepEqual(await page.$$eval('#patch-texts p.meta', (all) => all.map((p) => p.textContent)),
                   ['Release: 1.1', 'Authors: Ann and Bob']);
  assert.equal(await text('#patch-texts p.notes'), 'Both disks in English.\nEnjoy.\n');
  assert.equal(await text('#patch-texts summary'), 'two.d88patch, as d88patch show prints it:');
  // Then what d88patch show finds on the chosen D88 files: both changed files original.
  const foundFile = nativePatch(work, 'show', 'two.d88patch', ...diskNames);
  assert.equal(foundFile.status, 0, foundFile.err);
  assert.match(foundFile.out, /^  B02 +original\n  D05 +original\ncan be applied\n$/m);
  assert.deepEqual(await findings(), { out: foundFile.out, err: foundFile.err });
  await shot('15-patch-file-applied', '#translation');
  assertSameAsFolder((await downloadBy('#download-patched')).bytes, path.join(work, 'patched-file'));

  v1Patch(work, { B02: b02, D05: d05 }, 'Two disks');
  const applied = nativePatch(work, 'apply', 'patch', ...diskNames, '-o', 'patched');
  assert.equal(applied.status, 0, applied.err);
  assert.deepEqual(fs.readdirSync(path.join(work, 'patched')).sort(), [...diskNames, 'Two disks.m3u'].sort());
  const shown = nativePatch(work, 'show', 'patch');
  // As a player gets it from an archive made on macOS: __MACOSX/, a dot
  // file and a file beside patch.json, all left out.
  const zip = path.join(scratch, 'two-disks.zip');
  fs.writeFileSync(zip, zipSync({ ...entriesOf(path.join(work, 'patch'), 'patch/'),
                                  '__MACOSX/patch/._patch.json': new Uint8Array(10), 'patch/.DS_Store': new Uint8Array(3),
                                  'patch/README.txt': new TextEncoder().encode('read me') }));

  await choose(...perDisk);
  await applyPatchFile(zip);
  const [show, apply] = await applyConsoles();
  assert.deepEqual(show, { out: shown.out, err: '' });
  assert.deepEqual(apply, { out: unwritten(applied.out), err: applied.err });
  assert.match(apply.out, /^disk1\.d88: copied unchanged$/m);
  assert.match(await text('#apply-output'), /Download patched set gives patched-set\.zip, holding disk1\.d88.* and Two disks\.m3u\.$/);
  await shot('15-patch-applied', '#translation');
  const download = await downloadBy('#download-patched');
  assert.equal(download.name, 'patched-set.zip');
  assertSameAsFolder(download.bytes, path.join(work, 'patched'));
});

await check('a dropped patch ZIP that changes one D88 file gives it; on the patched set it is already applied',
            async () => {
  // Of the same size: the disk has no room for more without --grow.
  const b02 = Buffer.from(setFiles.B02).fill(0x33, 0, 16);
  const work = patchFolder('patch-one', { B02: b02 });
  v1Patch(work, { B02: b02 });
  const applied = nativePatch(work, 'apply', 'patch', ...diskNames, '-o', 'patched');
  assert.equal(applied.status, 0, applied.err);
  const zip = zipSync(entriesOf(path.join(work, 'patch'), ''));  // patch.json and FILES/ at the top

  await choose(...perDisk);
  let mark = await actionsDone();
  await page.evaluate((base64) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], 'one-disk.zip'));
    document.getElementById('path-apply').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true,
                                                                             cancelable: true }));
  }, Buffer.from(zip).toString('base64'));
  await waitForApply(mark, 'one-disk.zip');
  const apply = (await applyConsoles())[1];
  assert.equal(apply.out, unwritten(applied.out));
  assert.match(await text('#apply-output'), /Download patched set gives patched-set\.zip, holding disk1\.d88.* and set\.m3u\.$/);
  const download = await downloadBy('#download-patched');
  assert.equal(download.name, 'patched-set.zip');
  assertSameAsFolder(download.bytes, path.join(work, 'patched'));

  // A dropped folder's files, with their paths, as the drop handler hands
  // them on (a synthetic drop holds no folders): the same patch, and a dot
  // file in FILES/ left out as d88patch leaves it out.
  const folderFiles = Object.entries({ ...entriesOf(path.join(work, 'patch'), 'patch/'),
                                       'patch/FILES/.hidden': new Uint8Array(1) })
    .map(([entry, bytes]) => ({ path: entry, base64: Buffer.from(bytes).toString('base64') }));
  mark = await actionsDone();
  await page.evaluate((files) => {
    d88page.givePatch({ label: 'the folder patch', files: files.map((f) => ({ path: f.path,
      file: new File([Uint8Array.from(atob(f.base64), (c) => c.charCodeAt(0))], f.path.split('/').pop()) })) });
  }, folderFiles);
  await waitForApply(mark, 'the folder patch');
  assert.equal((await applyConsoles())[1].out, apply.out);
  assert.equal(await text('#patch-texts summary'), 'the folder patch, as d88patch show prints it:');
  assertSameAsFolder((await downloadBy('#download-patched')).bytes, path.join(work, 'patched'));

  // The patched disk under its own name, with the others: nothing to do.
  const again = path.join(work, 'again');
  fs.mkdirSync(again);
  fs.copyFileSync(path.join(work, 'patched', 'disk2.d88'), path.join(again, 'disk2.d88'));
  const set = perDisk.map((d88, i) => (i === 1 ? path.join(again, 'disk2.d88') : d88));
  const already = nativePatch(work, 'apply', 'patch', ...set, '-o', 'not-written');
  assert.equal(already.status, 0);
  await choose(...set);
  const given = path.join(scratch, 'one-disk.zip');
  fs.writeFileSync(given, zip);
  await applyPatchFile(given);
  assert.match(already.out, /^already applied: B02 holds the patched bytes; nothing written$/m);
  assert.equal((await applyConsoles())[1].out, already.out);
  const foundAlready = nativePatch(work, 'show', 'patch', ...set);
  assert.equal(foundAlready.status, 0, foundAlready.err);
  assert.match(foundAlready.out, /^  B02 +patched\nalready applied\n$/m);
  // An untitled patch goes by its name: the folder's on the console, the chosen ZIP's on the page.
  assert.deepEqual(await findings(), { out: foundAlready.out.replace(/^patch\n/, 'one-disk.zip\n'), err: foundAlready.err });
  assert.match(await text('#apply-output'), /There is nothing to download: the chosen D88 files are patched already\.$/);
  assert.equal(await page.$eval('#download-patched', (button) => button.disabled), true);
});

await check('a translation and a fix made on its output, chosen together, give the set d88patch apply writes of both',
            async () => {
  const b02 = Buffer.from(setFiles.B02).fill(0x41, 0, 32);
  const work = patchFolder('patch-chain', { B02: b02 });
  assert.equal(nativePatch(work, 'make', ...diskNames, 'FILES', '-o', 'english.d88patch', '--title', 'English').status, 0);
  const v1 = nativePatch(work, 'apply', 'english.d88patch', ...diskNames, '-o', 'v1');
  assert.equal(v1.status, 0, v1.err);
  fs.writeFileSync(path.join(work, 'FILES', 'B02'), Buffer.from(b02).fill(0x42, 40, 48));
  const fix = nativePatch(work, 'make', ...diskNames.map((name) => `v1/${name}`), 'FILES', '-o', 'fix.d88patch');
  assert.equal(fix.status, 0, fix.err);
  const applied = nativePatch(work, 'apply', 'english.d88patch', 'fix.d88patch', ...diskNames, '-o', 'patched');
  assert.equal(applied.status, 0, applied.err);

  await choose(...perDisk);
  await applyPatchFile(path.join(work, 'english.d88patch'), path.join(work, 'fix.d88patch'));
  // Each patch's texts and what show prints of it, in the order chosen; then what apply says.
  const consoles = await applyConsoles();
  assert.equal(consoles.length, 3);
  assert.deepEqual(consoles[0], { out: nativePatch(work, 'show', 'english.d88patch').out, err: '' });
  assert.deepEqual(consoles[1], { out: nativePatch(work, 'show', 'fix.d88patch').out, err: '' });
  assert.deepEqual(await page.$$eval('#patch-texts h3', (all) => all.map((h) => h.textContent)),
                   ['English', 'A translation patch without a title']);
  const apply = consoles[2];
  assert.deepEqual(apply, { out: unwritten(applied.out), err: applied.err });
  const found = nativePatch(work, 'show', 'english.d88patch', 'fix.d88patch', ...diskNames);
  assert.equal(found.status, 0, found.err);
  assert.deepEqual(await findings(), { out: found.out, err: found.err });
  const download = await downloadBy('#download-patched');
  assert.equal(download.name, 'patched-set.zip');
  assertSameAsFolder(download.bytes, path.join(work, 'patched'));
});

await check('a refused or damaged patch, and a file that is no patch, download nothing', async () => {
  await choose(...perDisk.slice(0, 4));
  // A patch of data disk 4 (E), which no chosen D88 file holds.
  const work = patchFolder('patch-e', { E07: Buffer.from('seven') });
  v1Patch(work, { E07: Buffer.from('seven') });
  const refused = nativePatch(work, 'apply', 'patch', ...diskNames.slice(0, 4), '-o', 'patched');
  assert.equal(refused.status, 2);
  const zip = path.join(scratch, 'disk-e.zip');
  fs.writeFileSync(zip, zipSync(entriesOf(path.join(work, 'patch'), 'patch-e/')));
  await applyPatchFile(zip);
  assert.deepEqual((await applyConsoles())[1], { out: refused.out, err: refused.err });
  const notFound = nativePatch(work, 'show', 'patch', ...diskNames.slice(0, 4));
  assert.equal(notFound.status, 2);
  assert.match(notFound.out, /^  E07 +disk E not given\ncannot be applied: /m);
  // An untitled patch goes by its name: the folder's on the console, the chosen ZIP's on the page.
  assert.deepEqual(await findings(), { out: notFound.out.replace(/^patch\n/, 'disk-e.zip\n'), err: notFound.err });
  assert.match(refused.err, /^d88patch: the patch changes E07, but no D88 file given holds data disk 4 \(E\)$/m);
  assert.match(await text('#apply-output'), /The patch is refused: there is nothing to download\.$/);
  assert.equal(await page.$eval('#download-patched', (button) => button.disabled), true);

  // The page's own FILES.zip is no patch.
  const files = await downloadBy('#download-all');
  const notPatch = path.join(scratch, 'FILES.zip');
  fs.writeFileSync(notPatch, files.bytes);
  await applyPatchFile(notPatch);
  assert.equal(await text('#patch-texts'), 'd88patch: the patch is damaged: it holds no patch.json\n' +
    'FILES.zip is refused as damaged, as d88patch refuses it: there is nothing to download.');
  await applyPatchFile(perDisk[0]);
  const notAPatch = nativePatch(work, 'show', perDisk[0]);
  assert.equal(notAPatch.status, 2);
  assert.equal(await text('#patch-texts'), `${notAPatch.err}disk1.d88 is refused as damaged, as d88patch refuses it: ` +
    'there is nothing to download.');
  assert.equal(await page.$eval('#download-patched', (button) => button.disabled), true);
  // A patch file changed after it was made: its notes, say.
  const madeE = nativePatch(work, 'make', ...diskNames, 'FILES', '-o', 'e.d88patch', '--notes', 'FILES/E07');
  assert.equal(madeE.status, 0, madeE.err);
  const spoilt = fs.readFileSync(path.join(work, 'e.d88patch'));
  spoilt[spoilt.indexOf('seven')] ^= 1;
  fs.writeFileSync(path.join(work, 'spoilt.d88patch'), spoilt);
  await applyPatchFile(path.join(work, 'spoilt.d88patch'));
  assert.equal(await text('#patch-texts'), 'd88patch: the patch is damaged: its content does not match its sha256\n' +
    'spoilt.d88patch is refused as damaged, as d88patch refuses it: there is nothing to download.');
});

await check('a patch made on the page is what d88patch make writes, and d88patch applies it', async () => {
  const changes = { B02: Buffer.concat([setFiles.B02, Buffer.alloc(900, 0x41)]), C01: setFiles.C01.subarray(0, 100) };
  const title = '翻訳パッチ: test';
  const work = patchFolder('patch-from-page', changes, { 'A00 (1)': Buffer.from('copy') });
  const notes = 'Disk B and C in English.\n\nCredits: us.\n';
  fs.writeFileSync(path.join(work, 'notes.txt'), notes);
  const native = nativePatch(work, 'make', ...diskNames, 'FILES', '-o', 'native.d88patch', '--title', title, '--grow',
                             '--release', 'v2', '--author', 'Ann', '--author', 'Bob', '--notes', 'notes.txt');
  assert.equal(native.status, 0, native.err);

  await choose(...perDisk);
  await upload('#edited', ...fs.readdirSync(path.join(work, 'FILES')).map((n) => path.join(work, 'FILES', n)));
  await setGrow(true);
  const fill = (selector, value) => page.$eval(selector, (input, v) => { input.value = v; }, value);
  await fill('#patch-title', title);
  await fill('#patch-release', 'v2');
  await fill('#patch-authors', 'Ann\n\nBob\n');
  await fill('#patch-notes', notes);
  const made = await downloadBy('#download-patch');
  // The title, file-name-safe: its ":" as "_".
  assert.equal(made.name, '翻訳パッチ_ test.d88patch');
  assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, 'native.d88patch'))), 'as d88patch make writes it');
  const fromPage = path.join(work, 'from-page.d88patch');
  fs.writeFileSync(fromPage, made.bytes);
  assert.equal(await text('#make-output'), 'Ignored, because d88extract writes no file of that name (files keep the ' +
    'names d88extract gives them):A00 (1)' + native.out.replace(/^wrote native\.d88patch$/m, `wrote ${made.name}`));
  await shot('16-patch-made', '#make-output');

  const shown = nativePatch(work, 'show', 'from-page.d88patch');
  assert.equal(shown.status, 0, shown.err);
  assert.match(shown.out, new RegExp(`^title: ${title}\nrelease: v2\nauthors: Ann, Bob\nnotes:\n  Disk B and C in ` +
                                     'English\\.\n\n  Credits: us\\.\ngrow: yes\nneeds disks B, C\n'));
  // An unpaired surrogate in the title is stored as U+FFFD, not as another
  // character; a title of no safe character gives patch.d88patch.
  await fill('#patch-title', 'x\uD800y');
  const odd = await downloadBy('#download-patch');
  fs.writeFileSync(path.join(work, 'odd.d88patch'), odd.bytes);
  assert.equal(JSON.parse(nativePatch(work, 'show', 'odd.d88patch', '--json').out).title, 'x\uFFFDy');
  await fill('#patch-title', ' ..');
  assert.equal((await downloadBy('#download-patch')).name, 'patch.d88patch');
  for (const field of ['#patch-title', '#patch-release', '#patch-authors', '#patch-notes']) await fill(field, '');

  const applied = nativePatch(work, 'apply', 'from-page.d88patch', ...diskNames, '-o', 'patched');
  assert.equal(applied.status, 0, applied.err);
  // The whole set, with the playlist named after the patch's title.
  const written = fs.readdirSync(path.join(work, 'patched')).sort();
  assert.deepEqual(written.filter((name) => !name.endsWith('.m3u')), [...diskNames].sort());
  assert.equal(written.filter((name) => name.endsWith('.m3u')).length, 1);
  const edited = { ...setFiles, ...changes };
  for (const [index, letter] of [[1, 'B'], [2, 'C']]) {
    assertSameFiles(nativeExtract(path.join(work, 'patched', diskNames[index])), ofLetter(edited, letter),
                    `${diskNames[index]} patched by d88patch with the page's patch`);
  }
});

await check('a patch the page cannot make says why and downloads nothing', async () => {
  await choose(...perDisk);
  const edit = path.join(scratch, 'make-nothing');
  fs.mkdirSync(edit);
  fs.writeFileSync(path.join(edit, 'B03'), setFiles.B03);
  fs.writeFileSync(path.join(edit, 'c01'), setFiles.C01);
  await upload('#edited', path.join(edit, 'B03'), path.join(edit, 'c01'));
  const before = await downloadMark();
  await page.click('#download-patch');
  await page.waitForFunction(() => /nothing to download/.test(document.getElementById('make-output').textContent),
                             { timeout: 30000 });
  const work = patchFolder('patch-nothing', {});
  fs.rmSync(path.join(work, 'FILES'), { recursive: true });
  fs.cpSync(edit, path.join(work, 'FILES'), { recursive: true });
  const native = nativePatch(work, 'make', ...diskNames, 'FILES', '-o', 'patch');
  assert.equal(native.status, 2);
  assert.equal(await text('#make-output'), "Refused, because the name differs from a title file's only in letter " +
    `case:c01: rename it C01${native.out}${native.err}No patch is made: there is nothing to download.`);
  await noDownloadSince(before);
});

// The next request of a type the worker is sent fails in the worker, as a
// fault of the module would: it gets a request it does not know.
async function failNext(...types) {
  await page.evaluate((failing) => {
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, transfer) {
      if (message && failing[0] === message.type) {
        failing.shift();
        if (failing.length === 0) Worker.prototype.postMessage = post;
        return post.call(this, { ...message, type: `broken ${message.type}` }, transfer);
      }
      return post.call(this, message, transfer);
    };
  }, types);
}

await check('a worker that fails: the download says so, and the chosen files are kept', async () => {
  await choose(...perDisk);
  await failNext('zip');
  await page.click('#download-all');
  await page.waitForFunction(() => !document.getElementById('download-problem').hidden, { timeout: 30000 });
  assert.equal(await text('#download-problem'), 'Download all failed (no such request: broken zip); try again.');
  await shot('12-download-failed', '#result');
  const zip = await downloadBy('#download-all');
  assertSameFiles(unzipFiles(zip.bytes), setFiles, 'after the restart');
  assert.equal(await page.$eval('#download-problem', (node) => node.hidden), true);

  await failNext('file');
  await page.click('#images > section.d88:nth-of-type(2) summary');
  await page.click('button[aria-label="Download B03 of image 0 of disk2.d88"]');
  await page.waitForFunction(() => !document.getElementById('download-problem').hidden, { timeout: 30000 });
  assert.match(await text('#download-problem'), /^Download of B03 of image 0 of disk2\.d88 failed \(no such request/);
  const one = await downloadBy('button[aria-label="Download B03 of image 0 of disk2.d88"]');
  assert.ok(one.bytes.equals(setFiles.B03));

  await failNext('repack');
  const edit = editedFolder('after-restart', { B02: Buffer.from(setFiles.B02.subarray(0, 10)) });
  await upload('#edited', ...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  await repackBy('#download-repacked');
  assert.equal(await text('#repack-output'), 'Repacking failed: no such request: broken repack');
  const repacked = await downloadBy('#download-repacked');
  assert.equal(repacked.name, 'disk2-repacked.d88');

  await failNext('apply patches');
  await applyPatchFile(path.join(scratch, 'two-disks.zip'));
  assert.equal(await text('#patch-texts'), 'Applying two-disks.zip failed: no such request: broken apply patches');
  await applyPatchFile(path.join(scratch, 'two-disks.zip'));
  assert.equal((await downloadBy('#download-patched')).name, 'patched-set.zip');
  await failNext('make patch');
  await page.click('#download-patch');
  await page.waitForFunction(() => /failed/.test(document.getElementById('make-output').textContent), { timeout: 30000 });
  assert.equal(await text('#make-output'), 'Making the patch failed: no such request: broken make patch');
});

await check('a worker that fails and cannot take the files again: the page is cleared with a message', async () => {
  await choose(sample);
  await failNext('zip', 'open');
  await page.click('#download-all');
  await page.waitForFunction(() => document.getElementById('result').hidden, { timeout: 30000 });
  assert.equal(await text('#status'), "The page's worker stopped (no such request: broken zip) and could not take " +
    'the chosen files again (no such request: broken open). Choose them again.');
  await shot('13-worker-lost-files');
  await checkExtraction(sample, 'sample after the lost worker');
});

await check('at 360 pixels wide only the file table scrolls sideways', async () => {
  await page.setViewport({ width: 360, height: 800 });
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(width <= 360, `page is ${width} px wide`);
  await shot('7-narrow');
  await page.setViewport({ width: 1100, height: 900 });
});

let largeMs = null;
await check('the 64-image file is reported', async () => {
  largeMs = await choose(large);
  assert.ok(largeMs !== undefined, 'no report');
  assert.equal(await page.$$eval('#images details.image', (s) => s.length), 64);
  assert.equal(await page.$$eval('#images details.image[open]', (s) => s.length), 0);
  await shot('8-64-images', '#result');
});

await check("the page's requests stay on its origin, and none failed", async () => {
  const foreign = requests.filter((url) => !url.startsWith(origin + '/') && !url.startsWith('blob:') &&
                                           !url.startsWith('data:'));
  assert.deepEqual(foreign, []);
  assert.deepEqual(faults(), noFaults);
});


// --- The one-file page and a patcher page, opened from disk, offline --------

// A new tab on a file alone in a folder of its own, with the network off;
// its faults and requests are kept apart from the served page's. Waits
// until the module is ready: {ms} since the page began to load.
const fileFaults = { pageErrors: [], consoleErrors: [], failedRequests: [], foreign: [] };
async function openFromDisk(file) {
  const folder = fs.mkdtempSync(path.join(scratch, 'from-disk.'));
  const copy = path.join(folder, path.basename(file));
  fs.copyFileSync(file, copy);
  page = await browser.newPage();
  page.on('pageerror', (error) => fileFaults.pageErrors.push(String(error)));
  page.on('console', (message) => { if (message.type() === 'error') fileFaults.consoleErrors.push(message.text()); });
  page.on('requestfailed', (request) => fileFaults.failedRequests.push(`${request.url()}: ${request.failure()?.errorText}`));
  const own = pathToFileURL(copy).href;
  page.on('request', (request) => {
    const url = request.url();
    if (url !== own && !url.startsWith('blob:') && !url.startsWith('data:')) fileFaults.foreign.push(url);
  });
  await page.setOfflineMode(true);
  await page.setViewport({ width: 1100, height: 900 });
  await page.goto(own);
  await page.waitForFunction(() => document.body.dataset.ready === 'yes', { timeout: 30000 });
  return { ms: await page.evaluate(() => window.d88ReadyMs) };
}

const onePage = path.join(site, 'd88tools.html');
let readyMs = null;
let patcherFile = null;
const twoWork = path.join(scratch, 'patch-two');  // two.d88patch and what d88patch apply writes of it
await check('d88tools.html opened from disk, offline: extract, apply, make a patch and a patcher page', async () => {
  const size = fs.statSync(onePage).size;
  assert.ok(size <= 1024 * 1024, `d88tools.html is ${size} bytes`);
  readyMs = (await openFromDisk(onePage)).ms;
  assert.ok(readyMs < 1000, `ready after ${readyMs} ms`);
  await shot('18-one-file-page');

  await choose(...perDisk);
  const zip = await downloadBy('#download-all');
  assert.equal(zip.name, 'FILES.zip');
  assertSameFiles(unzipFiles(zip.bytes), setFiles, 'the split set from disk');

  await applyPatchFile(path.join(twoWork, 'two.d88patch'));
  assertSameAsFolder((await downloadBy('#download-patched')).bytes, path.join(twoWork, 'patched-file'));
  const patcherOfChosen = await downloadBy('#make-patcher-chosen');
  assert.equal(patcherOfChosen.name, 'Two disks-patcher.html');
  patcherFile = path.join(scratch, patcherOfChosen.name);
  fs.writeFileSync(patcherFile, patcherOfChosen.bytes);

  const changes = { B02: Buffer.concat([setFiles.B02, Buffer.from('offline')]) };
  const work = patchFolder('patch-offline', changes);
  const native = nativePatch(work, 'make', ...diskNames, 'FILES', '-o', 'native.d88patch', '--title', 'Offline', '--grow');
  assert.equal(native.status, 0, native.err);
  await upload('#edited', ...fs.readdirSync(path.join(work, 'FILES')).map((n) => path.join(work, 'FILES', n)));
  await setGrow(true);
  await page.$eval('#patch-title', (input) => { input.value = 'Offline'; });
  const made = await downloadBy('#download-patch');
  assert.equal(made.name, 'Offline.d88patch');
  assert.ok(made.bytes.equals(fs.readFileSync(path.join(work, 'native.d88patch'))), 'as d88patch make writes it');
  const patcherOfMade = await downloadBy('#make-patcher');
  assert.equal(patcherOfMade.name, 'Offline-patcher.html');
  assert.match(patcherOfMade.bytes.toString(), /<script type="application\/json" id="d88-patches">\[\{"name":"Offline\.d88patch"/);
  await page.close();
});

await check('a patcher page opened from disk, offline: its texts, the split set patched as d88patch apply does', async () => {
  assert.ok(patcherFile, 'no patcher page was made');
  await openFromDisk(patcherFile);
  await page.waitForFunction(() => document.body.dataset.patchesShown === 'two.d88patch', { timeout: 30000 });
  const mark = await actionsDone();
  assert.equal(await text('#patch-texts h3'), 'Two disks');
  assert.equal(await text('#patch-texts p.notes'), 'Both disks in English.\nEnjoy.\n');
  // The player's path alone: the tools and the patch input are not shown.
  const shown = (selector) => page.$eval(selector, (node) => node.getClientRects().length > 0);
  assert.equal(await shown('#choose'), false);
  assert.equal(await shown('#patch'), false);
  assert.equal(await shown('#player-d88'), true);
  await shot('19-patcher-page');
  await page.setViewport({ width: 390, height: 844 });
  await shot('19-patcher-page-390');
  await page.setViewport({ width: 1100, height: 900 });

  await upload('#player-d88', ...perDisk);
  await waitForApply(mark + 1, 'two.d88patch');
  const found = nativePatch(twoWork, 'show', 'two.d88patch', ...diskNames);
  assert.deepEqual(await findings(), { out: found.out, err: found.err });
  const download = await downloadBy('#download-patched');
  assert.equal(download.name, 'patched-set.zip');
  assertSameAsFolder(download.bytes, path.join(twoWork, 'patched-file'));
  await shot('20-patcher-page-applied', '#translation');
  // The full tools of the same page, the patch still chosen.
  await page.click('.tools-link a');
  await page.waitForFunction(() => !document.body.classList.contains('patcher'));
  assert.equal(await shown('#choose'), true);
  await page.close();
});

await check('a patcher page whose patch was altered is refused as damaged', async () => {
  const html = fs.readFileSync(patcherFile, 'latin1');
  const at = html.indexOf('"base64":"') + 10 + 400;
  const altered = path.join(scratch, 'altered-patcher.html');
  fs.writeFileSync(altered, html.slice(0, at) + (html[at] === 'A' ? 'B' : 'A') + html.slice(at + 1), 'latin1');
  await openFromDisk(altered);
  await page.waitForFunction(() => document.body.dataset.patchesShown === 'two.d88patch', { timeout: 30000 });
  assert.match(await text('#patch-texts'), /^d88patch: the patch is damaged: .*\ntwo\.d88patch is refused as damaged, as d88patch refuses it: there is nothing to download\.$/);
  await upload('#player-d88', ...perDisk);
  await page.waitForFunction(() => window.d88ReportMs !== undefined, { timeout: 30000 });
  assert.equal(await page.$eval('#download-patched', (button) => button.disabled), true);
  await page.close();
});

await check('the pages opened from disk asked for nothing else, and showed no error', async () => {
  assert.deepEqual(fileFaults, { pageErrors: [], consoleErrors: [], failedRequests: [], foreign: [] });
});

console.log(`d88tools.html: ${fs.statSync(onePage).size} bytes, ready ${readyMs === null ? '?' : readyMs.toFixed(0)} ms ` +
            'after it began to load from disk');
console.log(`64-image file: report on screen ${largeMs === null ? '?' : largeMs.toFixed(0)} ms after choosing it`);
await browser.close();
server.close();
fs.rmSync(scratch, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
