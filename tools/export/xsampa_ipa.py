"""X-SAMPA and IPA, both ways: the symbol table the open dictionary stores
its transcriptions with (GB2312 has no IPA letters) and readers see them in.

text/script/phonetic.cc holds the same table for the host and server
(tests/import/test_phonetics.py reads it there and compares). The importer
writes with it (tools/import/vokadic_import/xsampa.py); the exports, whose
formats are UTF-8, show the stored X-SAMPA as IPA with it.
"""

# (X-SAMPA, IPA), in phonetic.cc's order: a symbol is matched longest
# first, so the multi-character ones lead. Characters outside the table
# (most small letters, spaces, "(", ")", "-", the ", " between
# alternatives) are the same in both.
SYMBOLS = (
    ("r\\", "ɹ"), ("@`", "ɚ"), ("3`", "ɝ"),
    ("{", "æ"), ("D", "ð"), ("N", "ŋ"), ("A", "ɑ"), ("Q", "ɒ"), ("O", "ɔ"),
    ("@", "ə"), ("E", "ɛ"), ("3", "ɜ"), ("g", "ɡ"), ("I", "ɪ"), ("8", "ɵ"),
    ("S", "ʃ"), ("U", "ʊ"), ("V", "ʌ"), ("Z", "ʒ"), ("T", "θ"), (":", "ː"),
    ('"', "ˈ"),
)
SECONDARY_STRESS = ("%", "ˌ")
PRIMARY_STRESS = SYMBOLS[-1]
LENGTH = (":", "ː")
# What separates alternative pronunciations ("lau, ˈlɑːəu"), alike in both.
ALTERNATIVES = ", "

_WORD_SECTION = "words"
_BRACKETS = ("[", "]")
_ALL = SYMBOLS + (SECONDARY_STRESS,)


def _by_first_character(source, target):
    """{first character: ((symbol, its rendering), ...) longest first}."""
    index = {}
    for pair in sorted(_ALL, key=lambda p: -len(p[source])):
        index.setdefault(pair[source][0], []).append((pair[source], pair[target]))
    return index


_FROM_XSAMPA, _FROM_IPA = _by_first_character(0, 1), _by_first_character(1, 0)


def _convert(text, index):
    """Symbol by symbol, the longest first; other characters are kept."""
    out, at = [], 0
    while at < len(text):
        for key, value in index.get(text[at], ()):
            if text.startswith(key, at):
                out.append(value)
                at += len(key)
                break
        else:
            out.append(text[at])
            at += 1
    return "".join(out)


def xsampa_to_ipa(xsampa):
    return _convert(xsampa, _FROM_XSAMPA)


def ipa_to_xsampa(ipa):
    return _convert(ipa, _FROM_IPA)


def entry_with_ipa(section, key, text):
    """An entry's text with its stored transcription shown as IPA: the
    bracketed ASCII at the head of an English word's first line
    ("[{nd] conj. 和" -> "[ænd] conj. 和"), as the host renders it. Chinese
    entries head with pinyin, which is left alone; so is any other text."""
    if section != _WORD_SECTION or not key.isascii() or not text.startswith(_BRACKETS[0]):
        return text
    close = text.find(_BRACKETS[1])
    line_end = text.find("\n")
    if close <= 1 or (line_end != -1 and close > line_end):
        return text
    inside = text[1:close]
    if not inside.isascii():
        return text
    return _BRACKETS[0] + xsampa_to_ipa(inside) + text[close:]
