// What every call of the tools' module needs: the module itself with its
// console captured byte for byte, bytes in and out of its memory, and its
// JSON answers.
'use strict';
{
  const W = self.d88worker = {};

  let records = [];  // console output of the current call: [{stream, bytes}]
  const capture = (stream) => (byte) => {
    if (byte === null || byte === undefined) return;
    const last = records[records.length - 1];
    if (last && last.stream === stream) last.bytes.push(byte);
    else records.push({ stream, bytes: [byte] });
  };

  // The one-file page's worker holds the module's WebAssembly, compressed
  // (web/one-file.mjs); the served site's loads d88.wasm beside it.
  const inlined = self.d88InlinedWasm;
  const wasm = inlined ? { wasmBinary: fflate.inflateSync(Uint8Array.from(atob(inlined), (c) => c.charCodeAt(0))) } : {};
  W.ready = createD88Module({ stdout: capture('out'), stderr: capture('err'), print: () => {}, printErr: () => {},
                              ...wasm });

  // Runs fn with the console captured; the bytes come back per stream, in order.
  W.captured = (fn) => {
    records = [];
    const result = fn();
    const out = records.map((r) => ({ stream: r.stream, bytes: new Uint8Array(r.bytes) }));
    records = [];
    return { result, out };
  };

  // One stream's text: plain ASCII from d88info and d88repack, UTF-8 from
  // d88patch (a patch's title).
  W.utf8 = (chunks, stream) =>
    chunks.filter((c) => c.stream === stream).map((c) => new TextDecoder().decode(c.bytes)).join('');

  // Copies bytes into the module's memory, at an address from malloc.
  W.copyIn = (M, bytes) => {
    // malloc(0) may give no address at all.
    const at = M._malloc(Math.max(bytes.length, 1));
    if (!at) throw new Error(`no memory for ${bytes.length} bytes`);
    M.HEAPU8.set(bytes, at);
    return at;
  };

  // The bytes at the address of the call data(index), size(index) long.
  W.bytesOf = (M, data, size, index) => {
    const at = M.ccall(data, 'number', ['number'], [index]);
    return M.HEAPU8.slice(at, at + M.ccall(size, 'number', ['number'], [index]));
  };

  // The document a d88_page_ call answers with; facts, when given, are what
  // the worker hands it as JSON.
  W.words = (M, call, facts) => JSON.parse(facts === undefined ? M.ccall(call, 'string', [], [])
    : M.ccall(call, 'string', ['string'], [JSON.stringify(facts)]));

  // One download for the changed D88 files ([{name, bytes}]): the file itself
  // for one, a ZIP of them all for several, null for none.
  W.downloadOf = (changed, zipName) => {
    if (changed.length === 1) return changed[0];
    if (changed.length === 0) return null;
    const entries = {};
    for (const c of changed) entries[c.name] = c.bytes;
    return { name: zipName, bytes: fflate.zipSync(entries, { level: 6 }) };
  };

  // Hands the edited files to the module for a repack or a patch made; the
  // names it does not take are its to sort and word (d88_page_handed_names).
  W.handFiles = (M, files) => {
    for (const file of files) {
      const at = W.copyIn(M, file.bytes);
      M.ccall('d88_hand_file', 'number', ['string', 'number', 'number'], [file.name, at, file.bytes.length]);
      M._free(at);
    }
  };
}
