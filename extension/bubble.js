// The bubble beside the word: one element at the end of the page, its
// content in a shadow root so that the page's styles and ours stay apart.
(function (root) {
  "use strict";

  const GAP_PX = 6;          // between the word and the bubble
  const MARGIN_PX = 8;       // kept from the window's edges
  const Z_TOP = "2147483647";
  const STYLE = `
    :host { all: initial; }
    .bubble { box-sizing: border-box; max-width: 26em; min-width: 12em; padding: 0.6em 0.8em;
      font: 14px/1.45 system-ui, sans-serif; color: #1d1d1f; background: #fffef8;
      border: 1px solid #c9c2a8; border-radius: 6px; box-shadow: 0 4px 14px rgba(0,0,0,.18); }
    .head { display: flex; align-items: baseline; gap: 0.5em; flex-wrap: wrap; }
    .headword { font-weight: 600; font-size: 1.1em; }
    .label, .phonetic, .note, .more { color: #6b6557; font-size: 0.9em; }
    ul { margin: 0.3em 0 0; padding: 0; list-style: none; }
    .senses li { margin: 0.1em 0; }
    .related { border-top: 1px solid #e6e0cc; margin-top: 0.4em; padding-top: 0.3em; }
    .related li { margin: 0.1em 0; }
    .gloss { color: #4a4536; margin-left: 0.4em; }
    a { color: #1a5fb4; text-decoration: none; }
    a:hover { text-decoration: underline; }
    .full { display: inline-block; margin-top: 0.4em; font-size: 0.9em; }
    .error { color: #a51d2d; }
    @media (prefers-color-scheme: dark) {
      .bubble { color: #eeeae0; background: #2b2a26; border-color: #5d5849; }
      .label, .phonetic, .note, .more { color: #b5ae9a; }
      .gloss { color: #d3ccb8; }
      a { color: #8ab4f8; }
      .related { border-color: #4a463b; }
    }`;

  let host = null;
  let shadow = null;
  let shown = 0;   // answers shown so far: the host's data-seq

  function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) node.className = className;
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function link(text, href, className) {
    const anchor = element("a", className, text);
    anchor.href = href;
    anchor.target = "_blank";
    anchor.rel = "noopener noreferrer";
    return anchor;
  }

  function entryContent(view, box) {
    const head = element("div", "head");
    head.append(element("span", "headword", view.headword));
    if (view.phonetic) head.append(element("span", "phonetic", `/${view.phonetic}/`));
    head.append(element("span", "label", view.phrase ? "phrase 词组" : "word 单词"));
    box.append(head);
    if (view.note) box.append(element("div", "note", view.note));
    const senses = element("ul", "senses");
    for (const line of view.senses) senses.append(element("li", "", line));
    box.append(senses);
    if (view.related.length) {
      const related = element("ul", "related");
      for (const item of view.related) {
        const line = element("li");
        line.append(link(item.phrase, item.link, "phrase"), element("span", "gloss", item.gloss));
        related.append(line);
      }
      if (view.moreRelated > 0) related.append(element("li", "more", `and ${view.moreRelated} more phrases`));
      box.append(related);
    }
    box.append(link("Full entry ↗", view.link, "full"));
  }

  function missContent(view, box) {
    box.append(element("div", "miss", `No entry for “${view.request}”.`));
    if (view.note) box.append(element("div", "note", view.note));
    if (view.suggestions.length) {
      const near = element("div", "suggestions", "Nearest: ");
      view.suggestions.forEach((item, index) => {
        if (index) near.append(", ");
        near.append(link(item.word, item.link));
      });
      box.append(near);
    }
  }

  // Places the bubble below `rect` (the word's box in the window), or
  // above it when there is no room below, inside the window's width.
  function place(rect) {
    const width = host.offsetWidth;
    const height = host.offsetHeight;
    let top = rect.bottom + GAP_PX;
    if (top + height > window.innerHeight - MARGIN_PX && rect.top - GAP_PX - height >= MARGIN_PX) {
      top = rect.top - GAP_PX - height;
    }
    const left = Math.max(MARGIN_PX, Math.min(rect.left, window.innerWidth - width - MARGIN_PX));
    host.style.left = `${left + window.scrollX}px`;
    host.style.top = `${top + window.scrollY}px`;
  }

  // Shows `view` (reply_view.js) beside `rect`; the box keeps what was
  // sent (`request`, and `before`, the text before the word) in its data.
  function show(view, rect) {
    if (!host || !host.isConnected) {
      host = document.createElement("vokadic-bubble");
      shadow = host.attachShadow({ mode: "open" });
      document.documentElement.append(host);
    }
    Object.assign(host.style, { position: "absolute", zIndex: Z_TOP, left: "0px", top: "0px", display: "block" });
    const box = element("div", "bubble");
    box.setAttribute("role", "dialog");
    box.dataset.request = view.request;
    box.dataset.before = view.before || "";
    if (view.kind === "entry") entryContent(view, box);
    else if (view.kind === "miss") missContent(view, box);
    else box.append(element("div", "error", view.message));
    const style = element("style", "", STYLE);
    shadow.replaceChildren(style, box);
    place(rect);
    host.dataset.seq = String(++shown);
    host.dataset.state = view.kind;
  }

  function hide() {
    if (host) {
      host.style.display = "none";
      host.dataset.state = "hidden";
    }
  }

  function contains(node) {
    return Boolean(host && node && (node === host || host.contains(node)));
  }

  root.vokadicBubble = { show, hide, contains };
})(globalThis);
