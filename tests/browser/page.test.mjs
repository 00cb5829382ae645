// The web page in headless Chromium, against the built site served on
// 127.0.0.1: every download is compared with what the native d88extract and
// d88repack write from the same input. Inputs are made by the project's own
// builder programs. Any error in the page's console and any request that
// fails (also one the browser makes itself, such as for /favicon.ico) fails
// the test.
//
// node page.test.mjs --site DIR --screenshots DIR --extract EXE --repack EXE
//                    --info EXE --make-sample EXE --make-regressions EXE
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';
import puppeteer from 'puppeteer-core';
import { unzipSync } from 'fflate';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const key of ['site', 'screenshots', 'extract', 'repack', 'info', 'make-sample', 'make-regressions']) {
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
  const work = fs.mkdtempSync(path.join(scratch, 'extract.'));
  spawnSync(args.extract, [d88], { cwd: work });
  return filesIn(path.join(work, 'FILES'));
}

function nativeInfo(d88) {
  const run = spawnSync(args.info, ['--json', d88]);
  return JSON.parse(run.stdout.toString());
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
const finished = [];
cdp.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
cdp.on('Browser.downloadProgress', (event) => {
  if (event.state === 'completed') finished.push(event.guid);
});

const page = await browser.newPage();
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

async function choose(file) {
  await page.evaluate(() => { window.d88ReportMs = undefined; document.getElementById('status').textContent = ''; });
  const input = await page.$('#d88');
  await input.uploadFile(file);
  await page.waitForFunction(() => window.d88ReportMs !== undefined ||
                             /No disk image|could not|cannot/.test(document.getElementById('status').textContent),
                             { timeout: 60000 });
  return page.evaluate(() => window.d88ReportMs);
}

const text = (selector) => page.$eval(selector, (node) => node.textContent);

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
  const expectedRows = report.images.flatMap((image) => image.titleDisk.tableRead
    ? [...(image.titleDisk.soundDriver ? ['PROG'] : []), ...image.titleDisk.files.map((f) => f.name)] : []);
  assert.deepEqual(rows, expectedRows, `${what}: report rows`);
  const expected = nativeExtract(file);
  const zip = await downloadBy('#download-all');
  assert.equal(zip.name, path.basename(file).replace(/\.d88$/i, '') + '-FILES.zip');
  const entries = unzipSync(new Uint8Array(zip.bytes));
  const unpacked = {};
  for (const [name, bytes] of Object.entries(entries)) {
    assert.ok(name.startsWith('FILES/'), name);
    unpacked[name.slice(6)] = bytes;
  }
  assertSameFiles(unpacked, expected, what);
  return report;
}

await check('the sample set: report, ZIP and one file as d88extract writes them', async () => {
  await checkExtraction(sample, 'sample');
  assert.match(await text('#console'), /システムディスクを認識しました\.\n/);
  assert.match(await text('#console'), /\[ A00 \] trk: 09/);
  const written = Object.keys(nativeExtract(sample)).length;
  assert.equal(await text('#zip-note'), `${written} files, as d88extract writes them, in Sample-FILES.zip`);
  await shot('1-sample-report', '#result');
  const one = await downloadBy('button[aria-label="Download B03 of image 1"]');
  assert.equal(one.name, 'B03');
  assert.ok(one.bytes.equals(nativeExtract(sample).B03));
  const accessible = await page.accessibility.snapshot();
  const all = JSON.stringify(accessible);
  for (const name of ['Download all', 'Edited files', 'Download repacked D88', 'Use free space after the last file'])
    assert.ok(all.includes(`"name":"${name}"`), name);
});

await check('a short sound driver is reported and extracted as d88extract does', async () => {
  await checkExtraction(shortProg, 'short PROG');
  assert.match(await page.$eval('#images td.verdict.short', (td) => td.textContent), /^short: \d+ of 16384 bytes/);
  assert.match(await text('#console'), /ファイルPROGの一部を読み込めませんでした\./);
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
  assert.match(await text('#stop'), /d88extract stops at image 5/);
  assert.match(await text('#console'), /ディレクトリの読み込みに失敗しました\./);
  await shot('3-stops-at-image-5', '#stop');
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
  const input = await page.$('#edited');
  await input.uploadFile(...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  await page.click('#grow');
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
  await (await page.$('#edited')).uploadFile(path.join(edit, 'PROG'));
  const before = finished.length;
  await page.click('#download-repacked');
  await page.waitForFunction(() => /nothing written/.test(document.getElementById('repack-output').textContent),
                             { timeout: 30000 });
  assert.match(await text('#repack-output'), /PROG: 100 bytes; the sound driver area holds exactly 16,384/);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(finished.length, before);
  await shot('5-refused-repack', '#repack');
});

await check('a name in the wrong letter case is refused, not ignored', async () => {
  await choose(sample);
  const edit = path.join(scratch, 'lower-case');
  fs.mkdirSync(edit);
  fs.writeFileSync(path.join(edit, 'b02'), Buffer.concat([nativeExtract(sample).B02, Buffer.from('x')]));
  await (await page.$('#edited')).uploadFile(path.join(edit, 'b02'));
  const before = finished.length;
  await page.click('#download-repacked');
  await page.waitForFunction(() => /nothing written/.test(document.getElementById('repack-output').textContent),
                             { timeout: 30000 });
  assert.match(await text('#repack-output'), /b02: differs from B02 only in letter case, .*; rename it B02/);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(finished.length, before);
});

await check('an empty file says so, and a good file works after it', async () => {
  await choose(empty);
  assert.match(await text('#status'), /No disk image found in empty\.d88/);
  assert.equal(await page.$eval('#result', (node) => node.hidden), true);
  await shot('6-empty-file');
  await checkExtraction(sample, 'sample after the empty file');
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
  assert.equal(await page.$$eval('#images > section', (s) => s.length), 64);
  await shot('8-64-images', '#result');
});

await check("the page's requests stay on its origin, and none failed", async () => {
  const foreign = requests.filter((url) => !url.startsWith(origin + '/') && !url.startsWith('blob:') &&
                                           !url.startsWith('data:'));
  assert.deepEqual(foreign, []);
  assert.deepEqual(faults(), noFaults);
});

console.log(`64-image file: report on screen ${largeMs === null ? '?' : largeMs.toFixed(0)} ms after choosing it`);
await browser.close();
server.close();
fs.rmSync(scratch, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
