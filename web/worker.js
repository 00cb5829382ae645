// The page's worker: runs the tools' WebAssembly module, so that large D88
// files never freeze the page. The chosen D88 files' bytes are copied into
// the module's memory once; every call works on them. Only d88extract's
// output files are in Emscripten's in-memory file system, where the ZIP is
// made from them. Each message gets one answer with the same id. sha256.js
// (js-sha256) is the module's SHA-256, as a global it calls synchronously.
// The files in worker/ share the object d88worker.
importScripts('sha256.js', 'd88.js', 'fflate.js', 'worker/module.js', 'worker/extraction.js', 'worker/repack.js',
              'worker/patch.js');

onmessage = async (event) => {
  const W = self.d88worker;
  const { id, type } = event.data;
  try {
    const M = await W.ready;
    let answer;
    if (type === 'open') answer = W.open(M, event.data.files);
    else if (type === 'zip') answer = { bytes: W.zip(M) };
    else if (type === 'file') answer = { bytes: W.oneFile(M, event.data.file, event.data.image, event.data.name) };
    else if (type === 'repack') answer = W.repack(M, event.data.files, event.data.grow);
    else if (type === 'apply patch') answer = W.applyPatch(M, event.data.patches, event.data.label);
    else if (type === 'make patch') answer = W.makePatch(M, event.data.files, event.data.texts, event.data.grow);
    else throw new Error(`no such request: ${type}`);
    postMessage({ id, ...answer });
  } catch (error) {
    postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
