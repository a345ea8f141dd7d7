"""vokadic on a terminal (a pty): colours only where they belong, NO_COLOR
and --color honoured, and a pager only for an answer taller than the
screen, never with --no-pager or off a terminal.

    terminal_manners_test.py HOST DICTIONARY_FOLDER
"""

import fcntl
import os
import pty
import struct
import subprocess
import sys
import tempfile
import termios
import unittest

HOST, FOLDER = sys.argv[1], sys.argv[2]
ROWS, COLUMNS = 6, 80
ESCAPE = "\x1b["
TIMEOUT = 30


def run(args, env=None, terminal=True):
    """(output, pager's input or None): the host run with standard output
    on a pty of ROWS x COLUMNS (or a pipe), its pager writing to a file."""
    with tempfile.TemporaryDirectory() as folder:
        paged = os.path.join(folder, "paged")
        environment = {"PATH": os.environ.get("PATH", ""), "TERM": "xterm",
                       "XDG_CACHE_HOME": "/nonexistent/vokadic-test",
                       "XDG_CONFIG_HOME": folder, "PAGER": f"cat > '{paged}'"}
        environment.update(env or {})
        environment = {k: v for k, v in environment.items() if v is not None}
        command = [HOST, "--dict", FOLDER] + args
        if not terminal:
            result = subprocess.run(command, env=environment, capture_output=True,
                                    timeout=TIMEOUT, check=False)
            output = result.stdout
        else:
            leader, follower = pty.openpty()
            fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            process = subprocess.Popen(command, env=environment, stdout=follower,
                                       stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            os.close(follower)
            chunks = []
            while True:
                try:
                    chunk = os.read(leader, 65536)
                except OSError:  # the pty's far side closed
                    break
                if not chunk:
                    break
                chunks.append(chunk)
            process.wait(timeout=TIMEOUT)
            os.close(leader)
            output = b"".join(chunks)
        pager = None
        if os.path.exists(paged):
            with open(paged, encoding="utf-8") as text:
                pager = text.read()
        return output.decode("utf-8", "replace"), pager


class Colours(unittest.TestCase):
    def test_when_colours_are_used(self):
        cases = [  # (args, env, terminal, coloured)
            (["apple"], {}, True, True),
            (["apple"], {"NO_COLOR": "1"}, True, False),
            (["apple"], {"NO_COLOR": ""}, True, True),   # empty: not set
            (["apple"], {"TERM": "dumb"}, True, False),
            (["--color=never", "apple"], {}, True, False),
            (["apple"], {}, False, False),
            (["--color=always", "apple"], {}, False, True),
            (["--color=always", "--json", "apple"], {}, False, False),  # JSON never
        ]
        for args, env, terminal, coloured in cases:
            output, _ = run(args, env, terminal)
            self.assertEqual(ESCAPE in output, coloured, (args, env, terminal, output))

    def test_the_parts_are_told_apart_and_the_text_kept(self):
        coloured, _ = run(["--color=always", "--related", "take"], terminal=False)
        plain, _ = run(["--related", "take"], terminal=False)
        self.assertIn("\x1b[1mtake\x1b[0m", coloured)        # the headword, bold
        self.assertIn("\x1b[32mv.\x1b[0m", coloured)         # a part of speech
        self.assertIn("\x1b[33mtake off\x1b[0m", coloured)   # a related phrase
        stripped = coloured
        for code in ("\x1b[0m", "\x1b[1m", "\x1b[32m", "\x1b[33m", "\x1b[34m", "\x1b[35m",
                     "\x1b[36m"):
            stripped = stripped.replace(code, "")
        self.assertEqual(stripped, plain)


class Pager(unittest.TestCase):
    def test_a_tall_answer_is_paged_and_a_short_one_is_not(self):
        output, paged = run(["--related", "take"], {"NO_COLOR": "1"})
        self.assertIsNotNone(paged)
        self.assertIn("take off", paged)
        self.assertNotIn("take off", output)
        output, paged = run(["apple"])
        self.assertIsNone(paged)
        self.assertIn("苹果", output)

    def test_no_pager_where_asked_or_off_a_terminal(self):
        for args, env, terminal in ((["--no-pager", "--related", "take"], {}, True),
                                    (["--related", "take"], {"PAGER": ""}, True),
                                    (["--related", "take"], {"PAGER": "cat"}, True),
                                    (["--related", "take"], {}, False)):
            output, paged = run(args, env, terminal)
            self.assertIsNone(paged, args)
            self.assertIn("take off", output, args)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
