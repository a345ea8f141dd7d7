// Runs in every page: finds the word the reader double-clicks, selects or
// points at (with a modifier key held), reads the rest of its sentence
// and the sentence before it from the page's text, has the background
// look it up on vokadic-server and shows the answer in a bubble beside the
// word. Nothing is read or sent until the reader asks for a word; then
// only that sentence goes out.
(function () {
  "use strict";

  const extensionApi = globalThis.browser ?? globalThis.chrome;
  const { sentenceAt, sentenceFrom, beforeAt } = globalThis.vokadicSentence;
  const { makeGb2312Set, fitForEngine } = globalThis.vokadicGb2312;
  const { replyView } = globalThis.vokadicReplyView;
  const { readSettings } = globalThis.vokadicSettings;
  const bubble = globalThis.vokadicBubble;

  const LOOKUP_MESSAGE = "vokadic-lookup";
  const POINT_PAUSE_MS = 120;     // the pointer rests this long on a word
  const EDGE_PX = 1;              // a point this close to a character's box is on it
  const SKIPPED = new Set(["script", "style", "noscript", "template", "textarea", "input", "select",
                           "option", "rt", "rp", "svg", "math"]);
  const INLINE_DISPLAYS = new Set(["inline", "contents", "inline-block", "ruby", "ruby-base"]);

  let settings = readSettings({});
  let gb2312 = null;
  let asked = 0;          // numbers lookups, so a late answer cannot replace a newer one
  let pointTimer = 0;
  let pointer = null;     // the pointer's last position
  let lastPointText = "";  // the last word pointed at, in its sentence and with what stands before it

  extensionApi.storage.local.get(["server", "trigger", "modifier"]).then((stored) => {
    settings = readSettings(stored);
  });
  extensionApi.storage.onChanged.addListener((changes, area) => {
    if (area !== "local") return;
    const next = { ...settings };
    for (const [key, change] of Object.entries(changes)) next[key] = change.newValue;
    settings = readSettings(next);
  });

  function classify(element) {
    const name = element.localName;
    if (SKIPPED.has(name)) return "skip";
    if (name === "br") return "break";
    if (bubble.contains(element)) return "skip";
    const display = getComputedStyle(element).display;
    if (display === "none") return "skip";
    return INLINE_DISPLAYS.has(display) ? "inline" : "block";
  }

  function editable(node) {
    const element = node && (node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement);
    return Boolean(element && (element.isContentEditable || element.closest("input, textarea, select")));
  }

  // A text node and offset for a range boundary that may fall between nodes.
  function textPosition(node, offset) {
    if (node.nodeType === Node.TEXT_NODE) return { node, offset };
    let at = node.childNodes[offset] || null;
    while (at && at.nodeType !== Node.TEXT_NODE) at = at.firstChild || at.nextSibling;
    return at ? { node: at, offset: 0 } : null;
  }

  function caretAt(x, y) {
    if (document.caretPositionFromPoint) {
      const caret = document.caretPositionFromPoint(x, y);
      return caret && caret.offsetNode ? { node: caret.offsetNode, offset: caret.offset } : null;
    }
    const range = document.caretRangeFromPoint && document.caretRangeFromPoint(x, y);
    return range ? { node: range.startContainer, offset: range.startOffset } : null;
  }

  // The GB2312 set, made when a sentence first holds more than ASCII.
  const encodable = {
    has(character) {
      if (!gb2312) gb2312 = makeGb2312Set((bytes) => new TextDecoder("gbk").decode(bytes));
      return gb2312.has(character);
    },
  };

  // Looks `text` up: a word in its sentence, with `before`, the text of
  // the sentence before it (a phrase may begin there), or with `whole` a
  // selection of several words as one phrase.
  function lookUp(text, whole, rect, before = "") {
    if (!text) return;
    const fitted = whole ? { text } : fitForEngine(text, encodable);
    const sent = whole ? "" : before;
    const number = ++asked;
    // Promises, not callbacks: Firefox's browser.* takes no callback.
    const failed = (why) => ({ kind: "error", request: fitted.text, message: `The extension could not ask: ${why}` });
    const message = { kind: LOOKUP_MESSAGE, text: fitted.text, whole, before: sent };
    extensionApi.runtime.sendMessage(message).then((answer) => {
      if (number !== asked) return;
      const view = answer ? replyView(answer.status, answer.body, answer.server) : failed("no answer");
      bubble.show({ ...view, before: sent }, rect);
    }, (error) => {
      if (number === asked) bubble.show({ ...failed(error.message), before: sent }, rect);
    });
  }

  // The word at a text position in its sentence, with the text before it.
  function lookUpAt(node, offset, rect) {
    lookUp(sentenceAt(node, offset, classify), false, rect, beforeAt(node, offset, classify));
  }

  // The box of the character at a caret, for placing the bubble.
  function characterBox(caret) {
    const range = document.createRange();
    const end = Math.min(caret.offset + 1, caret.node.data.length);
    range.setStart(caret.node, Math.max(0, end - 1));
    range.setEnd(caret.node, end);
    return range.getBoundingClientRect();
  }

  function usable(node) {
    return node && !editable(node) && !bubble.contains(node);
  }

  // The word at the selection's start in its sentence; several words
  // selected are looked up as one phrase. `event`, a double-click, names
  // the point when the selection does not hold it: a double-click on a
  // link selects nothing, since a link is dragged rather than selected.
  function lookUpSelection(event) {
    const selection = window.getSelection();
    const range = selection && selection.rangeCount ? selection.getRangeAt(0) : null;
    const caret = event ? caretAt(event.clientX, event.clientY) : null;
    const selected = range && !selection.isCollapsed &&
                     (!caret || range.isPointInRange(caret.node, caret.offset));
    if (!selected) {
      if (caret && caret.node.nodeType === Node.TEXT_NODE && usable(caret.node)) {
        lookUpAt(caret.node, caret.offset, characterBox(caret));
      }
      return;
    }
    if (!usable(range.startContainer)) return;
    const rect = range.getBoundingClientRect();
    const chosen = selection.toString().replace(/\s+/g, " ").trim();
    if (chosen.includes(" ")) {
      lookUp(chosen, true, rect);
      return;
    }
    const start = textPosition(range.startContainer, range.startOffset);
    if (start) lookUpAt(start.node, start.offset, rect);
    else lookUp(sentenceFrom(chosen, 0), false, rect);
  }

  function lookUpPoint() {
    if (!pointer) return;
    const caret = caretAt(pointer.x, pointer.y);
    if (!caret || caret.node.nodeType !== Node.TEXT_NODE || !usable(caret.node)) return;
    // The caret lands on the nearest character even past a line's end:
    // only a point inside the character's own box counts.
    const rect = characterBox(caret);
    const inside = (at, low, high) => at >= low - EDGE_PX && at <= high + EDGE_PX;
    if (!inside(pointer.x, rect.left, rect.right) || !inside(pointer.y, rect.top, rect.bottom)) return;
    const text = sentenceAt(caret.node, caret.offset, classify);
    const before = beforeAt(caret.node, caret.offset, classify);
    const pointed = `${before}\n${text}`;
    if (!text || pointed === lastPointText) return;
    lastPointText = pointed;
    lookUp(text, false, rect, before);
  }

  function modifierHeld(event) {
    return event.getModifierState && event.getModifierState(settings.modifier);
  }

  document.addEventListener("dblclick", (event) => {
    if (settings.trigger === "dblclick" && !bubble.contains(event.target)) lookUpSelection(event);
  }, true);

  document.addEventListener("mouseup", (event) => {
    if (settings.trigger !== "select" || event.button !== 0 || bubble.contains(event.target)) return;
    // The selection is final once the event has run its course.
    setTimeout(lookUpSelection, 0);
  }, true);

  document.addEventListener("mousemove", (event) => {
    if (settings.trigger !== "point") return;
    pointer = { x: event.clientX, y: event.clientY };
    clearTimeout(pointTimer);
    if (!modifierHeld(event)) {
      lastPointText = "";
      return;
    }
    pointTimer = setTimeout(lookUpPoint, POINT_PAUSE_MS);
  }, true);

  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape") {
      bubble.hide();
      return;
    }
    if (settings.trigger === "point" && event.key === settings.modifier && pointer) {
      lastPointText = "";
      lookUpPoint();
    }
  }, true);

  document.addEventListener("mousedown", (event) => {
    if (!bubble.contains(event.target)) {
      ++asked;  // an answer still under way is not shown
      bubble.hide();
    }
  }, true);
})();
