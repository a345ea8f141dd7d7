"""The open-dictionary pipeline end to end on the tiny samples: import,
compile (vokadic-build), check (vokadic-check), look up through the host,
dump and export to StarDict and dictfmt, and the coverage report.

The programs come from the environment (CTest sets them):
VOKADIC_BUILD_PROGRAM, VOKADIC_CHECK_PROGRAM, VOKADIC_DUMP_PROGRAM and
VOKADIC_HOST_PROGRAM.
"""

import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", ".."))
FIXTURES = os.path.join(HERE, "fixtures")
IMPORT = os.path.join(ROOT, "tools", "import")
EXPORT = os.path.join(ROOT, "tools", "export")
sys.path.insert(0, EXPORT)

import export_stardict  # noqa: E402

PROGRAMS = {name: os.environ.get(f"VOKADIC_{name.upper()}_PROGRAM")
            for name in ("build", "check", "dump", "host")}


def run(*command, stdin=None):
    done = subprocess.run(command, input=stdin, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{command[0]} exited {done.returncode}:\n{done.stdout}{done.stderr}")
    return done.stdout


@unittest.skipUnless(all(PROGRAMS.values()), "the tool programs are not given")
class PipelineTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="vokadic-import-")
        cls.folder = cls.scratch.name
        cls.dictionaries = {}
        for name in ("cedict_sample.u8", "cedict_sample.js"):
            source = os.path.join(cls.folder, name + ".vokadic")
            run(sys.executable, os.path.join(IMPORT, "import_dictionary.py"),
                "--ecdict", os.path.join(FIXTURES, "ecdict_sample.csv"),
                "--lemmas", os.path.join(FIXTURES, "lemma_sample.txt"),
                "--cedict", os.path.join(FIXTURES, name),
                "--wordnet", os.path.join(FIXTURES, "wordnet"), "-o", source,
                "--stats", source + ".json")
            out = os.path.join(cls.folder, name + ".dict")
            run(PROGRAMS["build"], source, "-o", out)
            cls.dictionaries[name] = out

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def lookup(self, dictionary, *requests):
        out = run(PROGRAMS["host"], "--dict", dictionary, "--json",
                  stdin="".join(r + "\n" for r in requests))
        return [json.loads(line) for line in out.splitlines()]

    def test_compiled_dictionaries_pass_the_check(self):
        for dictionary in self.dictionaries.values():
            report = run(PROGRAMS["check"], dictionary)
            self.assertIn("0 errors", report)

    def test_answers_through_the_engine(self):
        dictionary = self.dictionaries["cedict_sample.u8"]
        dog, phrase, variant, chinese, form, plural = self.lookup(
            dictionary, "dog", "Take off your coat", "taking off his coat", "狗", "went", "dogs")
        self.assertEqual(dog["headword"], "dog")
        # Stored as X-SAMPA, shown as IPA.
        self.assertTrue(dog["text"].startswith("[d\u0252\u0261] n. 狗, 犬\n"))
        self.assertEqual(dog["phonetic"], {"xsampa": "dQg", "ipa": "d\u0252\u0261"})
        self.assertEqual((phrase["label"], phrase["headword"]), ("词组", "take off"))
        self.assertEqual(variant["headword"], "taking off")
        self.assertEqual(variant["text"], "take off: 拿掉, 脱下, 起飞")
        self.assertEqual(chinese["text"], "[gǒu] dog (CL: 只[zhi1], 条[tiao2])")
        self.assertTrue(form["text"].startswith("[went] go 的过去式\n"))
        self.assertEqual(plural["headword"], "dogs")  # a form of its own

    def test_package_format_gives_the_same_chinese_answer(self):
        [answer] = self.lookup(self.dictionaries["cedict_sample.js"], "绿色")
        self.assertEqual(answer["text"], "[lǜ sè] green")

    def test_stardict_export(self):
        dump = os.path.join(self.folder, "dump.vokadic")
        run(PROGRAMS["dump"], self.dictionaries["cedict_sample.u8"], "-o", dump)
        out = os.path.join(self.folder, "stardict")
        run(sys.executable, os.path.join(EXPORT, "export_stardict.py"), dump, out)
        with open(os.path.join(out, "vokadic.idx"), "rb") as index:
            index_bytes = index.read()
        with open(os.path.join(out, "vokadic.dict"), "rb") as body:
            body_bytes = body.read()
        records, at = [], 0
        while at < len(index_bytes):
            end = index_bytes.index(b"\0", at)
            offset, size = struct.unpack(">II", index_bytes[end + 1:end + 9])
            records.append((index_bytes[at:end], body_bytes[offset:offset + size]))
            at = end + 9
        keys = [key for key, _ in records]
        self.assertEqual(keys, sorted(keys, key=export_stardict.stardict_order))
        texts = dict(records)
        self.assertEqual(texts["狗".encode()].decode(), "[gǒu] dog (CL: 只[zhi1], 条[tiao2])")
        self.assertTrue(texts[b"take off"].decode().startswith("拿掉, 脱下, 起飞"))
        with open(os.path.join(out, "vokadic.ifo"), encoding="utf-8") as info:
            lines = info.read().splitlines()
        self.assertEqual(lines[0], "StarDict's dict ifo file")
        self.assertIn(f"wordcount={len(records)}", lines)
        self.assertIn(f"idxfilesize={len(index_bytes)}", lines)
        self.assertIn("sametypesequence=m", lines)

    def test_dictfmt_export(self):
        dump = os.path.join(self.folder, "dump-dictfmt.vokadic")
        run(PROGRAMS["dump"], self.dictionaries["cedict_sample.u8"], "-o", dump)
        out = os.path.join(self.folder, "dictfmt.txt")
        run(sys.executable, os.path.join(EXPORT, "export_dictfmt.py"), dump, out)
        with open(out, encoding="utf-8") as text:
            blocks = text.read().split("_____\n\n")[1:]
        entries = {block.split("\n", 1)[0]: block.split("\n", 1)[1] for block in blocks}
        self.assertEqual(entries["狗"], "[gǒu] dog (CL: 只[zhi1], 条[tiao2])\n")
        # The stored X-SAMPA ("[dQg]") as IPA, as the host shows it.
        self.assertTrue(entries["dog"].startswith("[d\u0252\u0261] n. 狗, 犬\n"))

    def test_coverage_report(self):
        text = os.path.join(self.folder, "text.txt")
        with open(text, "w", encoding="utf-8") as out:
            # ESC [ 1 m and "d BACKSPACE d" as a formatter writes them for a
            # terminal: the reader sees "dogs"; latin1 is no English word.
            out.write("The dog's \x1b[1md\x08dogs\x1b[0m went; (zzyzx) took off ice cream latin1.\n")
        figures_path = os.path.join(self.folder, "coverage.json")
        sample_path = os.path.join(self.folder, "sample.tsv")
        report = run(sys.executable, os.path.join(IMPORT, "coverage_report.py"),
                     "--vokadic", PROGRAMS["host"], "--dict",
                     self.dictionaries["cedict_sample.u8"], "--json", figures_path,
                     "--phrase-sample", sample_path, text)
        with open(figures_path, encoding="utf-8") as data:
            figures = json.load(data)
        # The, dog's, dogs, went, zzyzx, took, off, ice, cream, latin1:
        # zzyzx and latin1 find nothing; the host reads dog's as dog; took
        # and ice answer with their phrases.
        self.assertEqual(figures["tokens"], 10)
        self.assertEqual(figures["word_tokens"], 9)
        self.assertEqual(dict(figures["misses"]), {"zzyzx": 1, "latin1": 1})
        self.assertEqual(figures["answered"], 8)
        self.assertEqual(figures["chinese"], 8)
        self.assertEqual(figures["phrases"], 2)
        self.assertIn("answered in Chinese:  8 (80.0%)", report)
        with open(sample_path, encoding="utf-8") as sample:
            rows = sorted(line.split("\t")[1] for line in sample.read().splitlines()[1:])
        self.assertEqual(rows, ["ice cream", "took off"])


if __name__ == "__main__":
    unittest.main()
