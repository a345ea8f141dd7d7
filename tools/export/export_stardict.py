#!/usr/bin/env python3
"""Exports a vokadic dictionary to the StarDict format, for comparison runs.

    vokadic-dump DIR -o dump.vokadic
    export_stardict.py dump.vokadic OUTDIR [--name NAME]

Writes NAME.ifo, NAME.idx and NAME.dict (uncompressed) into OUTDIR: every
headword, phrase and Chinese word with its entry text (an English word's
transcription in IPA: vokadic_source.shown), as StarDict's file format
describes them:
- .dict: the entry texts one after the other, plain UTF-8 (sametypesequence=m,
  so no type byte and no terminator);
- .idx: per entry the key in UTF-8 with its NUL, then the text's offset and
  size in .dict as 32-bit big-endian numbers, the entries sorted the way
  StarDict's readers search them (ASCII case folded first, then bytes);
- .ifo: the "StarDict's dict ifo file" text header with the counts.
"""

import argparse
import datetime
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import vokadic_source  # noqa: E402

IFO_MAGIC = "StarDict's dict ifo file"
IFO_VERSION = "2.4.2"
# StarDict keeps keys below 256 bytes with their NUL.
MAX_KEY_BYTES = 255


def stardict_order(key):
    """g_ascii_strcasecmp, then strcmp: the order StarDict's lookups bisect."""
    return (key.lower(), key)  # bytes.lower() folds ASCII letters only


def export(entries, folder, name, description=""):
    """entries: (key, text) pairs. Returns the number of entries written."""
    records = []
    for key, text in entries:
        encoded = key.encode("utf-8")
        if not encoded or len(encoded) >= MAX_KEY_BYTES or b"\0" in encoded:
            continue
        records.append((encoded, text.encode("utf-8")))
    records.sort(key=lambda record: stardict_order(record[0]))

    os.makedirs(folder, exist_ok=True)
    index = bytearray()
    with open(os.path.join(folder, name + ".dict"), "wb") as body:
        offset = 0
        for key, text in records:
            body.write(text)
            index += key + b"\0" + struct.pack(">II", offset, len(text))
            offset += len(text)
    with open(os.path.join(folder, name + ".idx"), "wb") as out:
        out.write(index)
    info = [IFO_MAGIC, f"version={IFO_VERSION}", f"bookname={name}",
            f"wordcount={len(records)}", f"idxfilesize={len(index)}",
            "sametypesequence=m", f"date={datetime.date.today().isoformat()}"]
    if description:
        info.append("description=" + description.replace("\n", " "))
    with open(os.path.join(folder, name + ".ifo"), "w", encoding="utf-8",
              newline="\n") as out:
        out.write("\n".join(info) + "\n")
    return len(records)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Exports vokadic source to StarDict.")
    parser.add_argument("source", help="vokadic source, e.g. from vokadic-dump")
    parser.add_argument("folder", help="folder that receives NAME.ifo/.idx/.dict")
    parser.add_argument("--name", default="vokadic")
    parser.add_argument("--description", default="")
    args = parser.parse_args(argv)
    entries = ((key, text) for _, key, text in vokadic_source.shown(args.source))
    count = export(entries, args.folder, args.name, args.description)
    print(f"export_stardict: {count} entries -> {args.folder}/{args.name}.ifo")
    return 0


if __name__ == "__main__":
    sys.exit(main())
