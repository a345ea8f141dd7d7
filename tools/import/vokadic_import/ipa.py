"""ECDICT's phonetic column read as IPA: its stand-in characters made the
standard ones, and its alternative pronunciations told apart from its
stress marks.

ECDICT's rows come from several sources with their own habits:
- stress as "'" (or "ˊ", "´", "’") and "," before a syllable, or as IPA's
  "ˈ" and "ˌ"; one family of rows writes secondary stress with "."
  (".æbdi'keiʃәn", "ә.bændә'ni:") and ɔ as ɒ ("ɒ:l" for all, "bɒi" for buoy);
- alternatives after ";", ", " or ". " ("lau, 'lɑ:әu", "'minit. mai'nju:t"),
  or after a bare "," or "." ("'lætu:,'lɑ:-", "bæθ.bɑ:θ", "o,a");
- a legacy encoding with "^" for ɡ, doubled backslashes for ə and "j" for
  u ("ә'bajt", "'ɑ:ldәj"), which cannot be read back reliably.

A "," or "." is a secondary stress at the start of a word and after a
hyphen; it separates alternatives before a space, a stress mark or a
hyphen. Between two letters it is a stress mark ("'ei,bɔm", "ә,beiliә'neiʃәn")
unless both sides begin alike (the same letter, or both a vowel) and the
second is the beginning of an alternative ("træns'plɑ:ntә(r),trænz-") or
both are whole ones: the primary stress on both or, in a transcription
that has none, on neither ("ә'bju:s.ә'bju:z", "ku:m,kәum"), and neither
side a prefix (see LONGER_ALTERNATIVE and WHOLE_WORD_SHARE).
"""

import re
import unicodedata
from dataclasses import dataclass, field

PRIMARY = "ˈ"
SECONDARY = "ˌ"
LENGTH = "ː"
SEPARATOR = ", "
_MARKS = ",."            # a secondary stress or a separator, as it stands
_STRESSES = PRIMARY + SECONDARY
_GROUPS = ";"            # always between alternatives
_OPEN, _CLOSE, _HYPHEN = "(", ")", "-"

# ECDICT's characters for the IPA ones; brackets and slashes around a
# transcription are dropped.
STAND_INS = {
    "ә": "ə", "ε": "ɛ", "є": "ɛ", "g": "ɡ", ":": LENGTH,
    "'": PRIMARY, "’": PRIMARY, "ˊ": PRIMARY, "´": PRIMARY, "ʹ": PRIMARY,
    "‑": _HYPHEN, "（": _OPEN, "）": _CLOSE, "；": ";", "，": ",",
    "\xa0": " ", "[": " ", "]": " ", "/": " ",
}
# One family of rows writes ɔ as ɒ: its ɒː is ɔː (or, for, all, law), ɒi ɔi (boy).
VOWEL_FIXES = (("ɒ" + LENGTH, "ɔ" + LENGTH), ("ɒi", "ɔi"), ("ɒɪ", "ɔɪ"))

# The sounds a transcription is written with; "c" and "q" are no sound of
# ECDICT's (a "c" is a slip for k) and capitals are notes.
VOWELS = frozenset("aeiouyæɑɒɔəɚɛɜɝɪɵʊʌ")
CONSONANTS = frozenset("bdfhjklmnprstvwxzðŋɡɹʃʒθ")
SEGMENTS = VOWELS | CONSONANTS
ALLOWED = SEGMENTS | frozenset(_STRESSES + LENGTH + " " + _OPEN + _CLOSE + _HYPHEN)
_LEGACY = "^\\"
# How much longer, in sounds, than the text before it a piece after a bare
# "," or "." may be and still be an alternative to it.
LONGER_ALTERNATIVE = 1.5
# The sounds a whole pronunciation has at least, per letter of its word
# ("fellate": 6 of 7, "thought": 3 of 7; a prefix: "krәumә" 6 of 13).
WHOLE_WORD_SHARE = 0.6
_SLASH_BETWEEN = re.compile(r"(?<=\S)/(?=\S)| /(?=-)")
_LOOSE_STRESS = re.compile(f"(^| )([{_STRESSES}]) +")


@dataclass
class Reading:
    """A transcription read: its alternatives in IPA, how many ECDICT gave
    that were left out (a character no sound stands for, a note, the
    legacy encoding), and how many stress or length marks were mended."""
    alternatives: list = field(default_factory=list)
    left_out: int = 0
    legacy: bool = False
    mended: int = 0

    def text(self):
        return SEPARATOR.join(self.alternatives)


def normalized(text):
    text = unicodedata.normalize("NFC", text)
    # A slash between two alternatives ("dai'estrәs/-truәl"); others
    # enclose a transcription ("/'kә:rmәdi:/").
    text = _SLASH_BETWEEN.sub(_GROUPS, text)
    return "".join(STAND_INS.get(character, character) for character in text)


def is_legacy(text):
    """The legacy encoding: its "^" or backslashes, or a "j" before a
    consonant or length mark, or ending a word after a vowel ("әj"): as
    a consonant, j always comes before a vowel."""
    if any(character in text for character in _LEGACY):
        return True
    for at, character in enumerate(text):
        if character != "j":
            continue
        after = text[at + 1] if at + 1 < len(text) else " "
        before = text[at - 1] if at else " "
        if after in CONSONANTS or after == LENGTH:
            return True
        if not (after in SEGMENTS or after in _STRESSES or after == _OPEN) and before in VOWELS:
            return True
    return False


def _first_sound(text):
    return next((c for c in text if c in SEGMENTS), "")


def _sounds(text):
    return sum(c in SEGMENTS for c in text)


def _begin_alike(left, right):
    a, b = _first_sound(left), _first_sound(right)
    return bool(a) and (a == b or (a in VOWELS and b in VOWELS))


def _piece_after(group, at):
    """The text after a mark up to the next mark, space or end."""
    end = at + 1
    while end < len(group) and group[end] not in _MARKS + " ":
        end += 1
    return group[at + 1:end]


def _mark_separates(group, at, current, word):
    """Whether the "," or "." at group[at] separates alternatives (else it
    is a secondary stress); current is the alternative so far, word the
    headword when known."""
    before = group[at - 1] if at else " "
    after = group[at + 1] if at + 1 < len(group) else " "
    if not current.strip() or before == " ":
        return False
    if after == " " or after in _MARKS + _STRESSES + _HYPHEN:
        return True
    if before in _STRESSES + _MARKS + _HYPHEN + _OPEN:
        return False
    left, right = current.split(" ")[-1], _piece_after(group, at)
    if not _begin_alike(left, right):
        return False
    # The beginning of an alternative, for the rest of the one before it
    # ("træns'plɑ:ntә(r),trænz-").
    if right.endswith(_HYPHEN):
        return True
    left_primary, right_primary = PRIMARY in left, PRIMARY in right
    if left_primary != right_primary or not (left_primary or PRIMARY not in group):
        return False
    # A prefix before the rest of its word is shorter than the rest and
    # than the word ("'ænti,ælә'dʒenik", "'krәumә,kәn'trәul"); an alternative
    # is about as long as the one before it.
    if _sounds(right) > LONGER_ALTERNATIVE * _sounds(left):
        return False
    return not word or _sounds(left) >= WHOLE_WORD_SHARE * sum(c.isalpha() for c in word)


def _split(group, word):
    """The alternatives of a group, its marks resolved."""
    pieces, current = [], ""
    for at, character in enumerate(group):
        if character in _MARKS:
            if _mark_separates(group, at, current, word):
                pieces.append(current)
                current = ""
            else:
                current += SECONDARY
        else:
            current += character
    pieces.append(current)
    return pieces


def _mended(text):
    """A stress mark only right before a sound (the last of a run kept),
    a length mark only after one; spaces made single. Returns the text and
    the number of marks dropped."""
    out, dropped = [], 0
    # ", kælis'θenik": a stress mark set apart from its word.
    words = _LOOSE_STRESS.sub(r"\1\2", " ".join(text.split()))
    for at, character in enumerate(words):
        after = words[at + 1] if at + 1 < len(words) else ""
        after2 = words[at + 2] if at + 2 < len(words) else ""
        if character in _STRESSES:
            if not (after in SEGMENTS or (after == _OPEN and after2 in SEGMENTS)):
                dropped += 1
                continue
        elif character == LENGTH:
            before = out[-1] if out else ""
            after_sound = len(out) > 1 and out[-2] in SEGMENTS
            if not (before in SEGMENTS or (before == _OPEN and after_sound)):
                dropped += 1
                continue
        out.append(character)
    return "".join(out).strip(), dropped


def _balanced(text):
    depth = 0
    for character in text:
        depth += {_OPEN: 1, _CLOSE: -1}.get(character, 0)
        if depth < 0 or depth > 1:
            return False
        if character == " " and depth:
            return False   # "(for v.)": a note, not a sound
    return depth == 0


def read(text, word=""):
    """The Reading of one ECDICT transcription (of word, when given: it
    tells a prefix from a whole alternative)."""
    text = normalized(text).strip()
    reading = Reading()
    if not text:
        return reading
    if is_legacy(text):
        reading.legacy = True
        reading.left_out = 1
        return reading
    # A part of an alternative ("-'kɑ:-") reads with the one before it:
    # without that one it is left out too.
    before_kept = True
    for group in text.split(_GROUPS):
        for piece in _split(group, word):
            if not piece.strip():
                continue
            for wrong, right in VOWEL_FIXES:
                piece = piece.replace(wrong, right)
            alternative, dropped = _mended(piece)
            reading.mended += dropped
            part = alternative.startswith(_HYPHEN) or alternative.endswith(_HYPHEN)
            if (not alternative or not set(alternative) <= ALLOWED
                    or not any(c in SEGMENTS for c in alternative) or not _balanced(alternative)
                    or (part and not before_kept)):
                reading.left_out += 1
                before_kept = False
                continue
            before_kept = True
            if alternative not in reading.alternatives:
                reading.alternatives.append(alternative)
    return reading
