"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { makeGb2312Set, gb2312Bytes, fitForEngine, MAX_SOURCE_BYTES } =
  require(path.join(__dirname, "../../extension/gb2312.js"));

const decodeGbk = (bytes) => new TextDecoder("gbk").decode(bytes);
const set = makeGb2312Set(decodeGbk);
const FIRST = 0xa1, LAST_ROW = 0xf7, LAST_CELL = 0xfe;

// GB2312 as the C library's iconv decodes it, the converter the host uses:
// every pair of the rows on a line of its own, the unassigned ones dropped.
function iconvSet() {
  const bytes = [];
  for (let row = FIRST; row <= LAST_ROW; ++row) {
    for (let cell = FIRST; cell <= LAST_CELL; ++cell) bytes.push(row, cell, 0x0a);
  }
  let out;
  try {
    out = execFileSync("iconv", ["-c", "-f", "GB2312", "-t", "UTF-8"], { input: Buffer.from(bytes) });
  } catch (e) {
    return null;
  }
  return new Set(out.toString("utf8").split("\n").filter(Boolean));
}

test("the set is GB2312 as the host encodes it", (t) => {
  const expected = iconvSet();
  if (!expected) return t.skip("no iconv");
  // The host also takes '·' and '—' for the two marks iconv reads otherwise.
  expected.add("\u00b7").add("\u2014");
  const missing = [...expected].filter((character) => !set.has(character));
  const extra = [...set].filter((character) => !expected.has(character));
  assert.deepEqual({ missing, extra }, { missing: [], extra: [] });
});

test("bytes each character costs", () => {
  const cases = [["a", 1], [" ", 1], ["中", 2], ["，", 2], ["é", 2], ["—", 2], ["·", 2],
                 ["☃", 0], ["€", 0], ["蘋", 0], ["\u2170", 0], ["\ue000", 0], ["😀", 0]];
  for (const [character, bytes] of cases) assert.equal(gb2312Bytes(character, set), bytes, character);
});

test("a sentence is cut to what the engine takes, at a word boundary", () => {
  const words = (count) => Array.from({ length: count }, (_, i) => `w${String(i).padStart(3, "0")}`).join(" ");
  const exact = "a".repeat(MAX_SOURCE_BYTES - 2) + " b";          // 255 bytes
  const chinese = "中".repeat(200);                                  // one word of 400 bytes
  // [text, what is sent, whether it was cut]
  const cases = [
    ["take off your coat.", "take off your coat.", false],
    [exact, exact, false],
    [exact + "c", "a".repeat(MAX_SOURCE_BYTES - 2), true],
    [words(100), words(51), true],                                 // 51 words of 4 and 50 spaces: 254
    ["中国 " + "人民 ".repeat(100).trim(), "中国 " + "人民 ".repeat(50).trim(), true],
    [chinese, "中".repeat(127), true],
    // A word with no GB2312 form ends the context...
    ["take off ☃ coat.", "take off", true],
    ["take off your€ coat.", "take off", true],
    // ...but the first word goes as it is, for the host may fold it.
    ["蘋果 is red.", "蘋果 is red.", false],
  ];
  for (const [textValue, sent, cut] of cases) {
    const fitted = fitForEngine(textValue, set);
    assert.equal(fitted.text, sent, textValue.slice(0, 40));
    assert.equal(fitted.cut, cut, textValue.slice(0, 40));
  }
});
