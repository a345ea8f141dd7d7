"""The tables of our own that the import reads (tools/import/data/): where
they are, and their lines without comments and blank lines."""

import os

FOLDER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data")
COMMENT = "#"


def path(name):
    """A table's path, found beside the package, not from the working folder."""
    return os.path.join(FOLDER, name)


def rows(lines):
    """(line number, text without its line end) of the lines that hold data."""
    for number, raw in enumerate(lines, 1):
        text = raw.rstrip("\r\n")
        if text.strip() and not text.startswith(COMMENT):
            yield number, text


def read(name_or_path, parse):
    """parse(lines) of a table, by its name in the data folder or a path."""
    where = name_or_path if os.sep in name_or_path else path(name_or_path)
    with open(where, encoding="utf-8") as source:
        return parse(source)
