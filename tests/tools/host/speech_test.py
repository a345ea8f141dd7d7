"""vokadic --say: espeak-ng's speech written to a WAV file and measured;
a word that looks like an option is spoken, not obeyed; a machine without
espeak-ng is told so.

    speech_test.py HOST
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

HOST = sys.argv[1]
SKIP_STATUS = 77
TIMEOUT = 30


def say(text, wave_file, path=None):
    env = {"PATH": os.environ.get("PATH", "") if path is None else path,
           "XDG_CONFIG_HOME": "/nonexistent/vokadic-test"}
    return subprocess.run([HOST, "--say", text, "--say-to", wave_file], env=env,
                          capture_output=True, text=True, timeout=TIMEOUT, check=False)


def seconds(wave_file):
    with wave.open(wave_file) as sound:
        return sound.getnframes() / sound.getframerate()


class Speech(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vokadic-speech-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def file(self, name):
        return os.path.join(self.folder, name)

    def test_speech_lasts_as_long_as_what_is_said(self):
        lengths = {}
        for text in ("apple", "look after the children", "苹果"):
            result = say(text, self.file("out.wav"))
            self.assertEqual(result.returncode, 0, result.stderr)
            lengths[text] = seconds(self.file("out.wav"))
            self.assertGreater(lengths[text], 0.2, text)   # something was said
            self.assertLess(lengths[text], 10, text)       # and no more than it
        self.assertGreater(lengths["look after the children"], lengths["apple"] * 1.5)

    def test_a_word_like_an_option_is_spoken(self):
        result = say("-h", self.file("dash.wav"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertGreater(seconds(self.file("dash.wav")), 0.1)

    def test_without_espeak_ng_it_says_so(self):
        result = say("apple", self.file("none.wav"), path=self.folder)
        self.assertEqual(result.returncode, 2)
        self.assertIn("espeak-ng", result.stderr)
        self.assertIn("not installed", result.stderr)
        self.assertFalse(os.path.exists(self.file("none.wav")))

    def test_refusals(self):
        for args in (["--say-to", self.file("x.wav")], ["--say", ""], ["--say", "a" * 201]):
            result = subprocess.run([HOST] + args, capture_output=True, text=True,
                                    timeout=TIMEOUT, check=False)
            self.assertEqual(result.returncode, 2, args)
            self.assertFalse(os.path.exists(self.file("x.wav")))


if __name__ == "__main__":
    if shutil.which("espeak-ng") is None:
        print("skipped: espeak-ng is not installed (scripts/install-deps.sh installs it)")
        sys.exit(SKIP_STATUS)
    unittest.main(argv=sys.argv[:1])
