"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { sentenceAt, sentenceFrom, inlineText, collapseSpaces, beforeAt, beforeFrom, MAX_SENT_BEFORE } =
  require(path.join(__dirname, "../../extension/sentence.js"));
const { h, comment, classify, find } = require("./fake_dom.js");

test("the word and the rest of its sentence, across inline elements only", () => {
  // [tree, the text the click lands in, characters into it, sentence]
  const cases = [
    [h("p", h("b", "Take"), " off your coat, please. Then sit."), "Take", 0, "Take off your coat, please."],
    [h("p", "we ran out of time."), "out", 1, "out of time."],
    [h("p", h("a", h("span", h("b", "look"))), " ", h("i", h("u", "after")), " it! Then"), "look", 2, "look after it!"],
    [h("p", "They ", h("em", "put"), " ", h("strong", "off"), " the meeting; it rained."), "put", 0, "put off the meeting;"],
    // A word split over two elements is read whole.
    [h("p", "it is un", h("b", "done"), " now. Yes"), "done", 1, "undone now."],
    [h("p", h("b", "give up"), ". Then"), "give", 0, "give up."],
    [h("p", "\"", h("i", "go"), " on.\" He said."), "go", 0, "go on.\""],
    // Spaces as the page shows them: runs of them, line ends, tabs.
    [h("p", "take\n    ", h("b", "off"), "\n\tyour\u00a0 coat."), "take", 0, "take off your coat."],
    // Not across a block element, before or after, nor a line break.
    [h("div", h("p", "take"), h("p", "off your coat.")), "take", 0, "take"],
    [h("div", "look", h("p", "x"), "after it."), "after", 0, "after it."],
    [h("li", h("span", "Give"), h("div", "up"), " now"), "Give", 0, "Give"],
    [h("p", "go", h("br"), "on with it."), "go", 0, "go"],
    // Text that is not shown is not read; comments neither.
    [h("p", "go ", h("script", "var away = 1;"), "on now."), "go", 0, "go on now."],
    [h("p", h("b", "go"), h("span", { hidden: true }, " away"), " on now."), "go", 0, "go on now."],
    [h("p", "go", comment(" away "), " on now."), "go", 0, "go on now."],
    // Chinese: from the character on.
    [h("p", "我们", h("b", "中国"), "人民。很好。"), "中国", 0, "中国人民。"],
    // No word where the click lands.
    [h("p", "a   , b"), " ", 1, ""],
  ];
  for (const [tree, word, into, expected] of cases) {
    const { node, offset } = find(tree, word);
    assert.equal(sentenceAt(node, offset + into, classify), expected, `at "${word}"+${into}`);
  }
});

test("where a sentence ends", () => {
  // [text, index of the click, sentence]
  const cases = [
    ["look after Mr. Smith now. Ok", 0, "look after Mr. Smith now."],
    ["it costs 3.5 dollars. Yes", 3, "costs 3.5 dollars."],
    ["see example.com today. Ok", 0, "see example.com today."],
    ["say e.g. this. Ok", 0, "say e.g. this."],
    ["Give up?! Never", 1, "Give up?!"],
    ["wait… then go", 0, "wait…"],
    ["run (away). Now", 0, "run (away)."],
    ["take care of it; then rest", 0, "take care of it;"],
    ["don't go. Stay", 2, "don't go."],
    ["children’s room. Ok", 5, "children’s room."],
    ["well-known facts. Ok", 6, "well-known facts."],
    ["中国人民很好！是的", 2, "人民很好！"],
    ["no end at all", 3, "end at all"],
    // A caret just after a word's last letter reads that word.
    ["take off now", 4, "take off now"],
    ["take - off", 5, ""],
  ];
  for (const [textValue, at, expected] of cases) {
    assert.equal(sentenceFrom(textValue, at), expected, `${JSON.stringify(textValue)} at ${at}`);
  }
});

test("spaces collapse with the click's place kept on its character", () => {
  assert.deepEqual(collapseSpaces("  a \n\t b  c ", 7), { text: "a b c ", at: 2 });
  assert.deepEqual(collapseSpaces("ab", 2), { text: "ab", at: 2 });
});

test("a long paragraph is read only as far as the engine could take", () => {
  const words = Array.from({ length: 4000 }, (_, i) => `word${i}`);
  // As one text node, and as thousands of inline elements.
  const trees = [
    h("p", words.join(" ")),
    h("p", ...words.map((word) => h("span", word + " "))),
  ];
  for (const tree of trees) {
    const { node, offset } = find(tree, "word2000 ");
    const { text, at } = inlineText(node, offset, classify);
    assert.ok(text.length < 3000, `${text.length} characters read`);
    assert.ok(text.slice(at).startsWith("word2000 word2001"), text.slice(at, at + 20));
    const sentence = sentenceAt(node, offset, classify);
    assert.ok(sentence.startsWith("word2000 word2001") && sentence.length < 3000);
  }
});

test("the text before the word, back to its sentence's start within its inline run", () => {
  // [tree, the text the click lands in, characters into it, text before]
  const cases = [
    // The start of a paragraph, and of a sentence after another's end.
    [h("p", h("b", "Take"), " off your coat."), "Take", 0, ""],
    [h("p", "He left. Of ", h("b", "course"), " not."), "course", 2, "Of"],
    [h("p", "Why? Really! Instead ", h("i", "of"), " it."), "of", 0, "Instead"],
    [h("p", "He said \"Go.\" Then of ", h("b", "course"), " he went."), "course", 0, "Then of"],
    // Across inline elements, with their spaces as the page shows them.
    [h("p", "One can, ", h("b", "of"), " ", h("a", "course"), ", go."), "course", 3, "One can, of"],
    [h("p", h("span", "We   stood"), "\n ", h("a", h("i", "in")), " front of it."), "front", 0, "We stood in"],
    // Never across a line break or a block.
    [h("p", "said of", h("br"), "course it is."), "course", 0, ""],
    [h("div", h("p", "instead"), h("p", "of it.")), "of", 0, ""],
    [h("div", "as well ", h("div", "x"), "as that."), "as that", 0, ""],
    // A full stop after an abbreviation, an initial or in a number is no end.
    [h("p", "Ask Dr. Lee instead ", h("i", "of"), " me."), "of", 0, "Ask Dr. Lee instead"],
    [h("p", "U.S. law, e.g. instead ", h("b", "of"), " that."), "of", 0, "U.S. law, e.g. instead"],
    [h("p", "It costs 3.5 instead ", h("b", "of"), " 4."), "of", 0, "It costs 3.5 instead"],
    // The word's own beginning is not before it: un<b>done</b>.
    [h("p", "we left it un", h("b", "done"), " today."), "done", 2, "we left it"],
    // Hidden text and comments are not read.
    [h("p", "instead", h("span", { hidden: true }, " not"), comment(" no "), " ", h("b", "of")), "of", 0, "instead"],
    // No word where the click lands.
    [h("p", "of   , b"), " ", 1, ""],
  ];
  for (const [tree, word, into, expected] of cases) {
    const { node, offset } = find(tree, word);
    assert.equal(beforeAt(node, offset + into, classify), expected, `at "${word}"+${into}`);
  }
});

test("a long sentence before the word is cut at a word boundary", () => {
  const words = Array.from({ length: 400 }, (_, i) => `w${i}`);
  const head = words.join(" ");
  // As one text node, and as hundreds of inline elements; the tail of a
  // sentence that began long before, and one that begins after a stop.
  const trees = [
    h("p", head + " of ", h("b", "course"), " now."),
    h("p", ...words.map((word) => h("span", word + " ")), "of ", h("b", "course"), " now."),
  ];
  for (const tree of trees) {
    const { node, offset } = find(tree, "course");
    const before = beforeAt(node, offset, classify);
    assert.ok(before.length <= MAX_SENT_BEFORE && before.length > MAX_SENT_BEFORE - "w399 ".length, before);
    assert.ok(before.endsWith("w398 w399 of"), before);
    // Whole words only: what is kept begins where a word of the text does.
    assert.ok((" " + head + " of").endsWith(" " + before), before);
  }
  // The bound counts from the word back, whatever the sentence's start.
  const long = head + ". Then " + words.slice(0, 10).join(" ") + " of course";
  assert.equal(beforeFrom(long, long.length - 1), "Then " + words.slice(0, 10).join(" ") + " of");
});

test("text before the word in a string", () => {
  // [text, index of the click, whether the text is the run's start, before]
  const cases = [
    ["one can, of course", 12, true, "one can, of"],
    ["x. of course", 6, true, "of"],
    ["Mr. Smith of course", 13, true, "Mr. Smith of"],
    // A text cut from a longer run loses its first word, which may be a part.
    ["ell as well as", 12, false, "as well"],
    ["of course", 3, false, ""],
    ["中国人民", 2, true, "中国"],
  ];
  for (const [textValue, at, whole, expected] of cases) {
    assert.equal(beforeFrom(textValue, at, whole), expected, `${JSON.stringify(textValue)} at ${at}`);
  }
});
