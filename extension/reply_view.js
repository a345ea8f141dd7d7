// What the bubble shows, made from vokadic-server's answer to
// /api/lookup (the host's JSON object, docs/cli.md): the headword or
// phrase, its phonetics, its first senses, its first related phrases and
// a link to the server's page; a miss's nearest headwords; an error.
(function (root) {
  "use strict";

  const SENSES_SHOWN = 3;     // lines of the entry text
  const RELATED_SHOWN = 5;    // related phrases
  const SUGGESTIONS_SHOWN = 5;
  const PHRASE_LABEL = "词组";
  const HTTP_OK = 200;
  const HTTP_NOT_FOUND = 404;

  // The request for `text`: a word in its sentence, with `before`, the
  // text of the sentence before the word, when there is any; or with
  // `whole` the text as one word or phrase, which has no before. The first
  // related phrases come with it.
  function lookupUrl(server, text, whole, before = "") {
    const params = new URLSearchParams({ q: text, related: "1", limit: String(RELATED_SHOWN) });
    if (whole) params.set("whole", "1");
    else if (before) params.set("before", before);
    return `${server}/api/lookup?${params}`;
  }

  // The server's page showing `text`'s full entry.
  function entryPageUrl(server, text) {
    return `${server}/?${new URLSearchParams({ q: text, whole: "1" })}`;
  }

  // The entry text's lines, without the phonetics the first one begins
  // with when the answer gives them apart.
  function senses(text, phonetic) {
    const lines = String(text || "").split("\n").map((line) => line.trim()).filter(Boolean);
    if (phonetic && lines.length) {
      for (const form of [phonetic.ipa, phonetic.xsampa]) {
        const head = `[${form}]`;
        if (form && lines[0].startsWith(head)) {
          lines[0] = lines[0].slice(head.length).trim();
          break;
        }
      }
      if (!lines[0]) lines.shift();
    }
    return lines;
  }

  // `status` and `body` as the server answered; `status` 0 when it did not
  // (then `body.error` says why). `server` is the origin asked.
  function replyView(status, body, server) {
    body = body && typeof body === "object" ? body : {};
    const note = body.readAs ? `read as “${body.readAs}”: ${body.conversion || ""}`.trim() : "";
    if (status === HTTP_OK && body.found) {
      const lines = senses(body.text, body.phonetic);
      const related = Array.isArray(body.related) ? body.related.slice(0, RELATED_SHOWN) : [];
      const headword = body.headword || body.request || "";
      return {
        kind: "entry",
        request: body.request || "",
        headword,
        phrase: body.label === PHRASE_LABEL,
        phonetic: body.phonetic && body.phonetic.ipa ? body.phonetic.ipa : "",
        senses: lines.slice(0, SENSES_SHOWN),
        moreSenses: Math.max(0, lines.length - SENSES_SHOWN),
        related: related.map((item) => ({
          phrase: item.phrase, gloss: item.gloss || "", link: entryPageUrl(server, item.phrase),
        })),
        moreRelated: typeof body.relatedMore === "number" ? body.relatedMore : 0,
        note,
        link: entryPageUrl(server, headword),
      };
    }
    if (status === HTTP_NOT_FOUND && !body.error) {
      const near = Array.isArray(body.suggestions) ? body.suggestions.slice(0, SUGGESTIONS_SHOWN) : [];
      return {
        kind: "miss",
        request: body.request || "",
        note,
        suggestions: near.map((word) => ({ word, link: entryPageUrl(server, word) })),
      };
    }
    const why = body.error || (status ? `vokadic-server answered ${status}.` : "No answer.");
    return { kind: "error", request: body.request || "", message: why };
  }

  const api = { lookupUrl, entryPageUrl, senses, replyView, SENSES_SHOWN, RELATED_SHOWN };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.vokadicReplyView = api;
})(globalThis);
