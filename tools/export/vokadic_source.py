"""Reading vokadic-build source (docs/source-format.md), as vokadic-dump
writes it: the entries of a compiled dictionary, back as UTF-8 text."""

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
