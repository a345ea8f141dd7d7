"""CC-CEDICT read backwards: English keys to the Chinese words they translate.

A sense matches an English key when, as a whole, it is the key ("dog"), or
"to " + the key for a verb ("to take off"). Senses with a qualifier in
parentheses ("(of an aircraft) to take off") or a trailing object
placeholder ("to look after sb") match too, ranked below the plain ones,
and lowest when the qualifier marks a register or region (archaic,
dialect, Taiwan usage...).

Candidates are ranked by how the sense matched, then by how early the
sense stands in its entry (a word's first sense is its main meaning) less
the log of how many other headwords contain the word (CC-CEDICT has no
frequencies, but a common word forms many compounds), then by shortness;
then capped.
"""

import math
import re
from collections import defaultdict
from dataclasses import dataclass

PLAIN, QUALIFIED, MARKED = 0, 1, 2

_PARENTHESES = re.compile(r"\([^()]*\)")
_PLACEHOLDER = re.compile(r"(?:\s+(?:sb|sth|sb/sth|sth/sb|oneself|one's))+$")
_SPACES = re.compile(r"\s+")
_REGISTER = re.compile(
    r"\b(archaic|old|obsolete|dialect|dialectal|Tw|Taiwan|HK|Cantonese|"
    r"literary|classical|slang|vulgar|derog|derogatory|loanword|Buddhism|"
    r"Internet|coll|euphemism|fig|lit|onom|abbr|honorific)\b")
# Positions beyond this all count as "late in the entry".
_LATE_SENSE = 3
# Compound counts are taken for words up to this many characters.
_COMPOUND_SPAN = 4


@dataclass(frozen=True)
class Match:
    key: str       # lower-case English key
    verb: bool     # matched as "to " + key
    strength: int  # PLAIN, QUALIFIED or MARKED


def sense_matches(sense):
    """Every English key one CC-CEDICT sense can stand for."""
    found = {}
    for part in sense.split(";"):
        part = _SPACES.sub(" ", part).strip()
        if not part:
            continue
        stripped = _PARENTHESES.sub(" ", part)
        stripped = _PLACEHOLDER.sub("", _SPACES.sub(" ", stripped).strip())
        removed = " ".join(_PARENTHESES.findall(part))
        strength = MARKED if _REGISTER.search(removed) else QUALIFIED
        for text, how in ((part, PLAIN), (stripped, strength)):
            if "(" in text or ")" in text or not text:
                continue
            text = text.lower()
            verb = text.startswith("to ")
            if verb:
                text = text[3:].strip()
            if not text:
                continue
            match = Match(text, verb, how)
            key = (match.key, match.verb)
            if key not in found or found[key].strength > how:
                found[key] = match
    return list(found.values())


def compound_counts(words):
    """word -> how many other words contain it, for words up to four
    characters."""
    counts = defaultdict(int)
    for word in words:
        pieces = set()
        for size in range(1, _COMPOUND_SPAN + 1):
            for at in range(0, len(word) - size + 1):
                pieces.add(word[at:at + size])
        pieces.discard(word)
        for piece in pieces:
            counts[piece] += 1
    return counts


@dataclass
class Candidate:
    word: str
    strength: int
    position: int


class ReverseIndex:
    """English key -> ranked Chinese words, split into bare and verb senses."""

    def __init__(self, entries):
        """entries: (Chinese word, [senses]) pairs."""
        self._bare = defaultdict(dict)
        self._verb = defaultdict(dict)
        words = set()
        for word, senses in entries:
            words.add(word)
            for position, sense in enumerate(senses):
                for match in sense_matches(sense):
                    table = self._verb if match.verb else self._bare
                    known = table[match.key].get(word)
                    rank = (match.strength, min(position, _LATE_SENSE))
                    if known is None or (known.strength, known.position) > rank:
                        table[match.key][word] = Candidate(word, *rank)
        self._compounds = compound_counts(words)

    def keys(self):
        return set(self._bare) | set(self._verb)

    def plain_keys(self):
        """Keys with at least one match that needed no stripping."""
        return {key for table in (self._bare, self._verb)
                for key, candidates in table.items()
                if any(c.strength == PLAIN for c in candidates.values())}

    def _ranked(self, candidates, limit):
        ordered = sorted(candidates.values(), key=lambda c: (
            c.strength,
            c.position - math.log2(1 + self._compounds.get(c.word, 0)),
            len(c.word), c.word))
        return [c.word for c in ordered[:limit]]

    def bare(self, key, limit):
        return self._ranked(self._bare.get(key, {}), limit)

    def verb(self, key, limit):
        return self._ranked(self._verb.get(key, {}), limit)

    def merged(self, key, limit):
        """Both kinds in one ranking, for phrases."""
        both = dict(self._bare.get(key, {}))
        for word, candidate in self._verb.get(key, {}).items():
            known = both.get(word)
            if known is None or (known.strength, known.position) > (
                    candidate.strength, candidate.position):
                both[word] = candidate
        return self._ranked(both, limit)
