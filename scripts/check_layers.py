#!/usr/bin/env python3
"""Checks the #include lines of src/ against the engine's layer order.

Each folder of src/ is a layer, and a file may include headers of its own
layer and of the layers below it, never of one above:

    platform    the operating system, and nothing else of the engine
    store       the data files: record reads, the resident tables, searches
    morphology  headword resolution over the store's searches
    lookup      the answers: English word, phrase, Chinese, the routing
    browse      the word list, its fills, neighbours and pages
    engine      the state, attach and detach, SearchWords, the Engine object

writer/ (the data-file writer, not part of the library) sits beside the
engine: it may use platform, store, morphology and encoding/ (GB2312 and
UTF-8 for the writer and the tools, not part of the library either, and
using nothing else of src/). Headers without a folder
(the public vokadic.h) may be included anywhere. Outside platform/, no
library file includes an operating system header: that is the one layer
that talks to the system.

Usage: check_layers.py [SOURCE_ROOT]   (the repository root; default: here)
Prints every include that breaks the order and exits 1, or exits 0.
"""
import pathlib
import re
import sys

# Each layer with the layers it may include (its own always allowed).
LAYERS = {
    "platform": [],
    "store": ["platform"],
    "morphology": ["store", "platform"],
    "lookup": ["morphology", "store", "platform"],
    "browse": ["lookup", "morphology", "store", "platform"],
    "engine": ["browse", "lookup", "morphology", "store", "platform"],
    "encoding": [],
    "writer": ["encoding", "morphology", "store", "platform"],
}
# The library's layers: the ones that must not reach the system directly.
LIBRARY = ["store", "morphology", "lookup", "browse", "engine"]
SYSTEM_HEADERS = re.compile(
    r"^(unistd|fcntl|dlfcn|pthread|windows|winbase|io|direct)\.h$|^(sys|arpa|netinet)/")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = {".h", ".cc", ".in"}


def check_file(path, layer):
    """The broken includes of one file, as 'path:line: why' strings."""
    problems = []
    allowed = set(LAYERS[layer]) | {layer}
    text = path.read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        found = INCLUDE.match(line)
        if not found:
            continue
        bracket, name = found.groups()
        if bracket == "<":
            if layer in LIBRARY and SYSTEM_HEADERS.search(name):
                problems.append(f"{path}:{number}: {layer} includes the system header <{name}>;"
                                " only platform/ talks to the system")
            continue
        target = name.split("/", 1)[0] if "/" in name else None
        if target is None or target not in LAYERS:
            continue
        if target not in allowed:
            problems.append(f"{path}:{number}: {layer} includes {name}, "
                            f"but {target} is not below {layer}")
    return problems


def check_tree(root):
    src = pathlib.Path(root) / "src"
    if not src.is_dir():
        return [f"{src}: no such folder"]
    problems = []
    for layer in LAYERS:
        folder = src / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.is_file() and path.suffix in SOURCE_SUFFIXES:
                problems += check_file(path, layer)
    unknown = [p.name for p in src.iterdir() if p.is_dir() and p.name not in LAYERS]
    problems += [f"{src / name}: a folder of src/ that has no place in the layer order"
                 for name in unknown]
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else "."
    problems = check_tree(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layer order "
              "(scripts/check_layers.py, docs/engine.md)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
