// Enough of the DOM for extension/sentence.js, which reads nodes only
// through their links and text: elements made by h("p", "text", h("b",
// "word")), laid out by tag as a browser's default style sheet would.
"use strict";

const TEXT_NODE = 3;
const ELEMENT_NODE = 1;
const COMMENT_NODE = 8;
const BLOCKS = new Set(["body", "div", "p", "li", "ul", "td", "tr", "table", "h1", "section", "blockquote"]);
const SKIPPED = new Set(["script", "style", "template"]);

function text(data) {
  return { nodeType: TEXT_NODE, data, parentNode: null, previousSibling: null, nextSibling: null };
}

function comment(data) {
  return { nodeType: COMMENT_NODE, data, parentNode: null, previousSibling: null, nextSibling: null,
           firstChild: null, lastChild: null };
}

// An element; `attributes` (optional, first) may set hidden: true.
function h(tag, ...children) {
  const attributes = children.length && children[0] && !children[0].nodeType && typeof children[0] === "object"
    ? children.shift() : {};
  const element = { nodeType: ELEMENT_NODE, localName: tag, hidden: Boolean(attributes.hidden),
                    parentNode: null, previousSibling: null, nextSibling: null, childNodes: [] };
  for (const child of children) {
    const node = typeof child === "string" ? text(child) : child;
    node.parentNode = element;
    const last = element.childNodes[element.childNodes.length - 1];
    if (last) {
      last.nextSibling = node;
      node.previousSibling = last;
    }
    element.childNodes.push(node);
  }
  element.firstChild = element.childNodes[0] || null;
  element.lastChild = element.childNodes[element.childNodes.length - 1] || null;
  return element;
}

function classify(element) {
  if (element.localName === "br") return "break";
  if (SKIPPED.has(element.localName) || element.hidden) return "skip";
  return BLOCKS.has(element.localName) ? "block" : "inline";
}

// The text node holding the first `word` under `root`, and where in it.
function find(root, word) {
  const stack = [root];
  while (stack.length) {
    const node = stack.shift();
    if (node.nodeType === TEXT_NODE) {
      const at = node.data.indexOf(word);
      if (at >= 0) return { node, offset: at };
    } else if (node.childNodes) {
      stack.unshift(...node.childNodes);
    }
  }
  throw new Error(`no "${word}" in the tree`);
}

module.exports = { h, text, comment, classify, find };
