"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { lookupUrl, entryPageUrl, replyView, SENSES_SHOWN, RELATED_SHOWN } =
  require(path.join(__dirname, "../../extension/reply_view.js"));

const SERVER = "http://127.0.0.1:8628";

test("requests and links name the text escaped", () => {
  assert.equal(lookupUrl(SERVER, "take off & go", false),
               `${SERVER}/api/lookup?q=take+off+%26+go&related=1&limit=${RELATED_SHOWN}`);
  assert.equal(lookupUrl(SERVER, "中国", true),
               `${SERVER}/api/lookup?q=%E4%B8%AD%E5%9B%BD&related=1&limit=${RELATED_SHOWN}&whole=1`);
  assert.equal(entryPageUrl(SERVER, "look after"), `${SERVER}/?q=look+after&whole=1`);
});

test("a word's request carries the text before it; a whole text's does not", () => {
  // [text, whole, before, the parameters after q]
  const cases = [
    ["course, go.", false, "One can, of", `&related=1&limit=${RELATED_SHOWN}&before=One+can%2C+of`],
    ["course", false, "", `&related=1&limit=${RELATED_SHOWN}`],
    ["of course", true, "I said", `&related=1&limit=${RELATED_SHOWN}&whole=1`],
  ];
  for (const [text, whole, before, rest] of cases) {
    const url = new URL(lookupUrl(SERVER, text, whole, before));
    assert.equal(url.searchParams.get("q"), text);
    assert.equal(url.search.replace(/^\?q=[^&]*/, ""), rest, `${text} / ${before}`);
  }
});

test("an entry: headword, phonetics apart from the senses, the first senses and phrases", () => {
  const related = Array.from({ length: 7 }, (_, i) => ({ phrase: `take p${i}`, gloss: `g${i}` }));
  const view = replyView(200, {
    request: "take it", found: true, label: "单词", headword: "take",
    text: "[teik] vt. 拿, 取\nvi. 吃掉\nn. 拿\nv. carry out",
    phonetic: { xsampa: "teik", ipa: "teik" }, related, relatedCount: 12, relatedMore: 5,
  }, SERVER);
  assert.equal(view.kind, "entry");
  assert.equal(view.headword, "take");
  assert.equal(view.phrase, false);
  assert.equal(view.phonetic, "teik");
  assert.deepEqual(view.senses, ["vt. 拿, 取", "vi. 吃掉", "n. 拿"].slice(0, SENSES_SHOWN));
  assert.equal(view.moreSenses, 1);
  assert.deepEqual(view.related.map((item) => item.phrase), related.slice(0, RELATED_SHOWN).map((p) => p.phrase));
  assert.equal(view.related[0].link, `${SERVER}/?q=take+p0&whole=1`);
  assert.equal(view.moreRelated, 5);
  assert.equal(view.link, `${SERVER}/?q=take&whole=1`);
});

test("phonetics only where the text begins with them", () => {
  const cases = [
    // [text, phonetic, senses]
    ["[θɔːt] think 的过去式\nvt. 想", { xsampa: "TO:t", ipa: "θɔːt" }, ["think 的过去式", "vt. 想"]],
    ["[TO:t] think", { xsampa: "TO:t", ipa: "θɔːt" }, ["think"]],
    ["[ænd]\nconj. 和", { xsampa: "{nd", ipa: "ænd" }, ["conj. 和"]],
    ["[体]参加比赛", { xsampa: "x", ipa: "x" }, ["[体]参加比赛"]],
    ["[体]参加比赛", undefined, ["[体]参加比赛"]],
  ];
  for (const [text, phonetic, senses] of cases) {
    const view = replyView(200, { found: true, label: "单词", headword: "w", text, phonetic }, SERVER);
    assert.deepEqual(view.senses, senses, text);
  }
});

test("a phrase, and a text the host read in another form", () => {
  const view = replyView(200, {
    request: "children’s toys", found: true, label: "词组", headword: "take off", text: "脱下",
    readAs: "children toys", conversion: "the possessive 's left out",
  }, SERVER);
  assert.equal(view.phrase, true);
  assert.deepEqual(view.related, []);
  assert.equal(view.note, "read as “children toys”: the possessive 's left out");
});

test("a miss lists the nearest headwords; errors say why", () => {
  const miss = replyView(404, { request: "applz", found: false, suggestions: ["a", "b", "c", "d", "e", "f"] }, SERVER);
  assert.equal(miss.kind, "miss");
  assert.deepEqual(miss.suggestions.map((item) => item.word), ["a", "b", "c", "d", "e"]);
  assert.equal(miss.suggestions[0].link, `${SERVER}/?q=a&whole=1`);
  // [status, body, message]
  const cases = [
    [400, { request: "☃", error: "cannot look up \"☃\"" }, "cannot look up \"☃\""],
    [404, { error: "no such path: /api/x", status: 404 }, "no such path: /api/x"],
    [503, { error: "too many connections", status: 503 }, "too many connections"],
    [500, null, "vokadic-server answered 500."],
    [0, { error: "vokadic-server does not answer at x." }, "vokadic-server does not answer at x."],
    [200, { found: false }, "vokadic-server answered 200."],
  ];
  for (const [status, body, message] of cases) {
    const view = replyView(status, body, SERVER);
    assert.deepEqual([view.kind, view.message], ["error", message], `${status} ${JSON.stringify(body)}`);
  }
});
