"""Unit tests of the CC-CEDICT and WordNet importers (tools/import)."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "import"))
FIXTURES = os.path.join(HERE, "fixtures")

from vokadic_import import build, cedict, entries, gb2312, pinyin, reverse, source, wordnet  # noqa: E402
from vokadic_import.gb2312 import encoded_length  # noqa: E402


def fitter():
    if not hasattr(fitter, "cached"):
        fitter.cached = gb2312.TextFitter(gb2312.load_repertoire())
    return fitter.cached


class CedictTest(unittest.TestCase):
    def test_text_format_entries_and_classifiers(self):
        read = cedict.read(os.path.join(FIXTURES, "cedict_sample.u8"))
        by_word = {(e.simplified, e.pinyin): e for e in read}
        dog = by_word[("狗", "gou3")]
        self.assertEqual(dog.traditional, "狗")
        self.assertEqual(dog.senses, ["dog"])
        # The CL: sense becomes classifiers in their simplified form.
        self.assertEqual(dog.classifiers, ["只[zhi1]", "条[tiao2]"])
        self.assertEqual(by_word[("绿色", "lu:4 se4")].senses, ["green"])
        # Comments and the malformed line are skipped, not misread.
        self.assertFalse(any(e.simplified.startswith(("#", "mal")) for e in read))
        self.assertEqual(len(read), 13)

    def test_package_module_format(self):
        read = cedict.read(os.path.join(FIXTURES, "cedict_sample.js"))
        self.assertEqual([e.simplified for e in read], ["狗", "脱", "绿色"])
        self.assertEqual(read[0].senses, ["dog"])  # one string
        self.assertEqual(read[1].senses, ["to shed", "to take off"])  # a list
        self.assertEqual(read[0].classifiers, ["只[zhi1]", "条[tiao2]"])

    def test_cross_references_keep_the_simplified_form(self):
        cases = [
            ("variant of 瞭|了[liao3]", "variant of 了[liao3]"),
            ("see 便秘[bian4 mi4]", "see 便秘[bian4 mi4]"),
            ("CL:個|个[ge4],件[jian4]", "CL:个[ge4],件[jian4]"),
            ("used in 嘮叨|唠叨[lao2 dao5] and 忘不了[wang4]", "used in 唠叨[lao2 dao5] and 忘不了[wang4]"),
        ]
        for text, expected in cases:
            self.assertEqual(cedict.simplify_references(text), expected, text)

    def test_package_file_found_in_npm_folder(self):
        folder = os.path.join(FIXTURES, "npm")
        self.assertIsNone(cedict.find_in_npm_folder(folder))


class PinyinTest(unittest.TestCase):
    def test_tone_marks(self):
        cases = [
            ("ni3 hao3", "nǐ hǎo"),
            ("Zhong1 guo2", "Zhōng guó"),
            ("lu:4 se4", "lǜ sè"),        # u: is ü
            ("gou3", "gǒu"),              # ou: the o
            ("gui4", "guì"),              # the last vowel
            ("xue2", "xué"),              # e before the u
            ("le5", "le"),                # neutral tone: no mark
            ("r5", "r"),
            ("m2", "m2"),                 # no vowel: left as it is
            ("A A zhi4", "A A zhì"),      # letters that are no syllable
        ]
        for numbered, marked in cases:
            self.assertEqual(pinyin.marked(numbered), marked, numbered)

    def test_capital_marked_vowel_outside_the_repertoire_falls_back(self):
        holds = fitter().holds
        self.assertEqual(pinyin.marked("Ai4 guo2", holds), "ài guó")
        self.assertEqual(pinyin.marked("ni3", holds), "nǐ")


class Gb2312Test(unittest.TestCase):
    def test_repertoire_from_iconv(self):
        repertoire = gb2312.load_repertoire()
        self.assertEqual(len(repertoire), 7445)  # 6763 hanzi and 682 other characters
        for held in "狗中国，。ǚéΑ":
            self.assertIn(held, repertoire)
        for missing in "·—€𠀋Ā":
            self.assertNotIn(missing, repertoire)

    def test_fit_mends_or_refuses(self):
        cases = [
            ("plain ASCII", "plain ASCII"),
            ("naïve", "naive"),                  # accent taken off
            ("Jean·Paul", "Jean・Paul"),          # the GB2312 middle dot
            ("1990–1995", "1990-1995"),
            ("tab\there", "tab here"),
            ("café", "café"),                    # GB2312 has é
            ("price in €", None),                # nothing close: refused
            ("𠀋 character", None),
        ]
        for text, expected in cases:
            self.assertEqual(fitter().fit(text), expected, text)

    def test_chinese_word_needs_two_byte_characters_only(self):
        self.assertTrue(fitter().is_chinese_word("中国"))
        self.assertTrue(fitter().is_chinese_word("一不做，二不休"))
        self.assertFalse(fitter().is_chinese_word("AA制"))
        self.assertFalse(fitter().is_chinese_word("𠀋"))
        self.assertFalse(fitter().is_chinese_word(""))

    def test_encoded_length(self):
        self.assertEqual(encoded_length("ab中国"), 6)


class ReverseTest(unittest.TestCase):
    def test_sense_matches(self):
        P, Q, M = reverse.PLAIN, reverse.QUALIFIED, reverse.MARKED
        cases = [
            ("dog", [("dog", False, P)]),
            ("to take off", [("take off", True, P)]),
            ("(of an aircraft) to take off", [("take off", True, Q)]),
            ("to look after sb", [("look after sb", True, P), ("look after", True, Q)]),
            ("(archaic) you", [("you", False, M)]),
            ("(Tw) to steal", [("steal", True, M)]),
            ("to see; to look at", [("see", True, P), ("look at", True, P)]),
            ("variant of 瞭[liao4]", [("variant of 瞭[liao4]", False, P)]),
            ("(completed action marker)", []),
        ]
        for sense, expected in cases:
            got = sorted((m.key, m.verb, m.strength) for m in reverse.sense_matches(sense))
            self.assertEqual(got, sorted(expected), sense)

    def test_ranking_prefers_plain_early_and_common(self):
        index = reverse.ReverseIndex([
            ("犬", ["dog"]),
            ("狗", ["dog"]),
            ("狗熊", ["bear"]), ("狗屁", ["nonsense"]), ("热狗", ["hot dog"]),
            ("獒", ["(archaic) dog"]),
            ("走狗", ["running dog", "dog"]),
        ])
        # 狗 forms more compounds than 犬; the marked and the late sense follow.
        self.assertEqual(index.bare("dog", 10), ["狗", "犬", "走狗", "獒"])
        self.assertEqual(index.bare("dog", 2), ["狗", "犬"])
        self.assertEqual(index.verb("dog", 10), [])

    def test_verb_and_bare_kept_apart_and_merged_for_phrases(self):
        index = reverse.ReverseIndex([("脱", ["to take off"]), ("起飞", ["(of a plane) to take off"]),
                                      ("起飞", ["take off"])])
        self.assertEqual(index.verb("take off", 5), ["脱", "起飞"])
        self.assertEqual(index.bare("take off", 5), ["起飞"])
        self.assertEqual(index.merged("take off", 5), ["脱", "起飞"])


class WordNetTest(unittest.TestCase):
    def setUp(self):
        self.lemmas = wordnet.read(os.path.join(FIXTURES, "wordnet"))

    def test_lemmas_phrases_and_definitions(self):
        dog = self.lemmas["dog"]
        # Sense order of the index; examples cut off the gloss.
        self.assertEqual(dog.senses["n."], ["a member of the genus Canis", "informal term for a man"])
        self.assertEqual(dog.senses["v."], ["go after with the intent to catch"])
        self.assertIn("take off", self.lemmas)        # '_' joins a collocation
        self.assertEqual(self.lemmas["take off"].senses["v."], ["leave"])
        self.assertNotIn("This", self.lemmas)         # the licence header

    def test_parts_of_speech_by_tagged_senses(self):
        self.assertEqual(self.lemmas["dog"].labels(), ["n.", "v."])      # 1 tagged noun sense, 0 verb
        self.assertEqual(self.lemmas["green"].labels(), ["adj.", "n."])  # 2 against 0

    def test_definition_of(self):
        cases = [
            ('leave; "The family took off"', "leave"),
            ("a domestic dog; occurs in many breeds", "a domestic dog; occurs in many breeds"),
            ('"just an example"', ""),
        ]
        for gloss, expected in cases:
            self.assertEqual(wordnet.definition_of(gloss), expected)

    def test_exceptions(self):
        forms = wordnet.read_exceptions(os.path.join(FIXTURES, "wordnet"))
        self.assertEqual(forms["ran"], ["run"])
        self.assertEqual(forms["mice"], ["mouse"])


class EntriesTest(unittest.TestCase):
    def test_cut_keeps_whole_words_and_characters(self):
        self.assertEqual(entries.cut("short", 10), "short")
        self.assertEqual(entries.cut("one two three four", 12), "one two...")
        cut = entries.cut("中文中文中文 tail", 9)
        self.assertLessEqual(encoded_length(cut), 9)
        self.assertTrue(cut.endswith("..."))
        self.assertEqual(entries.cut("abcdefgh", 2), "")

    def test_word_text_lines(self):
        lemma = wordnet.Lemma("run", {"v.": ["move fast"], "n.": ["a score"]}, {"v.": 5, "n.": 1})
        text = entries.word_text(fitter(), lemma, ["跑分"], ["跑", "奔跑"])
        # The main part of speech is a verb: its Chinese line comes first.
        self.assertEqual(text.split("\n"), ["v. 跑; 奔跑", "跑分", "v. move fast", "n. a score"])
        self.assertIsNone(entries.word_text(fitter(), None, [], []))

    def test_texts_stay_within_their_limits(self):
        long_definitions = [f"definition number {i} " + "x" * 300 for i in range(3)]
        lemma = wordnet.Lemma("w", {l: list(long_definitions) for l in ("n.", "v.", "adj.")}, {})
        self.assertLessEqual(encoded_length(entries.word_text(fitter(), lemma, ["中"] * 6, [])) +
                             2 * 20, entries.TEXT_LIMIT + 2 * 20)
        gloss = entries.phrase_gloss(fitter(), lemma, ["中文词语"] * 4)
        self.assertLessEqual(encoded_length(gloss.replace("\n", "\r\n")), entries.PHRASE_GLOSS_LIMIT)
        self.assertTrue(gloss.startswith("中文词语; "))

    def test_chinese_text_readings(self):
        readings = [
            entries.Reading("Zhang1", ["surname Zhang"]),
            entries.Reading("zhang1", ["to open up", "sheet of paper", "price in €"], ["个[ge4]"]),
            entries.Reading("zhang4", ["variant of 涨[zhang3]"]),
        ]
        text = entries.chinese_text(fitter(), readings)
        # Common readings before names, variants last; an unfit sense is left out.
        self.assertEqual(text.split("\n"), [
            "[zhāng] to open up; sheet of paper (CL: 个[ge4])",
            "[Zhāng] surname Zhang",
            "[zhàng] variant of 涨[zhang3]",
        ])
        self.assertIsNone(entries.chinese_text(fitter(), [entries.Reading("x1", ["€"])]))

    def test_form_text_points_to_its_headwords(self):
        text = entries.form_text(fitter(), ["run"], {"run": "v. 跑\nv. move fast"})
        self.assertEqual(text.split("\n"), ["→ run", "v. 跑", "v. move fast"])


class SourceTest(unittest.TestCase):
    def test_escape(self):
        self.assertEqual(source.escape("a\\b\tc\nd\r"), "a\\\\b\\tc\\nd")

    def test_english_keys(self):
        cases = [("dog", False, True), ("take off", True, True), ("take off", False, False),
                 ("two  spaces", True, False), ("x" * 100, False, False), ("café", False, False),
                 ("o'clock", False, True), ("", False, False)]
        for key, phrase, ok in cases:
            self.assertEqual(build.english_key_ok(key, phrase), ok, key)


class BuildTest(unittest.TestCase):
    def test_sections_from_both_sources(self):
        read = cedict.read(os.path.join(FIXTURES, "cedict_sample.u8"))
        folder = os.path.join(FIXTURES, "wordnet")
        words, phrases, chinese, stats = build.build(
            read, wordnet.read(folder), fitter(), exceptions=wordnet.read_exceptions(folder))
        words, phrases, chinese = dict(words), dict(phrases), dict(chinese)
        self.assertEqual(words["dog"].split("\n")[0], "狗; 犬")
        self.assertIn("照顾", phrases["look after"].split("\n")[0])
        self.assertEqual(phrases["take off"].split("\n"), ["脱; 起飞", "v. leave"])
        # Not in WordNet, but a plain CC-CEDICT sense: a headword of its own.
        self.assertEqual(words["and"], "和")
        self.assertEqual(words["china"], "中国")
        # Irregular forms point to their headwords.
        self.assertTrue(words["ran"].startswith("→ run\n"))
        self.assertTrue(words["mice"].startswith("→ mouse\n"))
        self.assertEqual(chinese["绿色"], "[lǜ sè] green")
        self.assertEqual(chinese["狗"], "[gǒu] dog (CL: 只[zhi1], 条[tiao2])")
        self.assertNotIn("AA制", chinese)      # a one-byte character
        self.assertNotIn("𠀋", chinese)        # outside GB2312
        self.assertEqual(stats["cedict_not_gb2312"], 2)
        self.assertEqual(stats["extra_headwords"], 4)  # and, china, see, shed
        self.assertEqual(stats["irregular_forms"], 3)


if __name__ == "__main__":
    unittest.main()
