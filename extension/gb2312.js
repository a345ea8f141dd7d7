// Which characters the engine can take and what each costs in its GB2312
// source, so that a page's sentence can be cut to what the engine takes
// before it is sent. Browsers encode only UTF-8, but every one decodes
// GBK, whose rows A1-F7 hold GB2312 itself: decoding those rows gives the
// set, once the cells that GBK fills and GB2312 leaves empty are left out.
(function (root) {
  "use strict";

  const FIRST_BYTE = 0xa1;      // GB2312's first row and first cell
  const LAST_ROW = 0xf7;
  const LAST_CELL = 0xfe;
  const ASCII_END = 0x80;
  const ASCII_BYTES = 1;
  const DOUBLE_BYTES = 2;
  // The engine's source is at most this many bytes.
  const MAX_SOURCE_BYTES = 255;

  // Cells (row << 8 | cell) that GBK fills where GB2312 has nothing:
  // small Roman numerals, vertical punctuation, four pinyin letters.
  const GBK_ONLY_CELLS = [
    [0xa2a1, 0xa2aa],
    [0xa6e0, 0xa6f5],
    [0xa8bb, 0xa8c0],
  ];
  // GBK gives the rest of GB2312's empty cells private-use characters.
  const PRIVATE_USE_FIRST = 0xe000;
  const PRIVATE_USE_LAST = 0xf8ff;
  const REPLACEMENT_CHARACTER = 0xfffd;  // what a decoder gives for a pair it lacks
  // The host takes both forms of GB2312's A1A4 and A1AA: GBK reads them as
  // '·' and '—', the C library's table as '・' and '―'.
  const LOOKALIKES = ["\u30fb", "\u2015"];

  function gbkOnly(code) {
    return GBK_ONLY_CELLS.some(([first, last]) => code >= first && code <= last);
  }

  // The set of characters with a GB2312 form. `decodeGbk` turns GBK bytes
  // into a string (in a browser: new TextDecoder("gbk").decode).
  function makeGb2312Set(decodeGbk) {
    const set = new Set(LOOKALIKES);
    const cells = LAST_CELL - FIRST_BYTE + 1;
    const pair = new Uint8Array(DOUBLE_BYTES);
    for (let row = FIRST_BYTE; row <= LAST_ROW; ++row) {
      const bytes = new Uint8Array(cells * DOUBLE_BYTES);
      for (let cell = FIRST_BYTE; cell <= LAST_CELL; ++cell) {
        bytes[(cell - FIRST_BYTE) * DOUBLE_BYTES] = row;
        bytes[(cell - FIRST_BYTE) * DOUBLE_BYTES + 1] = cell;
      }
      let decoded = Array.from(decodeGbk(bytes));
      if (decoded.length !== cells) {
        // Not one character a pair: decode the row's pairs one by one.
        decoded = [];
        for (let cell = FIRST_BYTE; cell <= LAST_CELL; ++cell) {
          pair[0] = row;
          pair[1] = cell;
          decoded.push(decodeGbk(pair));
        }
      }
      decoded.forEach((character, index) => {
        const code = (row << 8) | (index + FIRST_BYTE);
        const point = character.codePointAt(0);
        if (character.length !== 1 || gbkOnly(code)) return;
        if (point >= PRIVATE_USE_FIRST && point <= PRIVATE_USE_LAST) return;
        if (point === REPLACEMENT_CHARACTER) return;
        set.add(character);
      });
    }
    return set;
  }

  // Bytes of `character` (one code point) in GB2312; 0 when it has none.
  function gb2312Bytes(character, set) {
    if (character.codePointAt(0) < ASCII_END) return ASCII_BYTES;
    return set.has(character) ? DOUBLE_BYTES : 0;
  }

  // Bytes of `text` in GB2312, or -1 when a character has no GB2312 form.
  function gb2312Length(text, set) {
    let total = 0;
    for (const character of text) {
      const bytes = gb2312Bytes(character, set);
      if (bytes === 0) return -1;
      total += bytes;
    }
    return total;
  }

  // The longest start of `word` that fits in `room` bytes (a character
  // with no GB2312 form counted as a Chinese one, which folding may give).
  function cutWord(word, room, set) {
    let used = 0;
    let end = 0;
    for (const character of word) {
      used += gb2312Bytes(character, set) || DOUBLE_BYTES;
      if (used > room) break;
      end += character.length;
    }
    return word.slice(0, end);
  }

  // `text` (spaces already collapsed) cut to what the engine takes: its
  // first word, then as many of the following words, whole, as fit in
  // `maxBytes`; a word with a character that has no GB2312 form ends it,
  // since the host would refuse the whole text. The first word is sent
  // even with such characters, for the host may fold them (Traditional
  // Chinese, full-width letters); only its length is cut.
  function fitForEngine(text, set, maxBytes = MAX_SOURCE_BYTES) {
    const words = text.split(" ");
    const first = cutWord(words[0], maxBytes, set);
    let kept = first;
    let used = gb2312Length(first, set);
    if (used < 0) used = first.length * DOUBLE_BYTES;
    let cut = first.length < words[0].length;
    for (let i = 1; i < words.length && !cut; ++i) {
      const bytes = gb2312Length(words[i], set);
      if (bytes < 0 || used + ASCII_BYTES + bytes > maxBytes) {
        cut = true;
        break;
      }
      kept += " " + words[i];
      used += ASCII_BYTES + bytes;
    }
    return { text: kept, cut };
  }

  const api = { makeGb2312Set, gb2312Bytes, gb2312Length, fitForEngine, MAX_SOURCE_BYTES };
  if (typeof module === "object" && module.exports) module.exports = api;
  else root.vokadicGb2312 = api;
})(globalThis);
