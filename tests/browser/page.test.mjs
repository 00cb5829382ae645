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

async function choose(...files) {
  await page.evaluate(() => { window.d88ReportMs = undefined; document.getElementById('status').textContent = ''; });
  const input = await page.$('#d88');
  await input.uploadFile(...files);
  await page.waitForFunction(() => window.d88ReportMs !== undefined ||
                             /No disk image|could not|cannot|Two chosen/.test(document.getElementById('status').textContent),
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
  const expectedRows = report.images.flatMap((image) => image.titleDisk.tableRead
    ? [...(image.titleDisk.soundDriver ? ['PROG'] : []), ...image.titleDisk.files.map((f) => f.name)] : []);
  assert.deepEqual(rows, expectedRows, `${what}: report rows`);
  const expected = nativeExtract(file);
  const zip = await downloadBy('#download-all');
  assert.equal(zip.name, path.basename(file).replace(/\.d88$/i, '') + '-FILES.zip');
  assertSameFiles(unzipFiles(zip.bytes), expected, what);
  return report;
}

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
  for (const name of ['Download all', 'Edited files', 'Download repacked D88', 'Use free space after the last file'])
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
  const input = await page.$('#edited');
  await input.uploadFile(...fs.readdirSync(edit).map((name) => path.join(edit, name)));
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
  assert.match(await page.$eval('#console pre:nth-of-type(2)', (pre) => pre.textContent), /\[ B00 \] trk:/);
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
  // Two sections: both start open.
  assert.deepEqual((await sections()).map((d) => d.open), [true, true]);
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
  await (await page.$('#edited')).uploadFile(path.join(edit, 'B02'), path.join(edit, 'B03'));
  const before = finished.length;
  await repackBy('#download-repacked');
  // B03 is the same in both: nothing to refuse.
  assert.match(await text('#repack-output'), new RegExp('Refused for the chosen D88 files together:B02: Edited-B\\.d88 ' +
    'and disk2\\.d88 both hold data disk 1 \\(B\\), so which one it belongs to is unknown; choose only one of them\n'));
  assert.doesNotMatch(await text('#repack-output'), /B03:/);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(finished.length, before);
});

await check('a repack of five D88 files touching two of them: repacked.zip, each as d88repack writes it', async () => {
  await choose(...perDisk);
  const b02 = Buffer.from(setFiles.B02.subarray(0, setFiles.B02.length - 100));
  const d05 = Buffer.from(setFiles.D05).fill(0x5a, 0, 64);
  const edit = editedFolder('two-changed', { B02: b02, D05: d05 });
  await setGrow(false);
  await (await page.$('#edited')).uploadFile(...fs.readdirSync(edit).map((name) => path.join(edit, name)));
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
  await (await page.$('#edited')).uploadFile(...fs.readdirSync(onlyB).map((name) => path.join(onlyB, name)));
  const single = await downloadBy('#download-repacked');
  assert.equal(single.name, 'disk2-repacked.d88');
  assert.ok(single.bytes.equals(Buffer.from(entries['disk2-repacked.d88'])));
});

await check('a refusal for a disk not chosen, with another under its file, downloads nothing', async () => {
  await choose(...perDisk.slice(0, 4));
  const edit = editedFolder('disk-not-chosen', { B02: Buffer.concat([setFiles.B02, Buffer.alloc(100000)]) });
  await setGrow(false);
  await (await page.$('#edited')).uploadFile(...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  const before = finished.length;
  await repackBy('#download-repacked');
  const output = await text('#repack-output');
  assert.match(output, /^Refused for the chosen D88 files together:E00\.\.E83: no chosen D88 file holds data disk 4 \(E\)\n/);
  assert.match(output, /disk2\.d88d88repack: image 0, data disk 1 \(B\): B02: no room: /);
  assert.match(output, /disk2\.d88[^]*d88repack: nothing written\n/);
  assert.ok(output.includes('disk1-repacked.d88 not written, because of the refusals on this page.'), output);
  assert.doesNotMatch(output, /wrote /);
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(finished.length, before);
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
  await (await page.$('#edited')).uploadFile(path.join(edit, 'B03'));
  const before = finished.length;
  await repackBy('#download-repacked');
  assert.equal(await text('#repack-output'), 'no file differs from Sample.D88: the output is a copy of it\n' +
    '1 file of FILES read\nNothing changes in Sample.D88: it is not in the download.' +
    'No chosen D88 file changes: there is nothing to download.');
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(finished.length, before);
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
  await (await page.$('#edited')).uploadFile(...fs.readdirSync(edit).map((name) => path.join(edit, name)));
  await repackBy('#download-repacked');
  assert.equal(await text('#repack-output'), 'Repacking failed: no such request: broken repack');
  const repacked = await downloadBy('#download-repacked');
  assert.equal(repacked.name, 'disk2-repacked.d88');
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

console.log(`64-image file: report on screen ${largeMs === null ? '?' : largeMs.toFixed(0)} ms after choosing it`);
await browser.close();
server.close();
fs.rmSync(scratch, { recursive: true, force: true });
process.exit(failures === 0 ? 0 : 1);
