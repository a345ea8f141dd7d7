"""Writing vokadic-build source (docs/source-format.md)."""

_ESCAPES = str.maketrans({"\\": "\\\\", "\t": "\\t", "\n": "\\n", "\r": ""})


def escape(text):
    """An entry text as one source line: line breaks, tabs and backslashes
    written as escapes."""
    return text.translate(_ESCAPES)


def write(path, header_lines, sections):
    """sections: (name, [(key, text), ...]) pairs; keys must be unique."""
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for line in header_lines:
            out.write(f"# {line}\n" if line else "#\n")
        for name, entries in sections:
            out.write(f"\n[{name}]\n")
            for key, text in entries:
                out.write(f"{key}\t{escape(text)}\n")
