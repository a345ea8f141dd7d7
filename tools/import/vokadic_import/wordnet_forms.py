"""WordNet's exception lists (noun.exc, verb.exc, adj.exc, adv.exc): the
irregular forms that no suffix rule reaches (am, mice, alumnae, airiest),
as a form -> [lemma, ...] table in the shape ecdict.read_lemmas gives.

They stand in for most of what lemma.en.txt adds to ECDICT's exchange
field, under WordNet's licence rather than that list's research-and-
education terms (docs/open-dictionary.md, "The lemma list").
"""

import os

EXCEPTION_FILES = ("noun.exc", "verb.exc", "adj.exc", "adv.exc")


def read_exceptions(folder):
    """form -> [lemma, ...] over the exception files in folder; forms and
    lemmas of several words (written with '_') and a form that is its own
    lemma are left out. A missing file is skipped: older WordNet packages
    lack adv.exc."""
    table = {}
    for name in EXCEPTION_FILES:
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                fields = line.split()
                if len(fields) < 2 or "_" in fields[0]:
                    continue
                form, lemmas = fields[0], table.setdefault(fields[0], [])
                for lemma in fields[1:]:
                    if lemma != form and "_" not in lemma and lemma not in lemmas:
                        lemmas.append(lemma)
                if not lemmas:
                    del table[form]
    return table


def merged(first, second):
    """Both tables in one, first's lemmas of a form before second's."""
    table = {form: list(lemmas) for form, lemmas in first.items()}
    for form, lemmas in second.items():
        known = table.setdefault(form, [])
        known.extend(l for l in lemmas if l not in known)
    return table
