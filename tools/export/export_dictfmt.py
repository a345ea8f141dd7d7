#!/usr/bin/env python3
"""Writes a vokadic dictionary as dictfmt input, for a dictd comparison.

    export_dictfmt.py dump.vokadic OUT.txt
    dictfmt -c5 --utf8 --allchars -s NAME -u URL BASENAME < OUT.txt

The -c5 layout: each entry starts with a line of five underscores and a
blank line (dictfmt skips the line after the underscores); then comes the
headword on a line of its own, and the definition on the lines after it
(an English word's transcription in IPA: vokadic_source.shown).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import vokadic_source  # noqa: E402

SEPARATOR = "_____"


def export(entries, out):
    count = 0
    for key, text in entries:
        lines = text.split("\n")
        # A definition line of underscores would start a new entry.
        lines = [" " + line if line.startswith(SEPARATOR) else line for line in lines]
        out.write(f"{SEPARATOR}\n\n{key}\n" + "\n".join(lines) + "\n")
        count += 1
    return count


def main(argv=None):
    parser = argparse.ArgumentParser(description="Exports vokadic source as dictfmt -c5 input.")
    parser.add_argument("source")
    parser.add_argument("output")
    args = parser.parse_args(argv)
    with open(args.output, "w", encoding="utf-8", newline="\n") as out:
        count = export(((k, t) for _, k, t in vokadic_source.shown(args.source)), out)
    print(f"export_dictfmt: {count} entries -> {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
