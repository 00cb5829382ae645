// Makes the one-file page, d88tools.html, from the served site's sources:
// index.html with its style sheet and classic scripts inside it, and the
// worker's scripts (the module's WebAssembly, DEFLATE-compressed in base64
// as self.d88InlinedWasm, then the scripts worker.js loads, then worker.js
// without its importScripts) as the text of
// <script type="text/plain" id="d88-worker-source">, from which the page
// starts its worker as a Blob. The lists of what to put in are read from
// index.html and worker.js themselves, so that both pages load the same.
//
// node one-file.mjs WEB_SOURCE_DIR D88_JS D88_WASM FFLATE_JS SHA256_JS OUTPUT
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const [source, module, wasm, fflate, sha256, output] = process.argv.slice(2);
if (!output) throw new Error('usage: node one-file.mjs WEB_SOURCE_DIR D88_JS D88_WASM FFLATE_JS SHA256_JS OUTPUT');
const read = (file) => fs.readFileSync(file, 'utf8');
const libraries = { 'd88.js': module, 'fflate.js': fflate, 'sha256.js': sha256 };
const sourceOf = (name) => read(libraries[name] || path.join(source, name));

// Text inside <script> or <style> ends at the first "</script" or "</style"
// and changes how it is read after a "<!--": none may be in it.
function inline(text, what) {
  for (const bad of ['</script', '</style', '<!--']) {
    if (text.toLowerCase().includes(bad)) throw new Error(`${what} holds "${bad}": it cannot be put inside the page`);
  }
  return text;
}

const workerMain = read(path.join(source, 'worker.js'));
const imports = /importScripts\(([^)]*)\);\n/.exec(workerMain);
if (!imports) throw new Error('worker.js has no importScripts(...) to take the place of');
const workerScripts = [...imports[1].matchAll(/'([^']+)'/g)].map((m) => m[1]);
const wasmText = zlib.deflateRawSync(fs.readFileSync(wasm), { level: 9 }).toString('base64');
const worker = [`self.d88InlinedWasm = '${wasmText}';`, ...workerScripts.map((name) => sourceOf(name)), workerMain.replace(imports[0], '')]
  .map((text) => inline(text, 'a worker script')).join('\n;\n');

let html = read(path.join(source, 'index.html'));
let styles = 0;
html = html.replace(/<link rel="stylesheet" href="([^"]+)">/g, (all, name) => {
  ++styles;
  return `<style>\n${inline(sourceOf(name), name)}</style>`;
});
let first = true;
html = html.replace(/<script src="([^"]+)"><\/script>/g, (all, name) => {
  const script = `<script>\n${inline(sourceOf(name), name)}</script>`;
  if (!first) return script;
  first = false;
  return `<script type="text/plain" id="d88-worker-source">\n${worker}</script>\n${script}`;
});
if (styles !== 1 || first) throw new Error('index.html has no style sheet or no script to put inside the page');
fs.writeFileSync(output, html);
