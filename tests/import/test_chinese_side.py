"""The Chinese side of the open dictionary: what a reader sees for a word
built from CC-CEDICT lines (tools/import: cedict, chinese_senses,
chinese_first, entries, build.chinese_section)."""

import collections
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "import"))

from vokadic_import import build, cedict, chinese_first, entries, gb2312  # noqa: E402

# CC-CEDICT's pinyin: numbered syllables, letters that are no syllable
# (A A zhi4) and the comma of a two-part idiom.
_PINYIN = re.compile(r"^(?:[A-Za-z:]+[1-5]|[A-Za-z]|,)(?: (?:[A-Za-z:]+[1-5]|[A-Za-z]|,))*$")


def fitter():
    if not hasattr(fitter, "cached"):
        fitter.cached = gb2312.TextFitter(gb2312.load_repertoire())
    return fitter.cached


def section(lines, table=""):
    """word -> entry text, and the import counts, for CC-CEDICT text lines
    and a first-senses table in its file format."""
    stats = collections.Counter()
    chinese = build.chinese_section(list(cedict.parse_u8(lines)), fitter(), stats,
                                    first_senses=chinese_first.parse(table.splitlines()))
    return dict(chinese), stats


class SelfVariantTest(unittest.TestCase):
    """Entries that differ only in their traditional form name the word as a
    variant of itself once merged under the simplified form."""

    def test_notes_naming_the_word_itself(self):
        cases = [
            ("leading note dropped", ["臺灣 台湾 [Tai2 wan1] /variant of 台灣|台湾[Tai2 wan1]/",
                                      "台灣 台湾 [Tai2 wan1] /Taiwan/"],
             "台湾", "[Tái wān] Taiwan"),
            ("trailing note dropped", ["關係 关系 [guan1 xi5] /relation/CL:個|个[ge4]/",
                                       "關繫 关系 [guan1 xi5] /variant of 關係|关系[guan1 xi5]/"],
             "关系", "[guān xi] relation (CL: 个[ge4])"),
            ("old and Japanese variants", ["顏 颜 [yan2] /color/face/",
                                           "顔 颜 [yan2] /Japanese variant of 顏|颜[yan2]/",
                                           "𩓡 颜 [yan2] /old variant of 顏|颜[yan2]/"],
             "颜", "[yán] color; face"),
            ("the gloss of a note stays", ["念 念 [nian4] /to read/to miss (sb)/",
                                           "唸 念 [nian4] /variant of 念[nian4], to read aloud/"],
             "念", "[niàn] to read; to miss (sb); to read aloud"),
            ("a bracketed gloss stays", ["出 出 [chu1] /to go out/",
                                         "齣 出 [chu1] /variant of 出[chu1] (classifier for plays)/"],
             "出", "[chū] to go out; classifier for plays"),
            ("a note inside a sense goes", ["才 才 [cai2] /ability/",
                                            "纔 才 [cai2] /(variant of 才[cai2]) just now/"],
             "才", "[cái] ability; just now"),
            ("a reference without a reading", ["袴子 裤子 [ku4 zi5] /variant of 褲子|裤子, trousers/",
                                               "褲子 裤子 [ku4 zi5] /pants/"],
             "裤子", "[kù zi] trousers; pants"),
            ("a gloss already given is not repeated", ["升 升 [sheng1] /to rise/liter/",
                                                       "昇 升 [sheng1] /to rise (variant of 升[sheng1])/"],
             "升", "[shēng] to rise; liter"),
        ]
        for name, lines, word, text in cases:
            with self.subTest(name):
                self.assertEqual(section(lines)[0][word], text)

    def test_reading_or_word_left_with_only_self_variants_goes(self):
        texts, stats = section([
            "乾 干 [qian2] /variant of 干[qian2]/",
            "幹 干 [gan4] /to do/",
            "臺灣 台湾 [Tai2 wan1] /variant of 台灣|台湾[Tai2 wan1]/",
        ])
        self.assertEqual(texts["干"], "[gàn] to do")
        self.assertNotIn("台湾", texts)
        self.assertEqual(stats["chinese_without_senses"], 1)

    def test_pointer_to_another_reading_stays_after_the_senses(self):
        texts, _ = section([
            "得罪 得罪 [de2 zui4] /see also 得罪[de2 zui5]/to commit an offense/",
            "得罪 得罪 [de2 zui5] /to offend sb/",
            "綳 绷 [beng1] /variant of 繃|绷[beng3]/",
            "繃 绷 [beng1] /to draw tight/",
            "繃 绷 [beng3] /to have a taut face/",
        ])
        self.assertEqual(texts["得罪"].split("\n"), [
            "[dé zuì] to commit an offense; see also 得罪[de2 zui5]",
            "[dé zui] to offend sb",
        ])
        self.assertEqual(texts["绷"].split("\n")[0], "[bēng] to draw tight; variant of 绷[beng3]")

    def test_variants_of_other_words_are_left_alone(self):
        texts, _ = section(["炼 炼 [lian4] /to refine/variant of 链[lian4], chain/"])
        self.assertEqual(texts["炼"], "[liàn] to refine; variant of 链[lian4], chain")


EASTWEST = ["東西 东西 [dong1 xi1] /east and west/",
            "東西 东西 [dong1 xi5] /thing/stuff/CL:個|个[ge4],件[jian4]/"]


class FirstSensesTest(unittest.TestCase):
    """The hand-checked table: which reading, and which senses, lead."""

    def test_curated_order(self):
        cases = [
            ("a reading first", EASTWEST, "东西\tdong1 xi5\n", "东西",
             ["[dōng xi] thing; stuff (CL: 个[ge4], 件[jian4])", "[dōng xī] east and west"]),
            ("senses first, the rest after in order",
             ["面子 面子 [mian4 zi5] /outer surface; the outside of sth/social prestige; face/",
              "麵子 面子 [mian4 zi5] /(medicinal) powder/"],
             "面子\tmian4 zi5\tsocial prestige; face\n", "面子",
             ["[miàn zi] social prestige; face; outer surface; the outside of sth; (medicinal) powder"]),
            ("a name before the common reading when the table says so",
             ["劉 刘 [Liu2] /surname Liu/", "劉 刘 [liu2] /(classical) a battle-ax/to kill/"],
             "刘\tLiu2\n", "刘", ["[Liú] surname Liu", "[liú] (classical) a battle-ax; to kill"]),
            ("several readings in the table's order, the others after",
             ["著 着 [zhao1] /a move in chess/", "著 着 [zhao2] /to touch/",
              "著 着 [zhe5] /aspect particle/", "著 着 [zhuo2] /to wear (clothes)/"],
             "着\tzhe5\n着\tzhao2\n", "着",
             ["[zhe] aspect particle", "[zháo] to touch", "[zhāo] a move in chess",
              "[zhuó] to wear (clothes)"]),
        ]
        for name, lines, table, word, expected in cases:
            with self.subTest(name):
                texts, stats = section(lines, table)
                self.assertEqual(texts[word].split("\n"), expected)
                self.assertEqual(stats["chinese_first_senses_missed"], 0)

    def test_rows_the_data_does_not_have_are_counted_and_change_nothing(self):
        texts, stats = section(EASTWEST, "东西\tdong1 xi3\n东西\tdong1 xi1\tnorth\n")
        self.assertEqual(texts["东西"].split("\n"), [
            "[dōng xī] east and west", "[dōng xi] thing; stuff (CL: 个[ge4], 件[jian4])"])
        self.assertEqual(stats["chinese_first_senses_missed"], 2)

    def test_malformed_rows_are_refused(self):
        cases = [
            ("no reading", "东西\n"),
            ("an empty sense", "东西\tdong1 xi5\t\n"),
            ("spaces around a field", "东西 \tdong1 xi5\n"),
            ("a reading named twice", "东西\tdong1 xi5\n东西\tdong1 xi5\tthing\n"),
        ]
        for name, table in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, "line [12]"):
                    chinese_first.parse(table.splitlines())
        self.assertEqual(chinese_first.parse(["# a comment", "", "东西\tdong1 xi5"]),
                         {"东西": [("dong1 xi5", [])]})

    def test_shipped_table_loads_from_any_folder(self):
        before = os.getcwd()
        with tempfile.TemporaryDirectory() as elsewhere:
            os.chdir(elsewhere)
            try:
                table = chinese_first.load()
            finally:
                os.chdir(before)
        self.assertEqual(table["东西"], [("dong1 xi5", [])])
        for word, rows in table.items():
            for reading, _ in rows:
                self.assertRegex(reading, _PINYIN, word)
            self.assertTrue(fitter().is_chinese_word(word), word)


class ReadingOrderTest(unittest.TestCase):
    def test_bare_surname_after_the_other_readings(self):
        texts, _ = section(["華 华 [Hua4] /surname Hua/", "華 华 [Hua2] /abbr. for China/",
                            "華 华 [hua2] /magnificent/"])
        self.assertEqual(texts["华"].split("\n"), [
            "[huá] magnificent", "[Huá] abbr. for China", "[Huà] surname Hua"])

    def test_what_counts_as_a_bare_surname_or_variant(self):
        surnames = [
            (["surname Zhang"], True),
            (["surname Huang or Hwang"], True),
            (["Li (surname)"], True),
            (["surname and given name; full name"], False),
            (["surname Zhu", "abbr. for India"], False),
        ]
        for senses, expected in surnames:
            self.assertEqual(entries.Reading("x1", senses).only_surnames(), expected, senses)
        variants = [
            (["euphemistic variant of 屄[bi1]"], True),
            (["(Tw) see 冲压[chong4 ya1]"], True),
            (["used in 仿佛[fang3 fu2]", "old variant of 拂[fu2]"], True),
            (["used in 南无[na1 mo2]", "Taiwan pr. [na2]"], False),
            (["variant of 才[cai2]", "just now"], False),
        ]
        for senses, expected in variants:
            self.assertEqual(entries.Reading("x1", senses).only_variants(), expected, senses)


if __name__ == "__main__":
    unittest.main()
