"""The characters the data files can hold.

vokadic-build converts every text with the C library's iconv ("UTF-8" to
"GB2312"), so the repertoire is taken from that same converter: every
two-byte GB2312 code is decoded once and the characters that come back are
the ones a text may use. A text that holds anything else is first mended
(look-alike replacements, accents taken off) and given up only when that
fails, so no import ever makes the compiler stop on a character.
"""

import re
import subprocess
import unicodedata

# GB2312 codes: lead bytes 0xA1..0xF7, trail bytes 0xA1..0xFE.
_LEAD_BYTES = range(0xA1, 0xF8)
_TRAIL_BYTES = range(0xA1, 0xFF)

_ASCII_CONTROL = re.compile(r"[\x00-\x1f\x7f]")

# Characters that common data uses where GB2312 has a look-alike (or
# nothing close, then a plain ASCII stand-in).
_REPLACEMENTS = {
    "\u00b7": "\u30fb",  # middle dot in names: GB2312 A1A4 is the katakana one
    "\u2014": "\u2015",  # em dash: GB2312 A1AA is the horizontal bar
    "\u2013": "-",
    "\u2012": "-",
    "\u2010": "-",
    "\u2011": "-",
    "\u00a0": " ",
    "\u2009": " ",
    "\u200b": "",
    "\u00ad": "",
    "\u2032": "'",
    "\u2033": '"',
}


def load_repertoire():
    """Every non-ASCII character with a GB2312 form, as a frozenset."""
    codes = bytearray()
    for lead in _LEAD_BYTES:
        for trail in _TRAIL_BYTES:
            codes += bytes((lead, trail)) + b"\n"
    # -c drops codes that stand for nothing; the newlines keep the rest apart.
    done = subprocess.run(["iconv", "-c", "-f", "GB2312", "-t", "UTF-8"],
                          input=bytes(codes), capture_output=True, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError("iconv cannot convert GB2312: " +
                           done.stderr.decode(errors="replace").strip())
    characters = done.stdout.decode("utf-8").split("\n")
    return frozenset(c for c in characters if len(c) == 1)


class TextFitter:
    """Makes texts GB2312-safe for one repertoire."""

    def __init__(self, repertoire):
        self._repertoire = repertoire
        self._memo = {}

    def holds(self, character):
        if character < "\x80":
            return " " <= character < "\x7f"
        return character in self._repertoire

    def _mend(self, character):
        """A stand-in for one character, or None."""
        if character in self._memo:
            return self._memo[character]
        mended = None
        if character in ("\t", "\n", "\r"):
            mended = " "
        elif character < " " or character == "\x7f":
            mended = ""
        elif character in _REPLACEMENTS and all(
                self.holds(c) for c in _REPLACEMENTS[character]):
            mended = _REPLACEMENTS[character]
        else:
            # é, ö, ñ ...: the base letters, when they are all ASCII.
            base = "".join(c for c in unicodedata.normalize("NFKD", character)
                           if not unicodedata.combining(c))
            if base and base != character and all(self.holds(c) for c in base):
                mended = base
        self._memo[character] = mended
        return mended

    def fit(self, text):
        """The text with every character held, or None if one cannot be."""
        if text.isascii() and not _ASCII_CONTROL.search(text):
            return text
        out = []
        for character in text:
            if self.holds(character):
                out.append(character)
                continue
            mended = self._mend(character)
            if mended is None:
                return None
            out.append(mended)
        return "".join(out)

    def is_chinese_word(self, word):
        """True when every character is a two-byte GB2312 character."""
        return bool(word) and all(c >= "\x80" and c in self._repertoire
                                  for c in word)


def encoded_length(text):
    """Bytes the text takes in GB2312: one per ASCII character, two per other."""
    ascii_only = len(text.encode("ascii", "ignore"))
    return 2 * len(text) - ascii_only
