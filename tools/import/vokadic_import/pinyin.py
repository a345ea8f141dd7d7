"""Numbered pinyin (CC-CEDICT's "ni3 hao3") to tone marks ("nǐ hǎo")."""

import re

_MARKS = {
    "a": "āáǎà", "e": "ēéěè", "i": "īíǐì", "o": "ōóǒò", "u": "ūúǔù",
    "ü": "ǖǘǚǜ",
    "A": "ĀÁǍÀ", "E": "ĒÉĚÈ", "I": "ĪÍǏÌ", "O": "ŌÓǑÒ", "U": "ŪÚǓÙ",
    "Ü": "ǕǗǙǛ",
}
_VOWELS = "aeiouüAEIOUÜ"
_SYLLABLE = re.compile(r"^([A-Za-zü:Ü]+)([1-5])$")


def _mark_position(letters):
    """Index of the vowel that carries the tone mark, or -1."""
    lower = letters.lower()
    for vowel in ("a", "e"):
        if vowel in lower:
            return lower.index(vowel)
    if "ou" in lower:
        return lower.index("ou")
    for at in range(len(letters) - 1, -1, -1):
        if letters[at] in _VOWELS:
            return at
    return -1


def syllable(text, holds=lambda c: True):
    """One syllable with its tone mark. A syllable that is not pinyin, or
    whose marked vowel `holds` rejects, keeps its number."""
    found = _SYLLABLE.match(text)
    if not found:
        return text
    letters = found.group(1).replace("u:", "ü").replace("U:", "Ü")
    tone = int(found.group(2))
    if ":" in letters:
        return text
    if tone == 5:
        return letters if all(holds(c) for c in letters) else text
    at = _mark_position(letters)
    if at < 0:
        return text
    vowel = letters[at]
    marked = _MARKS[vowel][tone - 1]
    if not holds(marked):
        # GB2312 has the marked vowels in small letters only.
        marked = _MARKS[vowel.lower()][tone - 1]
    result = letters[:at] + marked + letters[at + 1:]
    return result if all(holds(c) for c in result) else text


def marked(pinyin, holds=lambda c: True):
    """A whole reading, syllable by syllable."""
    return " ".join(syllable(part, holds) for part in pinyin.split())
