// The patcher page: the one-file page with patches inside it, which a
// translator publishes so that a player only chooses the D88 files. It is
// made from the one-file page's own text, kept from load (start.js), for
// it cannot fetch itself when opened from disk; the served site fetches
// d88tools.html beside it.
'use strict';
{
  const P = window.d88page;
  const { $ } = P;

  function base64Of(bytes) {
    let text = '';
    for (let at = 0; at < bytes.length; at += 0x8000) text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
    return btoa(text);
  }

  // The patches a page holds ([{name, bytes}]), none for the plain page.
  P.embeddedPatches = () => JSON.parse($('d88-patches').textContent).map((p) => ({
    name: p.name, bytes: Uint8Array.from(atob(p.base64), (c) => c.charCodeAt(0)) }));

  // The one-file page's text with patches ([{name, bytes}]) inside it, in
  // place of any it held. In the JSON a "<" is written \u003c, so that no
  // name can end the script element that holds it.
  async function patcherText(patches) {
    let template = P.ownText;
    if (!P.oneFile) {
      const response = await fetch('d88tools.html');
      if (!response.ok) throw new Error(`d88tools.html: HTTP ${response.status}`);
      template = await response.text();
    }
    const page = new DOMParser().parseFromString(template, 'text/html');
    page.getElementById('d88-patches').textContent = JSON.stringify(
      patches.map((p) => ({ name: p.name, base64: base64Of(p.bytes) }))).replace(/</g, '\\u003c');
    return `<!doctype html>\n${page.documentElement.outerHTML}\n`;
  }

  // Downloads the patcher page as name; a failure is said in outputId.
  P.downloadPatcherPage = async (patches, name, outputId) => {
    const output = $(outputId);
    try {
      P.download(new TextEncoder().encode(await patcherText(patches)), name, 'text/html');
      output.replaceChildren();
    } catch (error) {
      output.replaceChildren(P.element('p', { textContent: `Making the patcher page failed: ${error.message}` }));
    }
  };
}
