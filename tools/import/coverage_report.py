#!/usr/bin/env python3
"""How much of ordinary English a compiled dictionary answers, word by word
in running text.

    coverage_report.py --vokadic PATH --dict DIR [--dict DIR...] TEXT... [--json OUT]
                       [--phrase-sample OUT.tsv] [--sample-size N]

Every word of the texts (a run between spaces without its outer
punctuation: it's, don't, machine-readable) is looked up as a reader would look it up: with the rest of its sentence
after it as context, through the vokadic host's batch mode (`--json`, one
request a line), so that phrases are detected as they stand in the text.
A token counts as answered when the engine answers, and as answered in
Chinese when the answer holds a Chinese character. --phrase-sample writes
a fixed random sample of the phrase answers with their sentences, for
judging by reading.
"""

import argparse
import collections
import gzip
import json
import os
import random
import re
import subprocess
import sys

# A token is what a reader picks: a run of text between spaces, without
# the punctuation around it (machine-readable and and/or stay whole, as a
# host passes them).
_TOKEN = re.compile(r"\S+")
# Punctuation around a token; digits stay, so that latin1 or 2nd is seen
# as what it is rather than as latin or nd.
_OUTER = re.compile(r"^[^A-Za-z0-9]+|[^A-Za-z0-9]+$")
_LETTER = re.compile(r"[A-Za-z]")
# Terminal formatting in text that a formatter wrote for a terminal (the
# man-db manual): escape sequences (ESC [ 1 m) and overstruck characters
# (x BACKSPACE x). A reader sees the letters only.
_TERMINAL_CODES = re.compile(r"\x1b\[[0-9;]*[A-Za-z]|.\x08")
_SENTENCE_END = re.compile(r"(?<=[.!?;:])\s+|\n\s*\n")
_CHINESE = re.compile(r"[\u4e00-\u9fff]")
# An English word as opposed to code, file names or list markers: letters
# with inner apostrophes or hyphens, a single letter only for a and I.
_ENGLISH_WORD = re.compile(r"^(?:[A-Za-z][a-z]*(?:['-][A-Za-z]+)*|a|A|I)$")


def english_word(token):
    return bool(_ENGLISH_WORD.match(token)) and (len(token) > 1 or token in "aAI")
# The host takes at most 255 bytes of source; a sentence is cut to this
# many characters at a space.
MAX_SOURCE = 200
SHOWN_MISSES = 25
SAMPLE_SEED = 20261224


def read_text(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rt", encoding="utf-8", errors="replace") as text:
        return _TERMINAL_CODES.sub("", text.read())


# Typographic punctuation as a reader's host sends it on: the engine's
# sentence is ASCII, and a curly quote or a dash must not cost the word its
# context.
_TYPOGRAPHY = str.maketrans({"\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"',
                             "\u2014": " -- ", "\u2013": "-", "\u2026": "...", "\u00a0": " "})


def _ascii_head(source, token_length):
    """The source up to the last space before its first character that is
    not ASCII, and at least the token."""
    first = next(at for at, c in enumerate(source) if not c.isascii())
    cut = source.rfind(" ", 0, first)
    return source[:cut] if cut >= token_length else source[:token_length]


def sentences(text):
    for part in _SENTENCE_END.split(text):
        part = " ".join(part.split())
        if part:
            yield part


def requests(paths):
    """(token, source) for every token of the texts, in order."""
    for path in paths:
        for sentence in sentences(read_text(path)):
            for found in _TOKEN.finditer(sentence):
                token = _OUTER.sub("", found.group(0))
                if not _LETTER.search(token):
                    continue
                start = found.start() + found.group(0).index(token)
                source = sentence[start:]
                if len(source) > MAX_SOURCE:
                    cut = source.rfind(" ", 0, MAX_SOURCE)
                    source = source[:cut if cut > 0 else MAX_SOURCE]
                source = source.translate(_TYPOGRAPHY)
                if not source.isascii():
                    source = _ascii_head(source, len(token))
                if source.isascii():
                    yield token.translate(_TYPOGRAPHY), source, sentence


def text_before(sentence, source):
    """What stands before `source` (a token and the rest of its sentence,
    as requests() makes it) in `sentence`, as the host takes it with
    --before; "" when the source is not the sentence's end as written."""
    written = sentence.translate(_TYPOGRAPHY)
    at = written.rfind(source)
    return written[:at].rstrip() if at > 0 else ""


def ask(vokadic, folders, sources):
    """source -> the host's JSON reply, for each distinct source. folders:
    the dictionary, or a stack of them (a str or a list)."""
    distinct = sorted(set(sources))
    request = "".join(s + "\n" for s in distinct)
    command = [vokadic, "--json"]
    for folder in [folders] if isinstance(folders, str) else folders:
        command += ["--dict", folder]
    done = subprocess.run(command, input=request.encode(),
                          capture_output=True, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError(done.stderr.decode(errors="replace").strip())
    replies = [json.loads(line) for line in done.stdout.decode().splitlines() if line]
    if len(replies) != len(distinct):
        raise RuntimeError(f"{len(replies)} answers for {len(distinct)} requests")
    return dict(zip(distinct, replies))


def percent(part, whole):
    return f"{100.0 * part / whole:.1f}%" if whole else "-"


def measure(items, replies):
    figures = collections.Counter()
    misses, no_chinese = collections.Counter(), collections.Counter()
    phrase_answers = []
    for token, source, sentence in items:
        reply = replies[source]
        word = english_word(token)
        figures["tokens"] += 1
        figures["word_tokens"] += word
        if not reply.get("found"):
            misses[token.lower()] += 1
            continue
        figures["answered"] += 1
        figures["word_answered"] += word
        if _CHINESE.search(reply.get("text", "")):
            figures["chinese"] += 1
            figures["word_chinese"] += word
        else:
            no_chinese[token.lower()] += 1
        if reply.get("label") == "词组":
            figures["phrases"] += 1
            phrase_answers.append((token, reply["headword"], reply.get("text", ""), sentence))
    return figures, misses, no_chinese, phrase_answers


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vokadic", required=True, help="the vokadic host program")
    parser.add_argument("--dict", required=True, action="append",
                        help="the dictionary folder; again for a stack")
    parser.add_argument("--json", help="write the figures as JSON here")
    parser.add_argument("--phrase-sample", help="write sampled phrase answers (TSV) here")
    parser.add_argument("--sample-size", type=int, default=80)
    parser.add_argument("texts", nargs="+")
    args = parser.parse_args(argv)

    items = list(requests(args.texts))
    try:
        replies = ask(args.vokadic, args.dict, [s for _, s, _ in items])
    except (OSError, RuntimeError, ValueError) as error:
        print(f"coverage_report: {error}", file=sys.stderr)
        return 1
    figures, misses, no_chinese, phrase_answers = measure(items, replies)
    tokens = figures["tokens"]
    where = (", ".join(args.texts) if len(args.texts) <= 3 else
             f"{len(args.texts)} texts")
    print(f"running text: {tokens} word tokens in {where}, each looked up with the rest of its sentence")
    print(f"  answered:             {figures['answered']} ({percent(figures['answered'], tokens)})")
    print(f"  answered in Chinese:  {figures['chinese']} ({percent(figures['chinese'], tokens)})")
    print(f"  answered by a phrase: {figures['phrases']} ({percent(figures['phrases'], tokens)})")
    words = figures["word_tokens"]
    print(f"  of them English words (letters, no code or list marks): {words}; "
          f"answered {figures['word_answered']} ({percent(figures['word_answered'], words)}), "
          f"in Chinese {figures['word_chinese']} ({percent(figures['word_chinese'], words)})")
    if misses:
        print("  not answered, most frequent first: " +
              ", ".join(f"{w} ({n})" for w, n in misses.most_common(SHOWN_MISSES)))
    if no_chinese:
        print("  answered without Chinese: " +
              ", ".join(f"{w} ({n})" for w, n in no_chinese.most_common(SHOWN_MISSES)))
    if args.phrase_sample and phrase_answers:
        chosen = random.Random(SAMPLE_SEED).sample(
            phrase_answers, min(args.sample_size, len(phrase_answers)))
        with open(args.phrase_sample, "w", encoding="utf-8") as out:
            out.write("token\tphrase\tgloss\tsentence\n")
            for row in chosen:
                out.write("\t".join(f.replace("\t", " ").replace("\n", " / ") for f in row) + "\n")
    if args.json:
        result = dict(figures)
        result["texts"] = args.texts
        result["misses"] = misses.most_common(200)
        result["without_chinese"] = no_chinese.most_common(200)
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(result, out, indent=2, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
