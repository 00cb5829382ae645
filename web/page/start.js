// The page's start, after every other script: its own text kept before
// anything changes the document (a patcher page is made from it), a
// patcher page's patches given, and the worker's module loaded. When the
// module is ready, <body data-ready> is set and d88-ready dispatched, with
// the time since the page began to load in window.d88ReadyMs.
'use strict';
{
  const P = window.d88page;
  const { $ } = P;

  P.ownText = `<!doctype html>\n${document.documentElement.outerHTML}`;

  // A patcher page shows the player's path alone, the patch's texts first;
  // #tools shows the full tools of the same page with the patch chosen.
  const embedded = P.embeddedPatches();
  if (embedded.length > 0) {
    const showPath = () => {
      const patcher = location.hash !== '#tools';
      document.body.classList.toggle('patcher', patcher);
      document.querySelector('.tools-link').hidden = !patcher;
    };
    document.querySelector('.paths').before($('translation'));
    $('apply-hint').textContent = 'This page holds the patch: choose your D88 files, then Download patched set.';
    window.addEventListener('hashchange', showPath);
    showPath();
  }

  P.ask({ type: 'ready' }).then((answer) => {
    if (answer.error) {
      P.setStatus(`The page's module could not be loaded (${answer.error}).`);
      return;
    }
    window.d88ReadyMs = performance.now();
    document.body.dataset.ready = 'yes';
    document.dispatchEvent(new CustomEvent('d88-ready'));
  });
  if (embedded.length > 0) P.givePatches(embedded.map((p) => ({ label: p.name, bytes: p.bytes })));
}
