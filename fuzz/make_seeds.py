#!/usr/bin/env python3
"""Writes the seed corpora of the fuzzers into fuzz/corpus/.

The request and damage encodings are described in fuzz/request_stream.h and
fuzz/file_mutations.h; this script is their one writer of hand-made inputs.
Run it again after changing an encoding: it replaces the seeds it made.
The source fuzzer also takes data/sample.vokadic as a seed (scripts/fuzz.sh).
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

# control byte: mode kinds and option bits
TRANSLATE, PREVIOUS, NEXT, PAGE2, PAGE3, PAGE_N, MODE_I32, MODE_EXTREME = range(8)
WHOLE, RELATED, TRANSLATE_NEIGHBOUR, PHRASE_LIST, MORE_FLAGS = 0x08, 0x10, 0x20, 0x40, 0x80

ZHONG, GUO, REN, MIN = b"\xd6\xd0", b"\xb9\xfa", b"\xc8\xcb", b"\xc3\xf1"


def request(source=b"", mode=TRANSLATE, options=0, size=1024, fill=0x7E,
            mode_arg=None, more_flags=None, key=None, heap=None):
    control = mode | options | (MORE_FLAGS if more_flags is not None else 0)
    out = bytes([control])
    if mode == PAGE_N:
        out += bytes([mode_arg])
    elif mode == MODE_I32:
        out += struct.pack("<i", mode_arg)
    elif mode == MODE_EXTREME:
        out += bytes([mode_arg])
    if more_flags is not None:
        out += struct.pack("<I", more_flags)
    if size <= 240:
        out += bytes([size - 1])
    else:
        high = (size - 1) // 65536
        out += bytes([0xF0 | high]) + struct.pack("<H", size - 1 - 65536 * high)
    out += bytes([fill])
    out += bytes([0]) if heap is None else bytes([1, heap[0], heap[1]])
    if key is not None:
        out += bytes([0xFE]) + struct.pack("<H", key) + bytes([len(source)]) + source
    elif len(source) < 0xFE:
        out += bytes([len(source)]) + source
    else:
        out += bytes([0xFF]) + struct.pack("<H", len(source)) + source
    return out


def operation(kind, target, a, b):
    return bytes([kind, target]) + struct.pack("<II", a & 0xFFFFFFFF, b & 0xFFFFFFFF)


def damage(*operations):
    return bytes([len(operations)]) + b"".join(operations)


REQUEST_SEEDS = {
    "translate_words": [
        request(b"Take off your coat", options=RELATED),
        request(b"take", options=RELATED),
        request(b"take", options=RELATED, size=40),
        request(b"apple", size=1),
        request(b"apple", size=12),
        request(b"look after", options=WHOLE),
        request(b"Gives Up", options=WHOLE),
        request(b"Running,", options=WHOLE),
        request(b"(apple),", options=WHOLE),
        request(b"1998!", options=WHOLE),
    ],
    "translate_chinese": [
        request(ZHONG + GUO + REN + MIN),
        request(ZHONG + GUO, options=WHOLE),
        request(ZHONG + GUO + REN + MIN + b"\xb4\xf3", options=WHOLE),
        request(ZHONG + GUO + REN, size=22),
        request(b"\xd6"),
    ],
    "browse_sequence": [
        request(b"apple", mode=NEXT),
        request(b"apply", mode=NEXT),
        request(b"apple", mode=PREVIOUS, options=TRANSLATE_NEIGHBOUR | RELATED),
        request(b"bag", mode=PAGE2),
        request(b"bag", mode=PAGE_N, mode_arg=40, size=200),
        request(b"a", mode=MODE_EXTREME, mode_arg=0, size=5000),
        request(b"a", mode=MODE_EXTREME, mode_arg=1),
        request(b"take off", mode=PAGE3, options=PHRASE_LIST),
        request(b"take off", mode=NEXT, options=PHRASE_LIST | TRANSLATE_NEIGHBOUR),
        request(b"zap 00", mode=MODE_I32, mode_arg=1000, options=PHRASE_LIST,
                size=4000),
        request(ZHONG + GUO, mode=NEXT),
        request(ZHONG, mode=PAGE3, options=TRANSLATE_NEIGHBOUR),
    ],
    "keys": [
        request(b"", key=0),
        request(b" up", key=7),
        request(b"", key=400, options=RELATED),
        request(b"", key=420, mode=NEXT, options=TRANSLATE_NEIGHBOUR),
        request(b"", key=500, options=WHOLE),
        request(b"", key=520, mode=PAGE2),
    ],
    "long_sources": [
        request(b"q" * 250 + b"!", options=WHOLE),
        request(b"apple " + b"z" * 400),
        request(b"x" * 255, options=WHOLE),
        request(b"x" * 256, mode=NEXT),
        request(b"apple\x00junk after the terminator", options=WHOLE),
        request(b"take\x00" + b"o" * 300, options=RELATED),
        request(b"\xd6" * 300, mode=PAGE2),
        request(b"b" * 300, mode=PREVIOUS, options=TRANSLATE_NEIGHBOUR),
    ],
    "heap_refusals": [
        request(b"Take off your coat", heap=(0, 1)),
        request(b"take", options=RELATED, heap=(0, 1)),
        request(b"take", options=RELATED, heap=(1, 1)),
        request(b"zap 00", mode=MODE_I32, mode_arg=1000, options=PHRASE_LIST, heap=(0, 1)),
        request(b"zap 00", mode=MODE_I32, mode_arg=1000, options=PHRASE_LIST, heap=(0, 2)),
        request(b"a", mode=PAGE2, heap=(0, 255)),
        request(b"azz", mode=NEXT, heap=(1, 255)),
    ],
    "gate_and_flags": [
        request(b"apple", more_flags=0x2),
        request(b"apple", more_flags=0xFFF00000),
        request(b"apple", mode=NEXT, more_flags=0x8000),
        request(b"apple", mode=NEXT, more_flags=0x80000000),
        request(b"apple", mode=NEXT),
        request(b""),
    ],
}

# Damage, then a request or two after the fixed round.
DATA_SEEDS = {
    "intact": damage() + request(b"take", options=RELATED),
    "group_past_end": damage(operation(0, 0, 4, 0)) + request(b"take"),
    "group_negative": damage(operation(0, 2, 2, 1 | 8 * 50)) + request(ZHONG + GUO),
    "group_decreasing": damage(operation(0, 1, 8, 2)) + request(b"take off", options=WHOLE),
    "group_not_divisible": damage(operation(0, 0, 3, 3)) + request(b"a", mode=PAGE2),
    "group_extremes": damage(operation(0, 1, 99, 5), operation(0, 0, 0, 6)),
    "truncated_tables": damage(operation(1, 0, 410, 0), operation(1, 2, 3, 0)),
    "truncated_records": damage(operation(1, 4, 20, 0), operation(1, 8, 5, 0)),
    "missing_files": damage(operation(2, 3, 0, 0), operation(2, 7, 0, 0),
                            operation(2, 11, 0, 0)),
    "pointer_counts": damage(operation(3, 0, 0, 2 * 1), operation(3, 0, 5, 2 * 3)),
    "pointer_offsets": damage(operation(3, 1, 1, 2 * 6 + 1), operation(3, 2, 0, 2 * 7 + 1)),
    "directory_lengths": damage(operation(4, 0, 0, 2 * 1), operation(4, 2, 1, 2 * 1)),
    "directory_offsets": damage(operation(4, 1, 0, 2 * 2 + 1), operation(4, 0, 3, 2 * 7 + 1)),
    "link_lengths": damage(operation(5, 0, 0, 1 + 5 * 0), operation(5, 0, 0, 0 + 5 * 200)),
    "link_offsets": damage(operation(5, 0, 0, 4 + 5 * 1), operation(5, 0, 1 << 16, 4 + 5 * 7)),
    "overwrite_and_append": damage(operation(6, 5, 0, 0xFFFFFFFF), operation(7, 1, 0x41, 30)),
}

SOURCE_SEEDS = {
    "small.vokadic": (
        "# words, phrases and Chinese words\n"
        "[words]\n"
        "take\tv. 拿, 取\\nn. 一次拍摄\n"
        "off\tadv. 离开\n"
        "[phrases]\n"
        "take off\t脱下; 起飞\n"
        "[chinese]\n"
        "中国\tChina\n"
        "中国人\tChinese\\tperson\n"
    ).encode("utf-8"),
    "crlf_bom.vokadic": ("\ufeff[words]\r\napple\tn. 苹果\r\n[phrases]\r\n"
                         "an apple a day\t一天一苹果\r\n").encode("utf-8"),
    "errors.vokadic": (
        "orphan\tbefore any section\n"
        "[nouns]\n"
        "[words]\n"
        "two words\tspace in a headword\n"
        "tab\tone\ttwo\n"
        "bad\\escape\tx\\q\n"
        "take\tfirst\n"
        "take\tagain\n"
        "[chinese]\n"
        "abc\tnot Chinese\n"
    ).encode("utf-8"),
    "limits.vokadic": (
        "[words]\n" + "w" * 99 + "\tninety-nine\n" + "w" * 100 + "\ttoo long\n"
        "[phrases]\n" + "p " * 49 + "p\tlongest phrase\n"
        "long gloss\t" + "g" * 300 + "\n"
        "[chinese]\n" + "学" * 49 + "\tforty-nine\n" + "学" * 50 + "\tfifty\n"
    ).encode("utf-8"),
    "invalid_utf8.vokadic": b"[words]\nbad\t\xff\xfe\n[chinese]\n\xe4\xb8\tcut\n",
}


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for name, requests in REQUEST_SEEDS.items():
        write(os.path.join(CORPUS, "requests"), name, b"".join(requests))
    for name, data in DATA_SEEDS.items():
        write(os.path.join(CORPUS, "data_files"), name, data)
    for name, data in SOURCE_SEEDS.items():
        write(os.path.join(CORPUS, "source"), name, data)


if __name__ == "__main__":
    main()
