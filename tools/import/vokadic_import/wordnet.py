"""WordNet 3.0 database reader (the index.* and data.* files): the import
takes its lemmas, collocations and corpus-tagged sense counts as evidence.

index.POS: `lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt
tagsense_cnt synset_offset...`, the offsets in sense order (most frequent
first). data.POS: one synset per line, found by its byte offset, the gloss
after " | ". Lines that begin with a space are the licence header.
Lemmas are lower case; a multi-word collocation joins its words with '_'.
"""

import os
from dataclasses import dataclass, field

PARTS_OF_SPEECH = (("noun", "n."), ("verb", "v."), ("adj", "adj."), ("adv", "adv."))


@dataclass
class Sense:
    label: str          # "n.", "v.", "adj.", "adv."
    definition: str


@dataclass
class Lemma:
    text: str                                   # words joined by spaces
    senses: dict = field(default_factory=dict)  # label -> [definition, ...]
    tagged: dict = field(default_factory=dict)  # label -> tagged sense count

    def labels(self):
        """Parts of speech, the most used (by tagged senses) first."""
        order = {label: i for i, (_, label) in enumerate(PARTS_OF_SPEECH)}
        return sorted(self.senses, key=lambda l: (-self.tagged.get(l, 0), order[l]))


def definition_of(gloss):
    """The definition part of a gloss, without its quoted examples."""
    gloss = gloss.strip()
    cut = gloss.find('; "')
    if cut >= 0:
        gloss = gloss[:cut]
    elif gloss.startswith('"'):
        return ""
    return gloss.strip().rstrip(";").strip()


def read_glosses(path):
    """synset offset -> definition, for one data file."""
    glosses = {}
    with open(path, encoding="utf-8", errors="replace") as data:
        for line in data:
            if line.startswith(" "):
                continue
            bar = line.find(" | ")
            if bar < 0:
                continue
            glosses[int(line[:8])] = definition_of(line[bar + 3:])
    return glosses


def read_index(path):
    """(lemma, tagged sense count, [synset offsets]) for one index file."""
    with open(path, encoding="utf-8", errors="replace") as index:
        for line in index:
            if line.startswith(" "):
                continue
            fields = line.split()
            if len(fields) < 6:
                continue
            synsets = int(fields[2])
            pointers = int(fields[3])
            tagged = int(fields[5 + pointers])
            offsets = [int(f) for f in fields[6 + pointers:6 + pointers + synsets]]
            yield fields[0], tagged, offsets


def read(folder, progress=None):
    """lemma text -> Lemma, over the four parts of speech."""
    lemmas = {}
    for step, (name, label) in enumerate(PARTS_OF_SPEECH):
        glosses = read_glosses(os.path.join(folder, "data." + name))
        for raw, tagged, offsets in read_index(os.path.join(folder, "index." + name)):
            text = raw.replace("_", " ")
            lemma = lemmas.get(text)
            if lemma is None:
                lemma = lemmas[text] = Lemma(text)
            definitions = [glosses[o] for o in offsets if glosses.get(o)]
            lemma.senses[label] = definitions
            lemma.tagged[label] = tagged
        if progress:
            progress(step + 1, len(PARTS_OF_SPEECH))
    return lemmas
