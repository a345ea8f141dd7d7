#!/usr/bin/env python3
"""How much of ordinary English a compiled dictionary answers.

    coverage_report.py --vokadic PATH --dict DIR TEXT... [--json OUT]

Takes every distinct word form of the given texts (a licence file that
Debian installs serves well: plain running English with its inflected and
derived forms), lower-cased, asks the engine for each through the vokadic
host's batch mode, and counts the forms that resolve to a headword: as
they stand, or through the engine's inflection and affix rules.
"""

import argparse
import collections
import json
import os
import re
import subprocess
import sys

_WORD = re.compile(r"[A-Za-z]+")
# A possessive or a contraction's tail is no word form of its own.
_APOSTROPHE_TAIL = re.compile(r"['\u2019](?:s|t|d|ll|re|ve|m)\b", re.IGNORECASE)
# Unresolved forms listed in the report, most frequent first.
SHOWN_MISSES = 25


def word_forms(paths):
    """form -> number of occurrences, over all texts."""
    counts = collections.Counter()
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as text:
            for line in text:
                line = _APOSTROPHE_TAIL.sub("", line)
                counts.update(w.lower() for w in _WORD.findall(line))
    return counts


def resolve(vokadic, folder, forms):
    """form -> headword, or None, through `vokadic --dict folder --json`."""
    request = "".join(form + "\n" for form in forms)
    done = subprocess.run([vokadic, "--dict", folder, "--json"], input=request.encode(),
                          capture_output=True, check=False)
    if done.returncode not in (0, 1):
        raise RuntimeError(done.stderr.decode(errors="replace").strip())
    answers = [json.loads(line) for line in done.stdout.decode().splitlines() if line]
    if len(answers) != len(forms):
        raise RuntimeError(f"{len(answers)} answers for {len(forms)} requests")
    resolved = {}
    for form, answer in zip(forms, answers):
        found = answer.get("found") and answer.get("label") == "单词"
        resolved[form] = answer.get("headword") if found else None
    return resolved


def report(counts, resolved):
    forms = len(counts)
    hits = [f for f in counts if resolved.get(f)]
    exact = [f for f in hits if resolved[f] == f]
    tokens = sum(counts.values())
    hit_tokens = sum(counts[f] for f in hits)
    misses = sorted((f for f in counts if not resolved.get(f)),
                    key=lambda f: (-counts[f], f))
    return {
        "forms": forms,
        "resolved": len(hits),
        "resolved_as_headword": len(exact),
        "resolved_by_rules": len(hits) - len(exact),
        "tokens": tokens,
        "resolved_tokens": hit_tokens,
        "misses": misses,
    }


def percent(part, whole):
    return f"{100.0 * part / whole:.1f}%" if whole else "-"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vokadic", required=True, help="the vokadic host program")
    parser.add_argument("--dict", required=True, help="the dictionary folder")
    parser.add_argument("--json", help="write the figures as JSON here")
    parser.add_argument("texts", nargs="+")
    args = parser.parse_args(argv)

    counts = word_forms(args.texts)
    forms = sorted(counts)
    try:
        resolved = resolve(args.vokadic, args.dict, forms)
    except (OSError, RuntimeError, ValueError) as error:
        print(f"coverage_report: {error}", file=sys.stderr)
        return 1
    figures = report(counts, resolved)
    by_rules = sorted(((f, resolved[f]) for f in forms
                       if resolved.get(f) and resolved[f] != f),
                      key=lambda pair: (-counts[pair[0]], pair[0]))
    where = (", ".join(args.texts) if len(args.texts) <= 3 else
             f"{len(args.texts)} texts ({', '.join(os.path.basename(t) for t in args.texts)})")
    print(f"word forms in {where}: {figures['forms']} distinct, "
          f"{figures['tokens']} in running text")
    print(f"  resolved to a headword: {figures['resolved']} "
          f"({percent(figures['resolved'], figures['forms'])}); "
          f"{figures['resolved_as_headword']} as they stand, "
          f"{figures['resolved_by_rules']} through the inflection and affix rules")
    print(f"  running text covered:   {figures['resolved_tokens']} of {figures['tokens']} "
          f"({percent(figures['resolved_tokens'], figures['tokens'])})")
    if by_rules:
        print("  e.g. " + ", ".join(f"{f} -> {h}" for f, h in by_rules[:12]))
    if figures["misses"]:
        print("  not resolved, most frequent first: " +
              ", ".join(figures["misses"][:SHOWN_MISSES]))
    if args.json:
        figures["by_rules_examples"] = by_rules[:50]
        with open(args.json, "w", encoding="utf-8") as out:
            json.dump(figures, out, indent=2, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
