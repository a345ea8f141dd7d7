"""The transcription an English entry is stored with: IPA written in
X-SAMPA, IPA's ASCII rendering, as GB2312 has no IPA letters. The host and
the exports show it as IPA again (text/script/phonetic.cc, and
tools/export/xsampa_ipa.py, whose table this module writes with).

Alternatives keep the ", " between them, which both renderings leave as it
is: "[lau, \"lA:@u]" is shown "[lau, ˈlɑːəu]". defects() checks a stored
transcription on its own, whatever made it, so that the import can count
what would reach a reader wrong. build.py picks an entry's transcription
with weak_form(), read() and is_regular_form().
"""

import collections
import functools
import os
import re
import sys

from . import form_sounds, ipa, weak_forms

# The exports are installed without the importer, so the table lives with
# them; the importer runs from the source tree beside them.
_EXPORT_FOLDER = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                               os.pardir, os.pardir, "export"))
if _EXPORT_FOLDER not in sys.path:
    sys.path.append(_EXPORT_FOLDER)
import xsampa_ipa as table  # noqa: E402
BRACKETS = ("[", "]")
SEPARATOR = table.ALTERNATIVES
_PRIMARY, _SECONDARY, _LENGTH = table.PRIMARY_STRESS[0], table.SECONDARY_STRESS[0], table.LENGTH[0]
_STRESSES = _PRIMARY + _SECONDARY
_OPEN = "("
# The X-SAMPA of each sound ECDICT is read with, by first character,
# longest first.
_SOUNDS = {}
for _sound in sorted((table.ipa_to_xsampa(c) for c in ipa.SEGMENTS), key=len, reverse=True):
    _SOUNDS.setdefault(_sound[0], []).append(_sound)
# Characters alike in both; a stray "," is a separator defect, not a symbol one.
_PLAIN = set(" ()-,")
# What the ɒ-for-ɔ rows would leave if ipa.py missed them: ɒː, ɒi.
_MISREAD = re.compile(r"Q(:|i|I)")


# Parts of speech ECDICT gives a form's own row ("pl. 孩子, 孩子们" for
# children): its senses are its lemma's, not another word's.
FORM_PARTS = ("pl.",)
# Entries whose defects the import's stats name.
DEFECT_EXAMPLES = 10


@functools.lru_cache(maxsize=None)
def _weak_forms():
    return weak_forms.load()


def weak_form(word):
    """Our Reading of a function word (weak_forms.tsv), or None."""
    return _weak_forms().get(word)


def read(text, word=""):
    """The ipa.Reading of an ECDICT transcription of word."""
    return ipa.read(text, word)


def is_regular_form(form, lemma, kinds):
    """Whether a form's Reading is its lemma's with a regular ending
    (form_sounds.py)."""
    return form_sounds.is_regular_form(form, lemma, kinds)


def to_xsampa(text):
    """The X-SAMPA of IPA text (ipa.read's alternatives, joined)."""
    return table.ipa_to_xsampa(text)


def stored(reading):
    """The X-SAMPA of a Reading's alternatives, "" when it has none."""
    return to_xsampa(reading.text()) if reading.alternatives else ""


def bracketed(text):
    """"[X-SAMPA]" for the head of an entry's first line, or ""."""
    return f"{BRACKETS[0]}{text}{BRACKETS[1]}" if text else ""


def headed(lines, reading, source):
    """An entry's lines with the transcription at the head of the first,
    the import's counts of it and its defects ("" when none): (lines,
    Counter, text). reading: the transcription (None for none); source:
    where it comes from ("ecdict", "weak_forms"), or why there is none
    ("form_withheld"), or ""."""
    counts = collections.Counter()
    if source:
        counts["phonetic_" + source] += 1
    if reading is None or not lines:
        return lines, counts, ""
    counts["phonetic_alternatives_left_out"] += reading.left_out
    counts["phonetic_legacy_left_out"] += reading.legacy
    counts["phonetic_marks_mended"] += reading.mended
    text = stored(reading)
    if not text:
        counts["phonetic_none_readable"] += 1
        return lines, counts, ""
    found = defects(text)
    counts["phonetic_defects"] += bool(found)
    counts["phonetics"] += 1
    counts["phonetic_alternatives"] += len(reading.alternatives) > 1
    noted = f"[{text}] {'/'.join(found)}" if found else ""
    return [f"{bracketed(text)} {lines[0]}"] + lines[1:], counts, noted


def _sound_at(text, at):
    """The length of the sound symbol at text[at], 0 when none is there."""
    for sound in _SOUNDS.get(text[at], ()) if at < len(text) else ():
        if text.startswith(sound, at):
            return len(sound)
    return 0


def defects(text):
    """The defects of a stored transcription (X-SAMPA, brackets off), as
    short names; [] for a sound one. A defect is:
    - "stress": a stress mark not right before a sound (or "(" and a
      sound): at the end, doubled, before a space, ", ", length or ")";
    - "length": a length mark not right after a sound (or "(" after one);
    - "separator": an empty or repeated alternative, or a comma that is
      not the ", " between two alternatives;
    - "symbol": a character that is no symbol of the table nor a sound
      letter, or a misread sound (ɒː, ɒi) or legacy-encoded row ("@j");
    - "bracket": parentheses that do not pair up within an alternative."""
    found = set()
    alternatives = text.split(SEPARATOR)
    if "," in "".join(alternatives):
        found.add("separator")
    if any(not a.strip() or a != a.strip() for a in alternatives) or \
            len(set(alternatives)) != len(alternatives):
        found.add("separator")
    for alternative in alternatives:
        found.update(_alternative_defects(alternative))
    shown = table.xsampa_to_ipa(text)
    if _MISREAD.search(text) or ipa.is_legacy(shown) or table.ipa_to_xsampa(shown) != text:
        found.add("symbol")
    return sorted(found)


def _alternative_defects(text):
    found, depth, at, previous = set(), 0, 0, ""
    while at < len(text):
        size = _sound_at(text, at)
        if size:
            previous, at = "sound", at + size
            continue
        character = text[at]
        after = at + 1
        if character in _STRESSES:
            if not (_sound_at(text, after) or (text.startswith(_OPEN, after)
                                               and _sound_at(text, after + 1))):
                found.add("stress")
        elif character == _LENGTH:
            if previous not in ("sound", "open after sound"):
                found.add("length")
        elif character == _OPEN:
            depth += 1
        elif character == ")":
            depth -= 1
            if depth < 0:
                found.add("bracket")
        elif character not in _PLAIN:
            found.add("symbol")
        previous = "open after sound" if character == _OPEN and previous == "sound" else character
        at = after
    if depth:
        found.add("bracket")
    return found
