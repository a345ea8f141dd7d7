"""From parsed CC-CEDICT and WordNet to the three sections of the source."""

import re
from collections import OrderedDict

from . import cedict, entries
from .reverse import ReverseIndex

# Limits of the data files (docs/format.md).
MAX_ENGLISH_KEY_BYTES = 99
MAX_CHINESE_CHARACTERS = 49
# A CC-CEDICT sense that is one plain English word, absent from WordNet
# (which has no pronouns, articles, prepositions or conjunctions), still
# makes a headword: "and", "of", "you".
_EXTRA_HEADWORD = re.compile(r"^[a-z][a-z'-]*$")


def english_key_ok(key, phrase):
    """True when the key is printable ASCII the data files can hold: 1..99
    bytes, single spaces between words of a phrase, none in a word."""
    if not 1 <= len(key) <= MAX_ENGLISH_KEY_BYTES or key != key.strip():
        return False
    if any(not " " <= c <= "~" for c in key):
        return False
    return ("  " not in key) if phrase else (" " not in key)


def chinese_readings(cedict_entries, fitter, stats):
    """simplified word -> [Reading], for the words the data files can hold."""
    words = OrderedDict()
    for entry in cedict_entries:
        word = entry.simplified
        if not fitter.is_chinese_word(word):
            stats["cedict_not_gb2312"] += 1
            continue
        if len(word) > MAX_CHINESE_CHARACTERS:
            stats["cedict_too_long"] += 1
            continue
        readings = words.setdefault(word, [])
        senses = [cedict.simplify_references(s) for s in entry.senses]
        for reading in readings:
            if reading.pinyin == entry.pinyin:
                break
        else:
            reading = entries.Reading(entry.pinyin)
            readings.append(reading)
        for sense in senses:
            if sense not in reading.senses:
                reading.senses.append(sense)
        for classifier in entry.classifiers:
            if classifier not in reading.classifiers:
                reading.classifiers.append(classifier)
    return words


def add_irregular_forms(words, exceptions, fitter, stats):
    """Irregular forms that are no headword of their own ("ran", "mice")
    become headwords that point to theirs: the engine's rules only strip
    regular endings."""
    texts = dict(words)
    for form in sorted(exceptions):
        if form in texts or not english_key_ok(form, phrase=False):
            continue
        bases = [base for base in exceptions[form] if base in texts]
        if bases:
            words.append((form, entries.form_text(fitter, bases, texts)))
            stats["irregular_forms"] += 1
    words.sort()


def build(cedict_entries, lemmas, fitter, progress=None, exceptions=None):
    """(words, phrases, chinese, stats): sorted (key, text) lists.
    exceptions: WordNet's irregular forms, form -> [base, ...]."""
    stats = {k: 0 for k in ("cedict_entries", "cedict_not_gb2312", "cedict_too_long",
                            "chinese_without_senses", "wordnet_lemmas",
                            "wordnet_keys_rejected", "extra_headwords",
                            "irregular_forms",
                            "words_with_chinese", "phrases_with_chinese")}
    stats["cedict_entries"] = len(cedict_entries)
    stats["wordnet_lemmas"] = len(lemmas)

    readings = chinese_readings(cedict_entries, fitter, stats)
    chinese = []
    for at, (word, word_readings) in enumerate(readings.items()):
        text = entries.chinese_text(fitter, word_readings)
        if text is None:
            stats["chinese_without_senses"] += 1
        else:
            chinese.append((word, text))
        if progress and at % 4096 == 0:
            progress(at, len(readings) * 2)

    # Only words that made it into the dictionary may be offered as
    # translations, with the senses as they will be shown.
    shown = {word for word, _ in chinese}
    index = ReverseIndex((word, [s for r in readings[word] for s in r.senses])
                         for word in readings if word in shown)

    words, phrases = [], []
    plain = index.plain_keys()
    keys = set(lemmas) | {k for k in plain if _EXTRA_HEADWORD.match(k)}
    for at, key in enumerate(sorted(keys)):
        lemma = lemmas.get(key)
        phrase = " " in key
        if not english_key_ok(key, phrase):
            stats["wordnet_keys_rejected"] += lemma is not None
            continue
        if phrase:
            equivalents = index.merged(key, entries.PHRASE_EQUIVALENTS)
            text = entries.phrase_gloss(fitter, lemma, equivalents)
            if text:
                phrases.append((key, text))
                stats["phrases_with_chinese"] += bool(equivalents)
        else:
            bare = index.bare(key, entries.WORD_EQUIVALENTS)
            verb = index.verb(key, entries.WORD_EQUIVALENTS)
            text = entries.word_text(fitter, lemma, bare, verb)
            if text:
                words.append((key, text))
                stats["words_with_chinese"] += bool(bare or verb)
                stats["extra_headwords"] += lemma is None
        if progress and at % 4096 == 0:
            progress(len(readings) + at * len(readings) // max(len(keys), 1),
                     len(readings) * 2)
    add_irregular_forms(words, exceptions or {}, fitter, stats)
    if progress:
        progress(1, 1)
    stats.update(words=len(words), phrases=len(phrases), chinese=len(chinese))
    return words, phrases, chinese, stats
