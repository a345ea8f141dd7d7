"""Which ECDICT phrases to keep, and their one-line glosses.

The word lookup answers with the longest linked phrase that stands in the
text, so a literal combination kept as a phrase (*sleep in* the car, *on
it*, *makes it*) hides the words' own answer. A phrase is kept on evidence
that it is a lexical unit, in tiers:

  STRONG   ECDICT marks it (frequency, exam tag, Collins, Oxford), or
           WordNet's SemCor-tagged senses show it in running text;
  WORDNET  a WordNet collocation;
  PLAIN    ECDICT alone, of at most four words, with a general sense (not
           only field terms such as "[化] 加成反应" or web senses).

Unless ECDICT marks it, a shape that is mostly literal in text is left
out, even from WordNet: a last word that is an object pronoun, a phrase of
function words only, a word with one preposition after it (*sleep in*,
*write in*; the word's own answer is right there) unless SemCor tags three
or more of its senses (*go on*, *put on*). Each first word keeps at most
PHRASES_PER_HEAD phrases: our list of common expressions and those ECDICT
marks first, then those of common words.

PLAIN phrases need more: none that begins with a determiner (*a good*
idea, *the game*), with *to* and a verb (*to go*), with a contraction
(*don't know*), or holds an object pronoun (*put it on* the table).
data/common_phrases.txt names expressions kept whatever these rules say
(*out of*, *sort of*, *in spite of*, *New York*), data/literal_phrases.txt
ECDICT phrases left out (*in the way*). A gloss of film titles alone is
no phrase, and web slang leaves a gloss (*you know*: 你懂的).
"""

import re

from . import data_files

STRONG, WORDNET, PLAIN = range(3)
TIER_NAMES = ("strong", "wordnet", "plain")
PHRASES_PER_HEAD = 450
# A word-and-preposition phrase is kept only when WordNet's SemCor tags
# this many of its senses (go on, put on: yes; sleep in, look at: no).
LITERAL_TAGGED_SENSES = 3
PLAIN_MAX_WORDS = 4
GLOSS_LIMIT = 196          # bytes the word lookup shows of a gloss
GLOSS_SEPARATOR = "; "

_KEY = re.compile(r"^[a-z][a-z'-]*(?: [a-z][a-z'-]*)+$")
OBJECT_PRONOUNS = frozenset(
    "it them him her me us you this that these those one oneself itself "
    "himself herself themselves myself yourself".split())
PREPOSITIONS = frozenset(
    "in on at for with to of by from into about as like upon onto within "
    "without".split())
# After a verb these make phrasal verbs; the verb's inflected variants of
# such a phrase are added (took off, gave up).
PARTICLES = frozenset(
    "up down off out on in over away back after for into with about through "
    "around round by at to of across along apart aside ahead forward under "
    "together".split())
FUNCTION_WORDS = frozenset(
    "a an the and or but if of in on at to for with by from as is are was "
    "were be been am it its this that these those he she they we you i me "
    "him her us them my your his our their not no so do does did has have "
    "had will would can could shall should may might must there here what "
    "which who whom whose when where why how all any some each every".split())


# First words after which ECDICT's own phrases are mostly the words in
# their own senses (a good idea, the game, my own, to go): such a phrase
# needs a mark of ECDICT's or WordNet's.
DETERMINERS = frozenset("a an the my your his her its our their one's".split())
INFINITIVE = "to"
# Objects that in an ECDICT-only phrase are mostly the word itself (put it
# on the table), unlike the placeholders oneself, sb, sth (spread oneself
# thin).
PLAIN_OBJECTS = frozenset("it them him her me us you".split())
# Words that show a phrase is a verb's (give voice to, hold the record of,
# wake a sleeping dog), where a first word and a noun may be a compound
# (boom box, paddle box) that text never inflects.
VERB_PHRASE_MARKS = DETERMINERS | OBJECT_PRONOUNS | frozenset(
    "sb sth sb's sth's somebody something one".split())
VERB_PHRASE_MIN_WORDS = 3
# Notes that mark a gloss as web slang ("你懂的（网络热词, ...）").
_SLANG = re.compile(r"网络(?:热词|用语|流行语)")
COMMON_FILE = data_files.path("common_phrases.txt")
LITERAL_FILE = data_files.path("literal_phrases.txt")


def key_ok(key):
    return bool(_KEY.match(key))


def load_common(path=COMMON_FILE):
    """phrase key -> our own gloss or "" (common_phrases.txt). A key is
    kept in ECDICT's spelling; its small-letter form is the phrase key."""
    def parse(lines):
        table = {}
        for _, line in data_files.rows(lines):
            key, _, gloss = line.partition("\t")
            table[key.strip()] = gloss.strip()
        return table
    return data_files.read(path, parse)


def load_literal(path=LITERAL_FILE):
    return data_files.read(path, lambda lines: {t.strip() for _, t in data_files.rows(lines)})


def without_slang(line):
    """A gloss line without its web-slang senses."""
    kept = [s for s in re.split(r"[;；]", line) if not _SLANG.search(s)]
    return ";".join(kept).strip()


def literal_prone(words):
    if words[-1] in OBJECT_PRONOUNS:
        return True
    if all(w in FUNCTION_WORDS for w in words):
        return True
    return len(words) == 2 and words[1] in PREPOSITIONS


def tier(row, wordnet_lemma, has_general=True, is_verb=lambda word: False):
    """The phrase's tier, or None when it is not kept. has_general: the
    translation has a line that is no field term or web sense; is_verb(word)
    says whether a word is a verb."""
    if row.has_evidence():
        return STRONG
    words = row.word.split()
    tagged = sum(wordnet_lemma.tagged.values()) if wordnet_lemma is not None else 0
    if literal_prone(words):
        # go on, put on, come in: WordNet's corpus has many of their senses.
        particle_verb = len(words) == 2 and words[0] not in FUNCTION_WORDS
        return STRONG if particle_verb and tagged >= LITERAL_TAGGED_SENSES else None
    if tagged > 0:
        return STRONG
    if wordnet_lemma is not None:
        return WORDNET
    if not has_general or len(words) > PLAIN_MAX_WORDS or plain_literal(words, is_verb):
        return None
    return PLAIN


def plain_literal(words, is_verb):
    """True for shapes that ECDICT alone does not make phrases of: after a
    determiner (a good, the game), to and a verb (to go), a contraction
    (don't know), or with an object pronoun (put it on)."""
    if words[0] in DETERMINERS or "'" in words[0]:
        return True
    if words[0] == INFINITIVE and is_verb(words[1]):
        return True
    return any(w in PLAIN_OBJECTS for w in words[1:])


# Word frequency ranks that make a phrase's words common, rare...
FREQUENCY_BUCKETS = (2000, 10000, 50000)


UNKNOWN_RANK = 10**9


def rarest(words, rank_of):
    """The frequency rank of the phrase's rarest word: rank_of(word) ->
    rank, 0 unknown."""
    return max((rank_of(w) or UNKNOWN_RANK) for w in words)


def commonness(words, rank_of):
    """0 when every word is among the 2000 most frequent, up to 3 when one
    is rare or unknown."""
    return sum(rarest(words, rank_of) > limit for limit in FREQUENCY_BUCKETS)


def cap_per_head(candidates, rank_of, limit=PHRASES_PER_HEAD, first=frozenset()):
    """candidates: (key, tier) pairs; the kept keys. Within a first word,
    the phrases of `first` (ours and those ECDICT marks) come first, then
    phrases of common words, then the better tier, then those whose rarest
    word is more common: those are the ones a reader meets."""
    by_head = {}
    for key, rank in candidates:
        words = key.split()
        by_head.setdefault(words[0], []).append(
            (key not in first, commonness(words, rank_of), rank, rarest(words, rank_of),
             len(words), key))
    kept = set()
    for entries in by_head.values():
        entries.sort()
        kept.update(entry[-1] for entry in entries[:limit])
    return kept


def verb_like(key, wordnet_lemma, head_is_verb=False):
    """Whether text inflects the phrase's first word (took part in, gave up):
    WordNet's verb, a particle after the word, or a first word used mostly
    as a verb (head_is_verb)."""
    words = key.split()
    if wordnet_lemma is not None and "v." in wordnet_lemma.senses:
        return True
    if words[1] in PARTICLES:
        return True
    return (head_is_verb and len(words) >= VERB_PHRASE_MIN_WORDS and
            (words[-1] in PREPOSITIONS or words[-1] in PARTICLES or
             any(w in VERB_PHRASE_MARKS for w in words[1:])))


def encoded_length(text):
    return sum(1 if c < "\x80" else 2 for c in text)


def one_line(lines, limit=GLOSS_LIMIT, lead=""):
    """The lines' senses on one line: a line's own senses joined with ", ",
    the lines with "; ", cut after the last whole sense that fits in limit
    bytes (a first sense too long alone is cut at a character)."""
    text, first = lead, True
    for line in lines:
        senses = [s.strip() for s in re.split(r"[,，;；]", line) if s.strip()]
        for at, sense in enumerate(senses):
            joint = "" if first else (", " if at else GLOSS_SEPARATOR)
            if encoded_length(text + joint + sense) > limit:
                if first:
                    for character in sense:
                        if encoded_length(text + character) > limit:
                            break
                        text += character
                return text.strip()
            text += joint + sense
            first = False
    return text.strip()
