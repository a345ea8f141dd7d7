"""Hand-checked first lines for the function words and a few common words
(tools/import/data/first_lines.tsv).

ECDICT's lines for the commonest words often lead with a rare sense (*that*:
conj. 以致, 因为; *still*: conj. 然而) or miss the sense text needs most
(*to* before a verb, *do* as an auxiliary). A learner's dictionary gives
such words checked first lines; these come first in the entry, and the
ECDICT general lines of a part of speech they already give are left out.
"""

import re

from . import data_files, senses

DATA_FILE = data_files.path("first_lines.tsv")


# The parts of speech a checked line gives: its own, and those it names
# after a "; " ("v. 是, 在; aux. (构成进行时...)" gives v. and aux.).
_PARTS_NAMED = re.compile(r"(?:^|;\s*)((?:[a-z]{1,6}\.\s*)+)(?=\S)")


def parse(lines):
    """word -> [line, ...] from the table's text lines; raises ValueError
    on a row that is not WORD <TAB> LINE."""
    table = {}
    for number, text in data_files.rows(lines):
        word, tab, line = text.partition("\t")
        if not tab or not word or word != word.strip() or not line.strip():
            raise ValueError(f"first lines, line {number}: not WORD<TAB>LINE: {text!r}")
        table.setdefault(word, []).append(line.strip())
    return table


def load(path=DATA_FILE):
    return data_files.read(path, parse)


def merged(curated, lines):
    """The curated lines (texts) first, then the ordered ECDICT lines
    (senses.Line) without the general lines of a part the curated ones
    already give, nor a line the same as one of them."""
    head = [senses.classify(text) for text in curated]
    parts = {part.strip() for text in curated for part in _PARTS_NAMED.findall(text)}
    texts = {line.text for line in head}
    rest = [line for line in lines if line.text not in texts and
            not (line.kind == senses.GENERAL and line.part in parts)]
    return head + rest
