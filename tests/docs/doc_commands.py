"""The commands that README.md and docs/*.md show, as a reader would type
them: every line of a ```sh block, and every "$ " line of another block
(with the output shown under it)."""

import os
import re

FENCE = re.compile(r"^```(\w*)\s*$")
PROMPT = "$ "
# In README.md, commands before this heading are the quick start itself.
QUICK_START_END = "After a build"


class Command:
    def __init__(self, path, line, text, shown):
        self.path, self.line, self.text, self.shown = path, line, text, shown

    def where(self):
        return f"{os.path.basename(self.path)}:{self.line}"


def commands(path):
    """Command objects of the Markdown file at `path`, in order."""
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    found = []
    language = None  # None outside a block
    started = not path.endswith("README.md")
    pending = ""
    for number, line in enumerate(lines, 1):
        if not started:
            started = QUICK_START_END in line
            continue
        fence = FENCE.match(line)
        if fence:
            language = fence.group(1) if language is None else None
            last = None
            continue
        if language is None:
            continue
        if language == "sh":
            stripped = line.strip()
            if not stripped or stripped.startswith("#"):
                continue
            if stripped.endswith("\\"):
                pending += stripped[:-1] + " "
                continue
            found.append(Command(path, number, pending + stripped, []))
            pending = ""
        elif line.startswith(PROMPT):
            last = Command(path, number, line[len(PROMPT):], [])
            found.append(last)
        elif last is not None:
            last.shown.append(line)
    return found
