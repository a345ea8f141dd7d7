"""Our transcriptions of the commonest function words, weak form first
(tools/import/data/weak_forms.tsv): "a" is [ə, eɪ], where ECDICT gives
only [ei]."""

from . import data_files, ipa

DATA_FILE = data_files.path("weak_forms.tsv")


def parse(lines):
    """word -> ipa.Reading from the table's text lines; raises ValueError
    on a row that is not WORD <TAB> IPA, or whose IPA has a character no
    sound stands for, or a word given twice."""
    table = {}
    for number, text in data_files.rows(lines):
        word, tab, written = text.partition("\t")
        alternatives = [a.strip() for a in written.split(ipa.SEPARATOR.strip())]
        if not tab or not word or word != word.strip() or not all(alternatives):
            raise ValueError(f"weak forms, line {number}: not WORD<TAB>IPA: {text!r}")
        if any(not set(a) <= ipa.ALLOWED for a in alternatives):
            raise ValueError(f"weak forms, line {number}: not IPA: {written!r}")
        if word in table:
            raise ValueError(f"weak forms, line {number}: {word!r} again")
        table[word] = ipa.Reading(alternatives=alternatives)
    return table


def load(path=DATA_FILE):
    return data_files.read(path, parse)
