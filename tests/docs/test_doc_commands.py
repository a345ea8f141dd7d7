#!/usr/bin/env python3
"""Runs every command that README.md (after its quick start) and docs/*.md
show, as a reader would after the quick start, and fails on any that
errors. A few cannot run here; each of those is skipped with its reason.

    test_doc_commands.py --source REPO --build BUILD_DIR

Commands run in a scratch folder holding `build` (a link to BUILD_DIR) and
`data` (the repository's), with BUILD_DIR/bin first on PATH and HOME and
the XDG folders in the scratch folder. A command of a ```sh block must exit
0. A "$ " example must exit as its shown output says: non-zero after an
error message ("vokadic: ..."), 1 after "No entry" or "Nothing", else 0;
and print what it shows, standard output and error together, unless its
output is only an illustration (ILLUSTRATIVE).
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import doc_commands  # noqa: E402

TIMEOUT_SECONDS = 120

# (pattern searched in the command, why it is not run here)
SKIPPED = [
    (r"^(FUZZ_FORK=\d+ )?scripts/", "a script with a build or a long run of its own; CI runs it"),
    (r"out/open-dictionary|out/benchmarks|build-open/|build-bench/",
     "needs the full dictionary (scripts/open-dictionary.sh)"),
    (r"vokadic-server|^dict -h|^curl |^kill %1", "needs a running server"),
    (r"^cmake (-S|--preset|--build)", "a build; the quick start has built"),
    (r"^cmake --install .*/usr/local", "installs into the system"),
    (r"^cc host\.c", "needs a host program of your own (host.c)"),
    (r"^ctest ", "runs the test suite this test belongs to"),
    (r"build/windows/|build-win32", "needs the Windows cross-build (VOKADIC_WINDOWS=ON)"),
    (r"build-fuzz/", "needs a fuzz build and a crash file"),
    (r"_tests --gtest_filter", "runs part of the test suite this test belongs to"),
    (r"\$n\b|^vokadic --dict d take", "a step of a loop the text describes ($n)"),
]

# "$ " examples whose output stands for what a reader sees elsewhere, not
# for this build's output: (pattern, why); only their status is checked.
# Every other example must print what it shows.
ILLUSTRATIVE = [
    (r"--info$", "the paths of an installed system and a user's home"),
    (r"--dict ~/(empty|broken)", "folders of the reader's own"),
    (r"--json --related take$", "an answer shortened with ..."),
]
# An example that shows the status of the one before it.
LAST_STATUS = "echo $?"

ERROR_PREFIX = re.compile(r"^vokadic(-\w+)?: ")
NOT_FOUND = ("No entry for", "Nothing after", "Nothing before", "No headwords near")


def skip_reason(text):
    for pattern, reason in SKIPPED:
        if re.search(pattern, text):
            return reason
    return None


def expected_status(command):
    """None for "must be 0"; else a predicate on the exit status."""
    shown = [line for line in command.shown if line.strip()]
    if not shown:
        return lambda status: status == 0, "0"
    if ERROR_PREFIX.match(shown[0]):
        return lambda status: status != 0, "non-zero (an error is shown)"
    if any(line.startswith(NOT_FOUND) for line in shown):
        return lambda status: status == 1, "1 (nothing found is shown)"
    return lambda status: status == 0, "0"


def output_mismatch(command, output):
    """None when `output` is what `command` shows (or shows nothing
    literal); else the two, for the report."""
    shown = list(command.shown)
    while shown and not shown[-1].strip():
        shown.pop()
    if not shown or any(re.search(pattern, command.text) for pattern, _ in ILLUSTRATIVE):
        return None
    got = output.rstrip("\n").split("\n")
    if got == shown:
        return None
    return "  shown:\n    " + "\n    ".join(shown) + "\n  printed:\n    " + "\n    ".join(got)


def main(argv=None):
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args(argv)
    files = [os.path.join(args.source, "README.md")] + sorted(
        glob.glob(os.path.join(args.source, "docs", "*.md")))

    failures, ran, skipped = [], 0, 0
    with tempfile.TemporaryDirectory(prefix="vokadic-doc-commands-") as scratch:
        os.symlink(os.path.abspath(args.build), os.path.join(scratch, "build"))
        os.symlink(os.path.join(os.path.abspath(args.source), "data"), os.path.join(scratch, "data"))
        environment = {key: value for key, value in os.environ.items()
                       if key != "VOKADIC_DICT" and not key.startswith("XDG_")}
        environment.update({
            "PATH": os.path.join(os.path.abspath(args.build), "bin") + os.pathsep +
                    environment.get("PATH", ""),
            "HOME": scratch,
            "XDG_CONFIG_HOME": os.path.join(scratch, ".config"),
            "XDG_DATA_HOME": os.path.join(scratch, ".local", "share"),
            "XDG_STATE_HOME": os.path.join(scratch, ".local", "state"),
            "TMPDIR": scratch,
        })
        for path in files:
            status = None
            for command in doc_commands.commands(path):
                reason = skip_reason(command.text)
                if reason:
                    print(f"skip {command.where()}: {command.text}\n     ({reason})")
                    skipped += 1
                    continue
                accept, wanted = expected_status(command)
                ran += 1
                if command.text == LAST_STATUS:
                    # What a shell would echo: the status of the example before.
                    output, ok = f"{status}\n", True
                else:
                    try:
                        # One stream, as a terminal shows standard output and error.
                        run = subprocess.run(["bash", "-o", "pipefail", "-c", command.text],
                                             cwd=scratch, env=environment,
                                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                             stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS)
                        status, output = run.returncode, run.stdout.decode("utf-8", "replace")
                    except subprocess.TimeoutExpired:
                        status, output = None, f"no end after {TIMEOUT_SECONDS} s"
                    ok = status is not None and accept(status)
                mismatch = output_mismatch(command, output) if ok else None
                ok = ok and mismatch is None
                print(f"{'ok  ' if ok else 'FAIL'} {command.where()}: {command.text} (exit {status})")
                if mismatch:
                    failures.append(f"{command.where()}: {command.text}\n" + mismatch)
                elif not ok:
                    failures.append(f"{command.where()}: {command.text}\n"
                                    f"  exit {status}, wanted {wanted}\n  " +
                                    output.strip().replace("\n", "\n  ")[:2000])
    print(f"\n{ran} commands run, {skipped} skipped, {len(failures)} failed")
    for failure in failures:
        print("\n" + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
