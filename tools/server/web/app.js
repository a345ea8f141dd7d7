// The dictionary page: the word list around what is typed, moved through
// with the arrow keys (neighbour requests), and the entry shown on Enter
// or a click. Everything comes from this server's /api.
"use strict";

const LIST_HALF = 7;       // headwords on either side of the marked one
const TYPING_PAUSE_MS = 120;
const MORE_PHRASES = 50;   // related phrases a "more" button adds

const query = document.getElementById("query");
const form = document.getElementById("search");
const list = document.getElementById("word-list");
const entry = document.getElementById("entry");
const inSenses = document.getElementById("in-senses");
const showWords = document.getElementById("show-words");
const WORDS_KEY = "vokadic-words";  // localStorage: the words looked up, to study
const MOST_WORDS = 2000;            // kept; the least recent go first
const CARD_LINES = 3;               // entry lines a card keeps

let entries = [];     // the headwords shown in the list
let marked = "";      // the marked one
let movedByKeys = false;  // the mark was moved since the last typing
let listRequest = 0;  // numbers requests, so a late answer cannot overwrite a newer one
let entryRequest = 0;
let typingTimer = 0;

async function api(path, params) {
  const search = new URLSearchParams(params);
  const response = await fetch(`/api/${path}?${search}`, { headers: { Accept: "application/json" } });
  let body = {};
  try { body = await response.json(); } catch (e) { body = { error: response.statusText }; }
  return { status: response.status, body };
}

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined) node.textContent = text;
  return node;
}

function fold(text) { return text.toLowerCase(); }

// The entry nearest to `text` in a page of the word list: the same word,
// else the first that begins with it, else the first that sorts after it
// (Latin text), else the middle of the page, which the server centres on it.
function nearestIndex(page, text) {
  const key = fold(text.trim());
  let at = page.findIndex((word) => fold(word) === key);
  if (at < 0) at = page.findIndex((word) => fold(word).startsWith(key));
  if (at < 0 && /^[\x20-\x7e]+$/.test(key)) at = page.findIndex((word) => fold(word) > key);
  if (at < 0) at = Math.floor(page.length / 2);
  return at;
}

function renderList() {
  list.replaceChildren();
  for (const word of entries) {
    const item = element("li", word === marked ? "marked" : "", word);
    item.addEventListener("mousedown", (event) => event.preventDefault());
    item.addEventListener("click", () => {
      mark(word);
      show(word, true, true);
    });
    list.append(item);
  }
  const current = list.querySelector(".marked");
  if (current) current.scrollIntoView({ block: "nearest" });
}

function mark(word) {
  marked = word;
  for (const item of list.children) item.classList.toggle("marked", item.textContent === word);
}

// The page of the word list around `text`, with `want` (or the nearest
// entry to the text) marked.
async function loadList(text, want) {
  const number = ++listRequest;
  if (!text.trim()) {
    entries = [];
    marked = "";
    renderList();
    return;
  }
  // A sentence's list is its first word's.
  const word = text.trim().split(/\s+/)[0];
  const { status, body } = await api("list", { word, half: LIST_HALF });
  if (number !== listRequest) return;
  entries = status === 200 && Array.isArray(body.entries) ? body.entries : [];
  marked = want && entries.includes(want) ? want : entries[nearestIndex(entries, word)] || "";
  renderList();
}

// One step through the word list: the neighbour of the marked headword.
async function step(direction) {
  if (!marked) return;
  const number = ++listRequest;
  const { status, body } = await api(direction > 0 ? "next" : "prev", { word: marked });
  if (number !== listRequest || status !== 200 || !body.headword) return;
  movedByKeys = true;
  if (entries.includes(body.headword)) {
    mark(body.headword);
    list.querySelector(".marked").scrollIntoView({ block: "nearest" });
  } else {
    await loadList(body.headword, body.headword);
  }
}

function lookupLink(text) {
  const link = element("a", "", text);
  link.href = `?${new URLSearchParams({ q: text, whole: 1 })}`;
  link.addEventListener("click", (event) => {
    event.preventDefault();
    query.value = text;
    show(text, true, true);
  });
  return link;
}

function appendPhrases(phrases, related) {
  for (const item of related) {
    const line = element("li");
    line.append(lookupLink(item.phrase));
    if (item.gloss) line.append(element("span", "gloss", item.gloss));
    phrases.append(line);
  }
}

// The server sends the most used phrases first, a page of them; the button
// fetches the next ones after those shown.
function moreButton(headword, phrases, more) {
  const button = element("button", "more", `${more} more phrases`);
  button.type = "button";
  button.addEventListener("click", async () => {
    const number = entryRequest;
    const { status, body } = await api("lookup", {
      q: headword, whole: 1, related: 1, offset: phrases.children.length, limit: MORE_PHRASES,
    });
    if (number !== entryRequest || status !== 200 || !Array.isArray(body.related)) return;
    appendPhrases(phrases, body.related);
    if (body.relatedMore > 0) {
      button.textContent = `${body.relatedMore} more phrases`;
    } else {
      button.remove();
    }
  });
  return button;
}

// A speaker drawn inline, so that it shows without an emoji font.
function speakerIcon() {
  const svg = "http://www.w3.org/2000/svg";
  const icon = document.createElementNS(svg, "svg");
  icon.setAttribute("viewBox", "0 0 24 24");
  icon.setAttribute("width", "20");
  icon.setAttribute("height", "20");
  icon.setAttribute("aria-hidden", "true");
  const body = document.createElementNS(svg, "path");
  body.setAttribute("d", "M3 9h4l5-4v14l-5-4H3z");
  body.setAttribute("fill", "currentColor");
  const waves = document.createElementNS(svg, "path");
  waves.setAttribute("d", "M15.5 8.5a5 5 0 0 1 0 7M18 6a8.5 8.5 0 0 1 0 12");
  waves.setAttribute("fill", "none");
  waves.setAttribute("stroke", "currentColor");
  waves.setAttribute("stroke-width", "2");
  waves.setAttribute("stroke-linecap", "round");
  icon.append(body, waves);
  return icon;
}

// A button that says `word` with the browser's speech synthesis (none
// where the browser has none): Mandarin for Chinese, else English.
function speaker(word) {
  if (!("speechSynthesis" in window)) return null;
  const button = element("button", "speak");
  button.append(speakerIcon());
  button.type = "button";
  button.title = `Say “${word}”`;
  button.setAttribute("aria-label", button.title);
  button.addEventListener("click", () => {
    const utterance = new SpeechSynthesisUtterance(word);
    utterance.lang = /[\u4e00-\u9fff]/.test(word) ? "zh-CN" : "en-US";
    speechSynthesis.cancel();
    speechSynthesis.speak(utterance);
  });
  return button;
}

function renderEntry(text, status, body) {
  entry.replaceChildren();
  if (status === 200) {
    const heading = element("h2", "", body.headword || text);
    const spoken = speaker(body.headword || text);
    if (spoken) heading.append(" ", spoken);
    entry.append(heading);
    if (body.label) entry.append(element("div", "label", body.label === "词组" ? "phrase 词组" : "word 单词"));
    entry.append(element("div", "text", body.text || ""));
    if (Array.isArray(body.related) && body.related.length) {
      entry.append(element("h3", "", "Related phrases 相关词组"));
      const phrases = element("ul", "related");
      appendPhrases(phrases, body.related);
      entry.append(phrases);
      if (body.relatedMore > 0) entry.append(moreButton(body.headword || text, phrases, body.relatedMore));
    }
  } else if (status === 404) {
    entry.append(element("p", "miss", `No entry for “${text}”.`));
    const near = Array.isArray(body.suggestions) ? body.suggestions : [];
    if (near.length) {
      entry.append(element("h3", "", "Nearest headwords"));
      const words = element("ul", "suggestions");
      for (const word of near) {
        const line = element("li");
        line.append(lookupLink(word));
        words.append(line);
      }
      entry.append(words);
    }
  } else {
    entry.append(element("p", "error", body.error || `The server answered ${status}.`));
  }
}

// Shows the entry for `text`: with `whole`, the text as one word or phrase;
// otherwise its first word in its context. `record` adds it to the history.
async function show(text, whole, record) {
  text = text.trim();
  if (!text) return;
  const number = ++entryRequest;
  if (record) {
    const params = { q: text };
    if (whole) params.whole = 1;
    history.pushState({ q: text, whole }, "", `?${new URLSearchParams(params)}`);
  }
  document.title = `${text} — vokadic`;
  const params = { q: text, related: 1 };
  if (whole) params.whole = 1;
  const { status, body } = await api("lookup", params);
  if (number !== entryRequest) return;
  renderEntry(text, status, body);
  if (status === 200 && body.headword) {
    keepWord(body.headword, !whole && /\s/.test(text) ? text : "", body.text || "");
  }
  movedByKeys = false;
  // The list follows the entry shown.
  if (status === 200 && body.headword && body.label !== "词组") {
    await loadList(body.headword, body.headword);
  }
}

// Full-text search: the entries whose senses hold the text (English in the
// English senses, Chinese in the Chinese), each a link to its entry.
async function searchSenses(text, record) {
  text = text.trim();
  if (!text) return;
  const number = ++entryRequest;
  if (record) history.pushState({ q: text }, "", `?${new URLSearchParams({ q: text, search: 1 })}`);
  document.title = `${text} — vokadic search`;
  const { status, body } = await api("search", { q: text });
  if (number !== entryRequest) return;
  entry.replaceChildren();
  entry.append(element("h2", "", `Senses holding “${text}”`));
  const hits = status === 200 && Array.isArray(body.hits) ? body.hits : [];
  if (!hits.length) {
    entry.append(element("p", status === 404 ? "miss" : "error",
      status === 404 ? `No sense holds “${text}”.` : body.error || `The server answered ${status}.`));
    return;
  }
  const lines = element("ul", "search-hits");
  for (const hit of hits) {
    const line = element("li", hit.exact ? "exact" : "");
    line.append(lookupLink(hit.key));
    line.append(element("span", "gloss", hit.senses));
    lines.append(line);
  }
  entry.append(lines);
}

// The word list: {word: {count, first, last, sentence, text}} in
// localStorage, dates as milliseconds.
function readWords() {
  try {
    const words = JSON.parse(localStorage.getItem(WORDS_KEY) || "{}");
    return words && typeof words === "object" ? words : {};
  } catch (e) {
    return {};
  }
}

function keepWord(word, sentence, text) {
  const words = readWords();
  const now = Date.now();
  const kept = words[word] || { count: 0, first: now, sentence: "" };
  kept.count += 1;
  kept.last = now;
  if (sentence) kept.sentence = sentence;
  kept.text = text.split("\n").slice(0, CARD_LINES).join("\n");
  words[word] = kept;
  const names = Object.keys(words);
  if (names.length > MOST_WORDS) {
    names.sort((a, b) => words[a].last - words[b].last);
    for (const name of names.slice(0, names.length - MOST_WORDS)) delete words[name];
  }
  try { localStorage.setItem(WORDS_KEY, JSON.stringify(words)); } catch (e) { /* full: not kept */ }
}

function csvField(text) {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The same cards as vokadic --export-anki: word, phonetics, first senses,
// sentence, with the header lines Anki reads.
function wordListCsv() {
  const words = readWords();
  let csv = "#separator:comma\n#html:false\n#columns:Word,Phonetics,Senses,Sentence\n";
  for (const word of Object.keys(words).sort((a, b) => words[b].last - words[a].last)) {
    const kept = words[word];
    let text = kept.text || "";
    let phonetics = "";
    const match = /^\[[^\]\n\u4e00-\u9fff]*\]/.exec(text);
    if (match) {
      phonetics = match[0];
      text = text.slice(match[0].length);
    }
    const senses = text.split("\n").map((line) => line.trim()).filter(Boolean).join(" / ");
    csv += [word, phonetics, senses, kept.sentence || ""].map(csvField).join(",") + "\n";
  }
  return csv;
}

function day(ms) { return new Date(ms).toISOString().slice(0, 10); }

function renderWords() {
  entry.replaceChildren();
  entry.append(element("h2", "", "Words to study"));
  const words = readWords();
  const names = Object.keys(words).sort((a, b) => words[b].last - words[a].last);
  if (!names.length) {
    entry.append(element("p", "hint", "The words you look up are kept here, in this browser."));
    return;
  }
  const lines = element("ul", "study-words");
  for (const name of names) {
    const line = element("li");
    line.append(lookupLink(name));
    line.append(element("span", "gloss",
      `${words[name].count}× · ${day(words[name].first)} – ${day(words[name].last)}`));
    lines.append(line);
  }
  entry.append(lines);
  const download = element("a", "download", "Download for Anki (CSV)");
  download.href = URL.createObjectURL(new Blob([wordListCsv()], { type: "text/csv" }));
  download.download = "vokadic-words.csv";
  entry.append(download);
}

// The page as the address bar has it: a link or Back.
function fromAddress() {
  const params = new URLSearchParams(location.search);
  const text = params.get("q") || "";
  query.value = text;
  inSenses.checked = params.get("search") === "1";
  if (text && inSenses.checked) {
    searchSenses(text, false);
  } else if (text) {
    show(text, params.get("whole") === "1", false);
    loadList(text);
  } else {
    entry.replaceChildren(element("p", "hint", "Type a word to look it up."));
    loadList("");
  }
}

query.addEventListener("input", () => {
  movedByKeys = false;
  clearTimeout(typingTimer);
  typingTimer = setTimeout(() => loadList(query.value), TYPING_PAUSE_MS);
});

query.addEventListener("keydown", (event) => {
  if (event.key === "ArrowDown" || event.key === "ArrowUp") {
    event.preventDefault();
    step(event.key === "ArrowDown" ? 1 : -1);
  }
});

form.addEventListener("submit", (event) => {
  event.preventDefault();
  if (inSenses.checked) {
    searchSenses(query.value, true);
  } else if (movedByKeys && marked) {
    query.value = marked;
    show(marked, true, true);
  } else {
    show(query.value, false, true);
  }
});

showWords.addEventListener("click", renderWords);

window.addEventListener("popstate", fromAddress);
fromAddress();
