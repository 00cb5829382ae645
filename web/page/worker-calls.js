// The page's calls of its worker (worker.js), and a new worker in place of
// one that failed.
'use strict';
{
  const P = window.d88page;
  const S = P.state;

  let worker = null;
  let nextId = 0;
  const waiting = new Map();
  let restarting = null;  // while a new worker takes the chosen files again

  // The one-file page holds its worker's scripts as text: the worker starts
  // from a Blob of them, which works opened from disk too. The served site
  // starts worker.js, which loads the scripts beside it.
  const inlined = document.getElementById('d88-worker-source');
  const workerUrl = inlined ? URL.createObjectURL(new Blob([inlined.textContent], { type: 'text/javascript' }))
    : 'worker.js';
  P.oneFile = Boolean(inlined);

  function startWorker() {
    worker = new Worker(workerUrl);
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
  P.readAll = async (files) => {
    const read = [];
    for (const file of files) {
      try {
        read.push({ name: file.name, bytes: new Uint8Array(await file.arrayBuffer()) });
      } catch (error) {
        throw new Error(`${file.name} cannot be read: ${error.message}`);
      }
    }
    return read;
  };

  // A failed module cannot be trusted with the next call: a new worker takes
  // its place and is given the chosen D88 files again, so that the report on
  // screen and its buttons keep working. If they cannot be given again, the
  // page is cleared and says so.
  function restart(reason) {
    worker.terminate();
    for (const resolve of waiting.values()) resolve({ error: reason });
    waiting.clear();
    startWorker();
    if (!S.chosen) return;
    const mine = S.generation;
    const files = S.chosen.files;
    restarting = (async () => {
      let answer;
      try {
        const read = await P.readAll(files);
        answer = await post({ type: 'open', files: read }, read.map((f) => f.bytes.buffer));
      } catch (error) {
        answer = { error: error.message };
      }
      if (mine !== S.generation || (!answer.error && !answer.sameName)) return;
      worker.terminate();
      startWorker();
      P.resetPage();
      P.setStatus(`The page's worker stopped (${reason}) and could not take the chosen files again ` +
                  `(${answer.error || 'two of them now have one name'}). Choose them again.`);
    })();
    restarting.then(() => { restarting = null; });
  }

  P.ask = async (message, transfer = []) => {
    if (worker.failed && !restarting) restart(worker.failed);
    while (restarting) await restarting;
    const from = worker;
    const answer = await post(message, transfer);
    if (answer.error && from === worker) restart(answer.error);
    return answer;
  };

  startWorker();
}
