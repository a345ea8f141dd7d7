"""The entry texts of the imported dictionary.

Texts use "\n" for a line break (the source writer escapes it) and are
measured in GB2312 bytes, the form the data files store. Caps keep answers
small enough for a host's buffer: the engine shows an entry text only when
the whole of it fits, so a text that is too long shows nothing at all.
"""

from dataclasses import dataclass, field

from . import pinyin
from .gb2312 import encoded_length

# An English or Chinese entry text stays within this many bytes, so that a
# 1 KiB answer buffer holds any answer with its headword line.
TEXT_LIMIT = 1000
# The word lookup shows the first 196 bytes of a phrase gloss; a gloss kept
# within them is never cut in the middle of a character.
PHRASE_GLOSS_LIMIT = 196
# Chinese equivalents on one line of an English entry, and in a phrase gloss.
WORD_EQUIVALENTS = 6
PHRASE_EQUIVALENTS = 4
# WordNet senses shown per part of speech.
SENSES_PER_PART = 3

_LINE_BREAK_BYTES = 2   # "\n" becomes CR LF
_ELLIPSIS = "..."
_VARIANT_MARKS = ("variant of", "old variant of", "erhua variant of",
                  "archaic variant of", "see ", "used in ")


def cut(text, room):
    """The text, or its head up to a word boundary and "...", within room
    bytes; "" when not even that fits."""
    if encoded_length(text) <= room:
        return text
    budget = room - len(_ELLIPSIS)
    used, end = 0, 0
    for at, character in enumerate(text):
        used += 1 if character < "\x80" else 2
        if used > budget:
            break
        end = at + 1
    head = text[:end]
    space = head.rfind(" ")
    if space > 0:
        head = head[:space]
    head = head.rstrip(" ;,")
    return head + _ELLIPSIS if head else ""


def _take_lines(lines, limit):
    """As many whole lines, in order, as fit within limit bytes; a first
    line that is too long by itself is cut."""
    kept, used = [], 0
    for line in lines:
        cost = encoded_length(line) + (_LINE_BREAK_BYTES if kept else 0)
        if used + cost > limit:
            if not kept:
                line = cut(line, limit)
                if line:
                    kept.append(line)
            break
        kept.append(line)
        used += cost
    return kept


def _gloss_lines(fitter, lemma, per_part):
    lines = []
    if lemma is None:
        return lines
    for label in lemma.labels():
        for definition in lemma.senses[label][:per_part]:
            fitted = fitter.fit(definition)
            if fitted:
                lines.append(f"{label} {fitted}")
    return lines


def word_text(fitter, lemma, bare, verb):
    """English headword entry: its Chinese equivalents (verb senses marked
    "v."), then its WordNet definitions. None when there is nothing."""
    chinese = []
    if bare:
        chinese.append("; ".join(bare))
    if verb:
        verb_line = "v. " + "; ".join(verb)
        main_is_verb = lemma is not None and lemma.labels()[:1] == ["v."]
        chinese.insert(0 if main_is_verb else len(chinese), verb_line)
    lines = _take_lines(chinese + _gloss_lines(fitter, lemma, SENSES_PER_PART),
                        TEXT_LIMIT)
    return "\n".join(lines) or None


def phrase_gloss(fitter, lemma, equivalents):
    """Phrase gloss: Chinese equivalents, then the main WordNet definition,
    within PHRASE_GLOSS_LIMIT bytes."""
    lines = []
    chinese = list(equivalents)
    while chinese and encoded_length("; ".join(chinese)) > PHRASE_GLOSS_LIMIT // 2:
        chinese.pop()
    if chinese:
        lines.append("; ".join(chinese))
    english = _gloss_lines(fitter, lemma, 1)[:1]
    if english:
        room = PHRASE_GLOSS_LIMIT - sum(encoded_length(l) + _LINE_BREAK_BYTES
                                        for l in lines)
        line = cut(english[0], room)
        if line:
            lines.append(line)
    return "\n".join(lines) or None


@dataclass
class Reading:
    """One pronunciation of a Chinese word, with its senses merged over the
    CC-CEDICT entries (traditional forms) that share it."""
    pinyin: str
    senses: list = field(default_factory=list)
    classifiers: list = field(default_factory=list)

    def only_variants(self):
        return all(s.lower().startswith(_VARIANT_MARKS) for s in self.senses)


def _reading_order(indexed):
    at, reading = indexed
    # Common words before proper names, real senses before bare variants.
    return (reading.only_variants(), reading.pinyin[:1].isupper(), at)


def chinese_text(fitter, readings):
    """Chinese entry: one line per reading, "[pīn yīn] sense; sense",
    with classifiers. None when no sense survives GB2312."""
    holds = fitter.holds
    lines = []
    for _, reading in sorted(enumerate(readings), key=_reading_order):
        senses = [s for s in (fitter.fit(t) for t in reading.senses) if s]
        if not senses:
            continue
        sound = fitter.fit(pinyin.marked(reading.pinyin, holds)) or ""
        line = (f"[{sound}] " if sound else "") + "; ".join(senses)
        classifiers = [c for c in (fitter.fit(c) for c in reading.classifiers) if c]
        if classifiers:
            line += " (CL: " + ", ".join(classifiers) + ")"
        lines.append(line)
    lines = _take_lines(lines, TEXT_LIMIT)
    return "\n".join(lines) or None


def form_text(fitter, bases, base_texts):
    """Entry of an irregular form ("ran"): a pointer to its headwords
    ("→ run"), then their own entries, within TEXT_LIMIT bytes."""
    arrow = fitter.fit("\u2192") or "->"
    lines = [f"{arrow} " + "; ".join(bases)]
    for base in bases:
        lines.extend(base_texts[base].split("\n"))
    return "\n".join(_take_lines(lines, TEXT_LIMIT))
