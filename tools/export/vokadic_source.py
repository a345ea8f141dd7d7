"""Reading vokadic-build source (docs/source-format.md), as vokadic-dump
writes it: the entries of a compiled dictionary, back as UTF-8 text."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import xsampa_ipa  # noqa: E402

SECTIONS = ("words", "phrases", "chinese")
_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}


def unescape(text):
    out, at = [], 0
    while at < len(text):
        character = text[at]
        if character == "\\" and at + 1 < len(text) and text[at + 1] in _ESCAPES:
            out.append(_ESCAPES[text[at + 1]])
            at += 2
            continue
        out.append(character)
        at += 1
    return "".join(out)


def read(path):
    """(section, key, text) for every entry, in file order."""
    section = None
    with open(path, encoding="utf-8-sig") as source:
        for number, line in enumerate(source, 1):
            line = line.rstrip("\r\n")
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if stripped.startswith("[") and stripped.endswith("]"):
                section = stripped[1:-1]
                if section not in SECTIONS:
                    raise ValueError(f"{path}:{number}: unknown section [{section}]")
                continue
            key, tab, text = line.partition("\t")
            if not tab or section is None:
                raise ValueError(f"{path}:{number}: not an entry line")
            yield section, key, unescape(text)


def shown(path):
    """read()'s entries as a reader sees them: the stored X-SAMPA
    transcriptions in IPA, which the exports' UTF-8 formats can carry."""
    for section, key, text in read(path):
        yield section, key, xsampa_ipa.entry_with_ipa(section, key, text)
