"""Tests of the supplementary dictionary's selection (vokadic_import.supplement),
WordNet's exception lists as the irregular forms (wordnet_forms) and the
importer's --supplement source."""

import csv
import io
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "import"))
FIXTURES = os.path.join(HERE, "fixtures")

import import_dictionary  # noqa: E402
from vokadic_import import (build, cleaning, ecdict, entries, gb2312, supplement,  # noqa: E402
                            wordnet, wordnet_forms)
from vokadic_import.gb2312 import encoded_length  # noqa: E402

# More lines of about 40 bytes than an entry's 1,000 bytes hold.
LONG_ENTRY_LINES = 80
HEADER = "word,phonetic,definition,translation,pos,collins,oxford,tag,bnc,frq,exchange,detail,audio"
# Rows as ecdict.csv writes them: the main dictionary takes the marked
# words (dog, go) and go's form (went); the rest is the supplement's to
# take or leave.
ROWS = HEADER + "\n" + "\n".join([
    'dog,dQg,n. a member of the genus Canis,"n. 狗, 犬",,5,1,zk,900,900,s:dogs,,',
    'go,gou,,"vi. 去, 走",,5,1,zk,100,100,p:went/d:gone,,',
    'went,,,go的过去式,,,,,,,0:go/1:p,,',
    'Dog,,,"n. (Dog)人名；(法)多格",,,,,,,,,',
    'Debian,,,n. 一种自由操作系统,,,,,,,,,',
    'regex,,,n. 正则表达式,,,,,,,,,',
    "gamester,'ɡeimstə,n. a person who plays games,\"n. 赌博者, 赌徒\",,,,,,,,,",
    'Coca-Cola,,,n. 可口可乐,,,,,,,,,',
    'c/o,,,abbr. 由...转交(care of),,,,,,,,,',
    'mp3,,,n. MP3格式,,,,,,,,,',
    'phyll-,,,[医] 叶,,,,,,,,,',
    '-zygous,,,[医] 结合的,,,,,,,,,',
    'fur(fur)amide,,,[化] 糠酰胺,,,,,,,,,',
    'café,,,n. 咖啡馆,,,,,,,,,',
    'haveto,,,=have to,,,,,,,,,',
    'bookish,,,a. 學習的,,,,,,,,,',
    'mewl,,,v. \U0002000b,,,,,,,,,',
    'longword,,,"' + "\\n".join(f"n. 很长的解释{i}, 更多的解释" for i in range(LONG_ENTRY_LINES)) + '",,,,,,,,,',
    'ice cream,,,n. 冰淇淋,,,,,,,,,',
])


def fitter():
    if not hasattr(fitter, "cached"):
        fitter.cached = gb2312.TextFitter(gb2312.load_repertoire())
    return fitter.cached


def fake_t2s(texts):
    """OpenCC's t2s for the characters the fixtures use."""
    table = str.maketrans({"學": "学", "習": "习"})
    return [t.translate(table) for t in texts]


def fixture_rows(text=ROWS):
    reader = csv.reader(io.StringIO(text))
    next(reader)
    return [ecdict.row_from_fields(fields) for fields in reader]


def english_side(rows, lemma_list=None):
    return build.EnglishSide(rows, wordnet.read(os.path.join(FIXTURES, "wordnet")),
                             cleaning.Cleaner(fitter(), fake_t2s), lemma_list)


class SelectTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.english = english_side(fixture_rows())
        cls.main = {w for w, _ in cls.english.words()}
        pairs, cls.counts = supplement.select(cls.english, cls.main)
        cls.pairs = pairs
        cls.texts = dict(pairs)

    def test_the_main_dictionary_keeps_its_words_and_forms(self):
        # The fixture must make the main dictionary hold these, or the
        # cases below would prove nothing.
        self.assertTrue({"dog", "go", "went"} <= self.main)
        for word in ("dog", "go", "went"):
            self.assertNotIn(word, self.texts)
        self.assertFalse(set(self.texts) & self.main)

    def test_unmarked_words_are_taken_with_their_entry(self):
        self.assertEqual(self.texts["Debian"], "n. 一种自由操作系统")
        self.assertEqual(self.texts["regex"], "n. 正则表达式")
        # Written as the main dictionary writes its entries: phonetic first,
        # the English definition line after the Chinese.
        self.assertEqual(self.texts["gamester"].split("\n"),
                         ['["geimst@] n. 赌博者, 赌徒', "n. a person who plays games"])
        self.assertEqual(self.texts["Coca-Cola"], "n. 可口可乐")

    def test_keys_a_lookup_reaches(self):
        cases = [("c/o", True), ("mp3", True), ("Coca-Cola", True),
                 ("phyll-", False), ("-zygous", False), ("fur(fur)amide", False),
                 ("café", False), ("ice cream", False)]
        for word, taken in cases:
            self.assertEqual(word in self.texts, taken, word)

    def test_the_main_dictionary_answers_a_capitalised_word_in_small_letters(self):
        self.assertNotIn("Dog", self.texts)
        self.assertTrue(supplement.shadowed_by_case("Dog", {"dog"}))
        self.assertFalse(supplement.shadowed_by_case("Debian", {"dog"}))
        self.assertFalse(supplement.shadowed_by_case("dog", {"dog"}))

    def test_chinese_after_the_main_dictionary_s_cleaning(self):
        self.assertEqual(self.texts["bookish"], "a. 学习的")   # t2s
        self.assertNotIn("mewl", self.texts)                   # nothing GB2312 holds
        self.assertNotIn("haveto", self.texts)                 # no Chinese at all
        for word, text in self.pairs:
            self.assertTrue(all(fitter().holds(c) for c in text if c != "\n"), word)
            self.assertTrue(build.has_chinese(text), word)

    def test_long_entries_fit_the_text_limit(self):
        text = self.texts["longword"]
        self.assertLessEqual(encoded_length(text.replace("\n", "\r\n")), entries.TEXT_LIMIT)
        self.assertTrue(text.startswith("n. 很长的解释0, 更多的解释\nn. 很长的解释1"))

    def test_sorted_and_counted(self):
        words = [w for w, _ in self.pairs]
        self.assertEqual(words, sorted(words))
        self.assertEqual(self.counts["words"], len(self.pairs))
        self.assertEqual(self.counts["in_main"], 3)              # dog, go, went
        self.assertEqual(self.counts["shadowed_by_case"], 1)     # Dog
        self.assertEqual(self.counts["without_chinese"], 2)      # haveto, mewl
        # phyll-, -zygous, fur(fur)amide, café
        self.assertEqual(self.counts["key_not_reachable"], 4)


class WordNetFormsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vokadic-exc-")
        self.addCleanup(shutil.rmtree, self.folder)
        files = {
            "verb.exc": "am be\nwas be\nbade bid\ngoes_by go_by\n",
            "noun.exc": "mice mouse\naxes axis ax\nacer acer\n",
            "adj.exc": "airiest airy\n",
        }   # no adv.exc: older packages lack it
        for name, text in files.items():
            with open(os.path.join(self.folder, name), "w", encoding="utf-8") as out:
                out.write(text)

    def test_read_exceptions(self):
        table = wordnet_forms.read_exceptions(self.folder)
        self.assertEqual(table, {"am": ["be"], "was": ["be"], "bade": ["bid"],
                                 "mice": ["mouse"], "axes": ["axis", "ax"],
                                 "airiest": ["airy"]})

    def test_merged_keeps_the_first_table_s_lemmas_first(self):
        merged = wordnet_forms.merged({"axes": ["axis"]}, {"axes": ["ax", "axis"], "am": ["be"]})
        self.assertEqual(merged, {"axes": ["axis", "ax"], "am": ["be"]})

    def test_an_irregular_form_becomes_a_headword_without_the_lemma_list(self):
        rows = fixture_rows(HEADER + "\n" + "\n".join([
            'be,bi:,,"v. 是, 表示, 在",,5,1,zk,2,2,p:was/3:is,,',
            'mouse,maus,,n. 老鼠,,5,1,zk,800,800,,,',
        ]))
        english = english_side(rows, wordnet_forms.read_exceptions(self.folder))
        words = dict(english.words())
        # (after a phonetic, when the main dictionary gives one)
        self.assertTrue(words["am"].split("\n")[0].endswith("be 的变形"), words["am"])
        self.assertTrue(words["mice"].split("\n")[0].endswith("mouse 的变形"), words["mice"])
        self.assertNotIn("bade", words)   # bid is no word of this dictionary


@unittest.skipUnless(shutil.which("opencc"), "the opencc command is missing")
class ImportTest(unittest.TestCase):
    """import_dictionary.py --supplement on the fixtures, as
    scripts/open-dictionary.sh runs it (no lemma list)."""

    @staticmethod
    def sections(path):
        found, current = {}, None
        with open(path, encoding="utf-8") as source:
            for line in source:
                line = line.rstrip("\n")
                if line.startswith("[") and line.endswith("]"):
                    current = found.setdefault(line[1:-1], [])
                elif line and not line.startswith("#"):
                    current.append(line.split("\t")[0])
        return found

    def test_writes_a_supplement_of_words_only(self):
        folder = tempfile.mkdtemp(prefix="vokadic-supplement-")
        self.addCleanup(shutil.rmtree, folder)
        csv_path = os.path.join(folder, "ecdict.csv")
        with open(csv_path, "w", encoding="utf-8") as out:
            out.write(ROWS + "\n")
        main_path = os.path.join(folder, "main.vokadic")
        extra_path = os.path.join(folder, "extra.vokadic")
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                status = import_dictionary.main([
                    "--ecdict", csv_path, "--cedict", os.path.join(FIXTURES, "cedict_sample.u8"),
                    "--wordnet", os.path.join(FIXTURES, "wordnet"), "-o", main_path,
                    "--supplement", extra_path])
            finally:
                sys.stdout = stdout
        self.assertEqual(status, 0)
        main, extra = self.sections(main_path), self.sections(extra_path)
        self.assertEqual(list(extra), ["words"])
        self.assertIn("Debian", extra["words"])
        self.assertIn("went", main["words"])
        self.assertFalse(set(extra["words"]) & set(main["words"]))


if __name__ == "__main__":
    unittest.main()
