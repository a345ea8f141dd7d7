// The word under the pointer and the rest of its sentence, and the text
// of the sentence before it, read from a page's text: the text nodes of one inline run (across <b>, <a>, <span>,
// never across a block element or a line break), spaces collapsed as the
// page shows them, from the word's first letter to the sentence's end.
// Plain functions of the nodes they are given: the DOM is read only
// through parentNode, firstChild, lastChild, nextSibling, previousSibling,
// nodeType and data, and how an element is laid out comes from
// `classify(element)`, which answers "inline", "block", "break" (a line
// break: <br>) or "skip" (not shown: scripts, display: none).
(function (root) {
  "use strict";

  const TEXT_NODE = 3;
  const ELEMENT_NODE = 1;
  // How much text is gathered on either side of the word, at most: the
  // engine takes 255 bytes, and a long paragraph need not be read whole.
  const MAX_BEFORE = 256;
  const MAX_AFTER = 2048;
  // How much of the sentence before the word is sent with it, at most: a
  // phrase may begin a few words back (of course, as well as), and the
  // words just before tell a verb from a noun; more is never read.
  const MAX_SENT_BEFORE = 200;

  const LETTER = /[\p{L}\p{M}\p{N}]/u;
  const HAN = /\p{Script=Han}/u;
  // Marks inside a word when a letter stands on both sides: don't, well-known.
  const INNER = new Set(["'", "\u2019", "-", "\u2010"]);
  const SPACE = /[\s\u00a0\u200b]/u;
  const ENDS = new Set([".", "!", "?", ";", "\u2026", "\u3002", "\uff01", "\uff1f", "\uff1b", "\uff0e"]);
  // What may follow a sentence's end mark and still belong to it.
  const CLOSERS = new Set(['"', "'", "\u201d", "\u2019", ")", "]", "\u00bb", "\u300d", "\u300f", "\uff09"]);
  // A full stop after these is not a sentence's end.
  const ABBREVIATIONS = new Set(["mr", "mrs", "ms", "dr", "prof", "st", "jr", "sr", "vs", "no", "fig", "cf"]);

  function isLetter(character) {
    return character !== undefined && LETTER.test(character);
  }

  function isWordCharacter(text, at) {
    const character = text[at];
    if (isLetter(character)) return !HAN.test(character);
    return INNER.has(character) && isLetter(text[at - 1]) && isLetter(text[at + 1]) &&
           !HAN.test(text[at - 1]);
  }

  // Where the word at `at` begins, or -1 when no word is there. A Latin
  // word begins at its first letter; Chinese, which has no spaces, at the
  // character itself, since the engine reads the longest word from there.
  // A point just after a word's last letter (where a caret lands) counts.
  function wordStart(text, at) {
    if (!isLetter(text[at])) {
      if (at > 0 && isLetter(text[at - 1]) && !HAN.test(text[at - 1])) at -= 1;
      else return -1;
    }
    if (HAN.test(text[at])) return at;
    while (at > 0 && isWordCharacter(text, at - 1)) at -= 1;
    return at;
  }

  function endsSentence(text, at) {
    const mark = text[at];
    if (!ENDS.has(mark)) return false;
    if (mark !== ".") return true;
    const next = text[at + 1];
    // 3.5, e.g., example.com: a stop with a letter or digit right after it.
    if (next !== undefined && !SPACE.test(next) && !CLOSERS.has(next) && !ENDS.has(next)) return false;
    let begin = at;
    while (begin > 0 && isLetter(text[begin - 1])) begin -= 1;
    // e.g., i.e., U.S.: one letter after another stop.
    if (at - begin === 1 && text[begin - 1] === ".") return false;
    return !ABBREVIATIONS.has(text.slice(begin, at).toLowerCase());
  }

  // The index just past the end of the sentence that `from` stands in: its
  // end marks (?!, ...) and closing quotes or brackets included.
  function sentenceEnd(text, from) {
    for (let at = from; at < text.length; ++at) {
      if (!endsSentence(text, at)) continue;
      let end = at + 1;
      while (end < text.length && (ENDS.has(text[end]) || CLOSERS.has(text[end]))) end += 1;
      return end;
    }
    return text.length;
  }

  // Where the sentence that ends at `end` in `text` begins: after the last
  // sentence end before it, with that end's marks and closing quotes.
  function sentenceStart(text, end) {
    for (let at = end - 1; at >= 0; --at) {
      if (!endsSentence(text, at)) continue;
      let start = at + 1;
      while (start < end && (ENDS.has(text[start]) || CLOSERS.has(text[start]))) start += 1;
      return start;
    }
    return 0;
  }

  // Runs of white space as one space, as a page shows them; `at`, an index
  // into `text`, is moved with its character.
  function collapseSpaces(text, at) {
    let out = "";
    let moved = 0;
    for (let i = 0; i < text.length; ++i) {
      if (i === at) moved = out.length;
      if (SPACE.test(text[i])) {
        if (out.length > 0 && out[out.length - 1] !== " ") out += " ";
      } else {
        out += text[i];
      }
    }
    if (at >= text.length) moved = out.length;
    return { text: out, at: Math.min(moved, out.length) };
  }

  // The word at `at` in `text` and the rest of its sentence, spaces
  // collapsed; "" when no word is there.
  function sentenceFrom(text, at) {
    const collapsed = collapseSpaces(text, at);
    const start = wordStart(collapsed.text, collapsed.at);
    if (start < 0) return "";
    return collapsed.text.slice(start, sentenceEnd(collapsed.text, start)).trim();
  }

  // The text before the word at `at` in `text`, back to its sentence's
  // start, spaces collapsed: at most MAX_SENT_BEFORE characters, cut after
  // a space. `whole` says that `text` begins where its run does (a block's
  // edge, a line break); otherwise its first word may be a part, and goes.
  function beforeFrom(text, at, whole = true) {
    const collapsed = collapseSpaces(text, at);
    const start = wordStart(collapsed.text, collapsed.at);
    if (start < 0) return "";
    const before = collapsed.text.slice(0, start);
    let from = sentenceStart(before, before.length);
    let cut = from === 0 && !whole;
    if (before.length - from > MAX_SENT_BEFORE) {
      from = before.length - MAX_SENT_BEFORE;
      cut = true;
    }
    let part = before.slice(from);
    if (cut && from > 0 && before[from - 1] === " ") cut = false;
    if (cut) {
      const space = part.indexOf(" ");
      part = space < 0 ? "" : part.slice(space + 1);
    }
    return part.trim();
  }

  function isBoundary(node, classify) {
    if (node.nodeType !== ELEMENT_NODE) return false;
    const kind = classify(node);
    return kind === "block" || kind === "break";
  }

  // The text node next to `node` in the same inline run, going forwards
  // (`ahead`) or backwards; null at a block's edge or a line break.
  function neighbour(node, classify, ahead) {
    const sibling = ahead ? "nextSibling" : "previousSibling";
    const child = ahead ? "firstChild" : "lastChild";
    let at = node;
    for (;;) {
      while (!at[sibling]) {
        at = at.parentNode;
        if (!at || isBoundary(at, classify)) return null;
      }
      at = at[sibling];
      // Into the element, down to its first (or last) text node.
      for (;;) {
        if (at.nodeType === TEXT_NODE) return at;
        if (at.nodeType !== ELEMENT_NODE) break;
        const kind = classify(at);
        if (kind === "block" || kind === "break") return null;
        if (kind === "skip" || !at[child]) break;
        at = at[child];
      }
    }
  }

  // The text of the inline run around `offset` in text node `node`, as far
  // as a sentence needs it, with the offset's place in it.
  function inlineText(node, offset, classify) {
    let before = node.data.slice(0, offset);
    let after = node.data.slice(offset);
    // Backwards only to the word's beginning: the first space found ends it.
    for (let at = node; !SPACE.test(before) && before.length < MAX_BEFORE;) {
      at = neighbour(at, classify, false);
      if (!at) break;
      before = at.data + before;
    }
    for (let at = node; after.length < MAX_AFTER && sentenceEnd(after, 0) === after.length;) {
      at = neighbour(at, classify, true);
      if (!at) break;
      after += at.data;
    }
    before = before.slice(-MAX_BEFORE);
    return { text: before + after.slice(0, MAX_AFTER), at: before.length };
  }

  // The word at `offset` in text node `node` and the rest of its sentence.
  function sentenceAt(node, offset, classify) {
    const { text, at } = inlineText(node, offset, classify);
    return sentenceFrom(text, at);
  }

  // The text before the word at `offset` in text node `node`, back to its
  // sentence's start within its inline run (beforeFrom). Only MAX_BEFORE
  // characters before the point are read.
  function beforeAt(node, offset, classify) {
    let before = node.data.slice(0, offset);
    let whole = false;
    for (let at = node; before.length < MAX_BEFORE;) {
      at = neighbour(at, classify, false);
      if (!at) {
        whole = true;
        break;
      }
      before = at.data + before;
    }
    if (before.length > MAX_BEFORE) {
      before = before.slice(-MAX_BEFORE);
      whole = false;
    }
    // The point's own character, for where the word begins.
    return beforeFrom(before + node.data.slice(offset, offset + 1), before.length, whole);
  }

  const api = { wordStart, sentenceEnd, sentenceStart, collapseSpaces, sentenceFrom, beforeFrom, neighbour,
                inlineText, sentenceAt, beforeAt, MAX_SENT_BEFORE };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.vokadicSentence = api;
})(globalThis);
