"""The word list: words looked up at the prompt (on a pty) are kept, listed
by --history with their counts and dates, and written by --export-anki as
a CSV file that reads back with each word's phonetics, senses and
sentence; the file is bounded as the prompt's history is.

    word_list_test.py HOST DICTIONARY_FOLDER
"""

import csv
import datetime
import io
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HOST, FOLDER = sys.argv[1], sys.argv[2]
TIMEOUT = 30
PROMPT = b"vokadic>"


class WordList(unittest.TestCase):
    def setUp(self):
        self.state = tempfile.mkdtemp(prefix="vokadic-words-")
        self.env = {"PATH": os.environ.get("PATH", ""), "TERM": "dumb",
                    "XDG_STATE_HOME": self.state, "XDG_CONFIG_HOME": self.state,
                    "XDG_CACHE_HOME": "/nonexistent/vokadic-test"}
        self.words = os.path.join(self.state, "vokadic", "words")

    def tearDown(self):
        shutil.rmtree(self.state, ignore_errors=True)

    def prompt(self, lines):
        """Types `lines` at the prompt on a pty, each after the prompt shows."""
        leader, follower = pty.openpty()
        process = subprocess.Popen([HOST, "--dict", FOLDER], env=self.env, stdin=follower,
                                   stdout=follower, stderr=follower)
        os.close(follower)
        seen = b""

        def wait_for_prompt(count):
            nonlocal seen
            deadline = time.monotonic() + TIMEOUT
            while seen.count(PROMPT) < count and time.monotonic() < deadline:
                ready, _, _ = select.select([leader], [], [], 0.1)
                if ready:
                    seen += os.read(leader, 65536)
            self.assertGreaterEqual(seen.count(PROMPT), count, seen)

        for number, line in enumerate(lines, 1):
            wait_for_prompt(number)
            os.write(leader, line.encode() + b"\r")
        wait_for_prompt(len(lines) + 1)
        os.write(leader, b":quit\r")
        # Read on while it leaves, so that nothing it writes can block it.
        deadline = time.monotonic() + TIMEOUT
        while process.poll() is None and time.monotonic() < deadline:
            ready, _, _ = select.select([leader], [], [], 0.1)
            if ready:
                try:
                    os.read(leader, 65536)
                except OSError:
                    break
        process.wait(timeout=TIMEOUT)
        os.close(leader)

    def host(self, *args):
        return subprocess.run([HOST, "--dict", FOLDER] + list(args), env=self.env,
                              capture_output=True, text=True, timeout=TIMEOUT, check=False)

    def test_looked_up_words_are_listed_and_exported(self):
        self.prompt(["apple", "Take off your coat", "applz", ":next", "apple"])
        history = self.host("--history")
        self.assertEqual(history.returncode, 0, history.stderr)
        rows = [line.split("\t") for line in history.stdout.splitlines()]
        today = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d")
        # The misses and commands keep nothing; apple twice, the latest first.
        self.assertEqual([(r[0], r[1]) for r in rows], [("apple", "2"), ("take off", "1")])
        self.assertTrue(all(r[2] <= today <= r[3] or r[3] == today for r in rows), rows)

        cards_file = os.path.join(self.state, "cards.csv")
        export = self.host("--export-anki", cards_file)
        self.assertEqual(export.returncode, 0, export.stderr)
        with open(cards_file, encoding="utf-8", newline="") as text:
            content = text.read()
        header = [line for line in content.splitlines() if line.startswith("#")]
        self.assertEqual(header, ["#separator:comma", "#html:false",
                                  "#columns:Word,Phonetics,Senses,Sentence"])
        body = "".join(line for line in io.StringIO(content) if not line.startswith("#"))
        cards = {row[0]: row for row in csv.reader(io.StringIO(body))}
        self.assertEqual(set(cards), {"apple", "take off"})
        self.assertIn("苹果", cards["apple"][2])
        self.assertEqual(cards["apple"][3], "")
        self.assertIn("脱下", cards["take off"][2])
        self.assertEqual(cards["take off"][3], "Take off your coat")

    def test_fields_with_commas_and_quotes_read_back(self):
        os.makedirs(os.path.dirname(self.words))
        with open(self.words, "w", encoding="utf-8") as out:
            out.write('1700000000\tapple\tShe said "an apple, please"\n')
            out.write("not a line\n")
            out.write("1700000100\ttake\t" + "x" * 5000 + "\n")  # too long: skipped
        cards_file = os.path.join(self.state, "cards.csv")
        self.assertEqual(self.host("--export-anki", cards_file).returncode, 0)
        with open(cards_file, encoding="utf-8", newline="") as text:
            rows = list(csv.reader(line for line in text if not line.startswith("#")))
        self.assertEqual([row[0] for row in rows], ["apple"])
        self.assertEqual(rows[0][3], 'She said "an apple, please"')
        history = self.host("--history")
        self.assertEqual(history.stdout, "apple\t1\t2023-11-14\t2023-11-14\n")

    def test_bounds(self):
        empty = self.host("--history")
        self.assertEqual(empty.returncode, 1)
        self.assertIn("no word", empty.stderr)
        os.makedirs(os.path.dirname(self.words))
        os.mkfifo(self.words)  # a FIFO would block a reader
        fifo = self.host("--history")
        self.assertEqual(fifo.returncode, 2)
        self.assertIn("not a regular file", fifo.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
