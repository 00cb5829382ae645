// The page: hands the chosen files to the worker, which runs the tools' own
// code, and shows what the module words. Nothing is sent anywhere. The
// files in page/ share the object d88page; index.html loads this one first.
'use strict';
{
  const P = window.d88page = {};

  P.$ = (id) => document.getElementById(id);

  // What the page holds between actions. A new choice of D88 files makes
  // every earlier answer stale: its generation tells.
  P.state = {
    generation: 0,
    chosen: null,           // {files: [File], report}: the module's report (web/PageReport.h)
    edited: [],             // [{name, file}]
    patchGiven: null,       // {label, file: File}, {label, files: [{path, file}]} or {label, parts: [either]}
    patchedDownload: null,  // {name, bytes} of the patches applied to the chosen files
  };

  P.element = (tag, properties = {}, children = []) => {
    const node = document.createElement(tag);
    Object.assign(node, properties);
    for (const child of children) node.append(child);
    return node;
  };

  P.download = (bytes, name, type = 'application/octet-stream') => {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = P.element('a', { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  };

  P.setStatus = (text) => { P.$('status').textContent = text; };

  P.consoleText = (out, err) => P.element('pre', { className: 'console' }, [
    P.element('span', { className: 'stdout', textContent: out }),
    P.element('span', { className: 'stderr', textContent: err })]);

  // Strings as paragraphs, elements as they are.
  P.paragraphs = (parts) => parts.map((p) => (typeof p === 'string' ? P.element('p', { textContent: p }) : p));

  // The module's notes on handed names: a paragraph and its list each.
  P.notes = (notes) => notes.flatMap((note) => [P.element('p', { textContent: note.text }),
    P.element('ul', { className: 'ignored' }, note.items.map((item) => P.element('li', { textContent: item })))]);

  // Each action of the page (a choice, a download, a repack, a patch) says
  // when it is handled: what it shows is on the page, and a download it
  // starts has been started. The count on <body data-actions-done> and
  // the event d88-action-done tell.
  let actionsDone = 0;
  P.actionDone = (action) => {
    document.body.dataset.actionsDone = String(++actionsDone);
    document.dispatchEvent(new CustomEvent('d88-action-done', { detail: action }));
  };
}
