"""Unit tests of the CC-CEDICT and WordNet importers (tools/import)."""

import os
import shutil
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "import"))
FIXTURES = os.path.join(HERE, "fixtures")

from vokadic_import import (build, cedict, cleaning, ecdict, entries, first_lines,  # noqa: E402
                            form_check, forms, gb2312, phrases, pinyin, senses, source,
                            spelling, wordnet, xsampa)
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


class EntriesTest(unittest.TestCase):
    def test_cut_keeps_whole_words_and_characters(self):
        self.assertEqual(entries.cut("short", 10), "short")
        self.assertEqual(entries.cut("one two three four", 12), "one two...")
        cut = entries.cut("中文中文中文 tail", 9)
        self.assertLessEqual(encoded_length(cut), 9)
        self.assertTrue(cut.endswith("..."))
        self.assertEqual(entries.cut("abcdefgh", 2), "")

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


class SourceTest(unittest.TestCase):
    def test_escape(self):
        self.assertEqual(source.escape("a\\b\tc\nd\r"), "a\\\\b\\tc\\nd")

    def test_english_keys(self):
        cases = [("dog", False, True), ("take off", True, True), ("take off", False, False),
                 ("two  spaces", True, False), ("x" * 100, False, False), ("café", False, False),
                 ("o'clock", False, True), ("", False, False)]
        for key, phrase, ok in cases:
            self.assertEqual(build.english_key_ok(key, phrase), ok, key)


def fake_t2s(texts):
    """OpenCC's t2s for the characters the fixtures use."""
    table = str.maketrans({"學": "学", "習": "习"})
    return [t.translate(table) for t in texts]


def sample_rows():
    return ecdict.read(os.path.join(FIXTURES, "ecdict_sample.csv"))


class EcdictTest(unittest.TestCase):
    def test_rows_lines_and_ranks(self):
        rows = {r.word: r for r in sample_rows()}
        go = rows["go"]
        self.assertEqual(go.translation, ["vi. 去, 走", "n. 去, 尝试"])
        self.assertEqual(go.forms, {"i": ["going"], "p": ["went"], "d": ["gone"], "3": ["goes"]})
        self.assertEqual((rows["went"].lemma, rows["went"].lemma_kinds), ("go", "p"))
        self.assertTrue(go.has_evidence())
        self.assertFalse(rows["zzyzx"].has_evidence())
        self.assertEqual(rows["doe"].frequency_rank(), 9000)
        self.assertEqual(rows["does"].frequency_rank(), 0)

    def test_not_ecdict(self):
        with self.assertRaises(ValueError):
            ecdict.read(os.path.join(FIXTURES, "cedict_sample.u8"))

    def test_lemma_list_leaves_contractions_out(self):
        lemmas = ecdict.read_lemmas(os.path.join(FIXTURES, "lemma_sample.txt"))
        self.assertEqual(lemmas["went"], ["go"])
        self.assertEqual(lemmas["am"], ["be"])
        self.assertNotIn("'s", lemmas)
        self.assertNotIn("goin'", lemmas)


class SensesTest(unittest.TestCase):
    def test_general_lines_first_fields_capped_web_last(self):
        lines = ["[计] 与", "conj. 和, 与", "abbr. 安德", "[网络] 以及", "[医] 一", "[化] 二"]
        self.assertEqual([l.text for l in senses.ordered(lines)],
                         ["conj. 和, 与", "abbr. 安德", "[计] 与"])
        # A line that goes on with a field line's sense stays with it, not
        # first among the general ones; a form note does not go on.
        lines = ["n. 副本", "[计] 副本; 复本", "将几个文件合并成一个文件", "v. 复制"]
        self.assertEqual([l.text for l in senses.ordered(lines, tagged={"n.": 3, "v.": 4})],
                         ["v. 复制", "n. 副本", "[计] 副本; 复本", "将几个文件合并成一个文件"])
        # A DOS command's description goes, with the line that goes on with
        # it; the line goes when nothing else is left of it.
        lines = ["n. 副本", "[计] 副本; DOS内部命令:复制文件", "将几个文件合并成一个文件",
                 "[计] DOS批处理命令:重复执行"]
        self.assertEqual([l.text for l in senses.ordered(lines)], ["n. 副本", "[计] 副本"])
        # Without a general line it is what the word means.
        self.assertEqual([l.text for l in senses.ordered(["[计] DOS批处理命令:重复执行"])],
                         ["[计] DOS批处理命令:重复执行"])
        # Titles of films and songs only where nothing else is.
        self.assertEqual([l.text for l in senses.ordered(["n. 通行证", "[电影] 嘿咻卡"])],
                         ["n. 通行证"])
        self.assertEqual([l.kind for l in senses.ordered(["致命游戏（电影名）"])], [senses.TITLE])
        self.assertEqual([l.text for l in senses.ordered(["[计] 与", "go的过去式"])][0], "go的过去式")
        # Without a general line the others stand in, web senses too.
        self.assertEqual([l.text for l in senses.ordered(["[网络] 以及", "[计] 与"])],
                         ["[计] 与", "[网络] 以及"])

    def test_field_lines_never_among_the_first_three(self):
        def lines(texts, english=None):
            return senses.arranged(senses.ordered(texts), english)
        cases = [
            (["prep. 在, 向", "[计] 地址转换器"], None, ["prep. 在, 向"]),
            (["pron. 它", "[计] 信息论"], "pron. it", ["pron. 它", "pron. it"]),
            (["n. 公共汽车", "vt. 用公共汽车运送", "[计] 总线"], "n. a vehicle",
             ["n. 公共汽车", "vt. 用公共汽车运送", "n. a vehicle", "[计] 总线"]),
            # Only field senses: they are the word's meaning.
            (["n. [计] 字节"], None, ["n. [计] 字节"]),
        ]
        for texts, english, expected in cases:
            self.assertEqual(lines(texts, english), expected, texts)

    def test_order_of_use_from_wordnet_tags(self):
        def first(lines, tagged):
            return senses.ordered(lines, tagged=tagged)[0].text
        cases = [
            # A closed class first unless the open one is well attested.
            (["vt. 装罐", "n. 罐头", "aux. 能"], {"v.": 2, "n.": 2}, "aux. 能"),
            (["vt. 有", "aux. 已经"], {"v.": 19}, "vt. 有"),
            (["n. 弹性", "vt. 给"], {"v.": 44, "n.": 1}, "vt. 给"),
            (["interj. 喂", "vi. 过来"], {"v.": 1}, "vi. 过来"),
            # Equal weights keep ECDICT's order; no WordNet entry keeps it too.
            (["n. 需要的东西", "vt. 要"], {"n.": 4, "v.": 4}, "n. 需要的东西"),
            (["n. 井", "adv. 很好地"], None, "n. 井"),
        ]
        for lines, tagged, expected in cases:
            self.assertEqual(first(lines, tagged), expected, lines)

    def test_english_line_only_of_the_main_part_of_speech(self):
        cases = [
            (["n North American republic"], "pron.", None),
            (["n. a member of the genus Canis"], "n.", "n. a member of the genus Canis"),
            (["v. carry out"], "vt.", "v. carry out"),
            (["conj. A particle which expresses", "   addition."], "conj.", None),
            (["a. " + "long " * 40], "a.", None),
        ]
        for definitions, part, expected in cases:
            self.assertEqual(senses.english_line(definitions, part), expected, definitions)


class CleaningTest(unittest.TestCase):
    def test_traditional_private_use_and_missing_characters(self):
        cleaner = cleaning.Cleaner(fitter(), fake_t2s)
        cases = [
            ("n. 學習, 研究", "n. 学习, 研究"),                 # t2s
            ("n. 命名; \ue000命名法", "n. 命名; 命名法"),          # private use dropped
            ("n. 让·保罗—萨特", "n. 让・保罗―萨特"),          # GB2312 A1A4, A1AA
            ("n. 猫, \U0002000b猫科", "n. 猫"),                # the sense is left out
            ("\U0002000b", ""),
        ]
        for text, expected in cases:
            self.assertEqual(cleaner.clean(text), expected, text)
        self.assertEqual(cleaner.counts["converted"], 1)
        self.assertEqual(cleaner.counts["private_use"], 1)
        self.assertEqual(cleaner.counts["senses_dropped"], 2)
        self.assertEqual(cleaner.dropped["\U0002000b"], 2)

    @unittest.skipUnless(shutil.which("opencc"), "the opencc command is missing")
    def test_opencc_command(self):
        self.assertEqual(cleaning.opencc_t2s(["學習", "電腦 龍"]), ["学习", "电脑 龙"])


class XsampaTest(unittest.TestCase):
    # Every symbol and separator: test_phonetics.py.
    def test_ecdict_transcriptions(self):
        cases = [
            ("ænd", "{nd"), ("ðә", "D@"), ("'stʌdi", '"stVdi'), ("ә'pɒn", '@"pQn'),
            (",skrɑ:vən'hɑ:ɡə", '%skrA:v@n"hA:g@'), ("ˈθɪŋ", '"TIN'),
            ("ʃʊʒ ɜː", "SUZ 3:"), ("dʌz; dәz", "dVz, d@z"), ("Adam", ""), ("利", ""), ("", ""),
        ]
        for text, expected in cases:
            self.assertEqual(xsampa.stored(xsampa.read(text)), expected, text)
        self.assertEqual(xsampa.bracketed(xsampa.stored(xsampa.read("dʌz; dәz"))), "[dVz, d@z]")


class PhrasesTest(unittest.TestCase):
    def test_literal_shapes(self):
        cases = [("sleep in", True), ("on it", True), ("in the", True), ("makes it", True),
                 ("take off", False), ("ice cream", False), ("look after", False),
                 ("in order to", False)]
        for key, literal in cases:
            self.assertEqual(phrases.literal_prone(key.split()), literal, key)

    def test_cap_keeps_common_words_first(self):
        ranks = {"a": 5, "lot": 238, "of": 3, "cappella": 0, "few": 100}
        candidates = [("a cappella", phrases.STRONG), ("a lot of", phrases.PLAIN),
                      ("a few", phrases.WORDNET)]
        self.assertEqual(phrases.cap_per_head(candidates, ranks.get, limit=2),
                         {"a few", "a lot of"})

    def test_one_line_cuts_at_a_sense(self):
        self.assertEqual(phrases.one_line(["拿掉, 脱下", "[经] 取消"]), "拿掉, 脱下; [经] 取消")
        gloss = phrases.one_line(["义" * 50 + ", " + "长" * 60, "后"])
        self.assertEqual(gloss, "义" * 50)
        self.assertEqual(len(phrases.one_line(["字" * 300])), phrases.GLOSS_LIMIT // 2)
        self.assertEqual(phrases.one_line(["拿掉"], lead="take off: "), "take off: 拿掉")


class PhraseRulesTest(unittest.TestCase):
    def test_shapes_that_ecdict_alone_does_not_make_phrases(self):
        verbs = {"go", "come", "take"}
        cases = [("a good", True), ("the game", True), ("my own", True), ("to go", True),
                 ("to date", False), ("don't know", True), ("put it on", True),
                 ("spread oneself thin", False), ("ice cream", False), ("take a seat", False)]
        for key, literal in cases:
            self.assertEqual(phrases.plain_literal(key.split(), verbs.__contains__), literal, key)

    def test_verb_phrases_that_text_inflects(self):
        cases = [("take off", False, True),          # a particle after the verb
                 ("take part in", True, True),       # ends with a preposition
                 ("wake a sleeping dog", True, True),
                 ("boom box", True, False),          # a compound, not a verb's phrase
                 ("paddle the box", False, False),   # the first word is no verb
                 ("take part", True, False)]         # too short to tell
        for key, head_is_verb, expected in cases:
            self.assertEqual(phrases.verb_like(key, None, head_is_verb), expected, key)

    def test_cap_keeps_marked_and_listed_phrases_first(self):
        ranks = {"in": 6, "spite": 4000, "of": 3, "a": 5, "bad": 300, "skin": 2000}
        candidates = [("in a bad skin", phrases.STRONG), ("in spite of", phrases.STRONG)]
        self.assertEqual(phrases.cap_per_head(candidates, ranks.get, limit=1), {"in a bad skin"})
        self.assertEqual(phrases.cap_per_head(candidates, ranks.get, limit=1,
                                              first={"in spite of"}), {"in spite of"})

    def test_slang_senses_dropped(self):
        self.assertEqual(phrases.without_slang("你懂的（网络热词）; 你是知道的"), "你是知道的")
        self.assertEqual(phrases.without_slang("挡道"), "挡道")

    def test_shipped_lists(self):
        common, literal = phrases.load_common(), phrases.load_literal()
        for key in ("in spite of", "out of", "sort of", "look like", "a lot of", "New York"):
            self.assertIn(key, common)
        self.assertEqual(common["next to"].split(",")[0], "紧挨着")
        self.assertFalse(set(common) & literal)
        for gloss in common.values():
            self.assertEqual(fitter().fit(gloss), gloss)


class FirstLinesTest(unittest.TestCase):
    def test_parse(self):
        table = first_lines.parse(["# note", "", "to\tpart. (不定式符号)", "to\tprep. 到"])
        self.assertEqual(table, {"to": ["part. (不定式符号)", "prep. 到"]})
        for bad in ("to prep. 到", "\tprep. 到", "to\t "):
            with self.assertRaises(ValueError, msg=bad):
                first_lines.parse([bad])

    def test_checked_lines_replace_the_same_part_of_speech(self):
        ecdict_lines = senses.ordered(["conj. 以致, 因为", "pron. 那", "adv. 那么", "[计] 那"])
        merged = first_lines.merged(["pron. 那, 那个", "conj. (引导从句)"], ecdict_lines)
        self.assertEqual([l.text for l in merged],
                         ["pron. 那, 那个", "conj. (引导从句)", "adv. 那么", "[计] 那"])

    def test_parts_named_inside_a_checked_line_are_given_too(self):
        ecdict_lines = senses.ordered(["v. 是, 表示", "aux. 已经", "n. 本质"])
        merged = first_lines.merged(["v. 是, 在; aux. (构成进行时)"], ecdict_lines)
        self.assertEqual([l.text for l in merged], ["v. 是, 在; aux. (构成进行时)", "n. 本质"])

    def test_shipped_table(self):
        table = first_lines.load()
        for word in ("the", "a", "to", "that", "but", "do", "still", "yet", "about", "free"):
            self.assertIn(word, table)
        self.assertTrue(table["to"][0].startswith("part. (不定式符号"))
        for word, lines in table.items():
            # One row a part of speech: a second would stand beside the
            # first and both would hide ECDICT's line.
            parts = [senses.classify(line).part for line in lines]
            self.assertEqual(len(parts), len(set(parts)), word)
            for line in lines:
                self.assertEqual(fitter().fit(line), line, word)
                self.assertEqual(senses.classify(line).kind, senses.GENERAL, line)
                # A line read as a note on a form would be dropped from it.
                self.assertIsNone(senses.FORM_NOTE.search(line), line)


class FormCheckTest(unittest.TestCase):
    def test_forms_a_rule_makes_wrongly(self):
        cases = [("zygocactus", "zygocactuss", "?", False), ("taiwanese", "taiwaneses", "?", False),
                 ("xyy", "xyies", "?", False), ("mesh", "meshs", "s", False),
                 ("cheese", "cheeses", "s", True), ("diocese", "dioceses", "s", True),
                 ("day", "days", "s", True), ("soliloquy", "soliloquies", "s", True),
                 ("city", "cities", "s", True), ("gas", "gases", "s", True),
                 ("pass", "passs", "p", True)]   # only plurals and third persons are read
        for lemma, form, kind, expected in cases:
            self.assertEqual(form_check.plausible(lemma, form, kind), expected, form)


class JudgeSampleTest(unittest.TestCase):
    """The shares of a marked sample, and of a blinded pair through its key."""

    def write(self, path, rows):
        with open(path, "w", encoding="utf-8") as out:
            out.write("".join("\t".join(map(str, row)) + "\n" for row in rows))

    def test_pair_marks_go_to_the_side_the_key_names(self):
        import contextlib
        import io
        import tempfile
        import judge_sample
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "pairs.tsv")
            columns = judge_sample.PAIR_COLUMNS
            self.write(table, [columns,
                               [1, "a", "", "", "x", "y", "right", "wrong", ""],
                               [2, "b", "", "", "x", "y", "missed", "right", ""]])
            self.write(judge_sample.key_path(table),
                       [judge_sample.KEY_COLUMNS, [1, "now"], [2, "before"]])
            printed = io.StringIO()
            with contextlib.redirect_stdout(printed):
                judge_sample.pair_shares(table)
            lines = {l.split()[0]: l.split()[1:] for l in printed.getvalue().splitlines()[1:]}
            # now: right (row 1), right (row 2's answer 2); before: wrong, missed.
            self.assertEqual(lines["right"][:2], ["2", "100.0%"])
            self.assertEqual(lines["wrong"][2:], ["1", "50.0%"])
            self.assertEqual(lines["missed"][2:], ["1", "50.0%"])
            self.write(table, [columns, [1, "a", "", "", "x", "y", "fine", "right", ""]])
            self.write(judge_sample.key_path(table), [judge_sample.KEY_COLUMNS, [1, "now"]])
            with self.assertRaises(ValueError), contextlib.redirect_stdout(io.StringIO()):
                judge_sample.pair_shares(table)


class SpellingTest(unittest.TestCase):
    def test_one_slip(self):
        known = {"software", "modified", "green"}
        cases = [("sortware", "software"), ("midified", "modified"), ("geren", "green"),
                 ("grene", "green"), ("green", None), ("greens", None), ("grn", None)]
        for word, expected in cases:
            self.assertEqual(spelling.one_slip_from(word, known), expected, word)


class FormsTest(unittest.TestCase):
    def test_describe(self):
        self.assertEqual(forms.describe("make", ["d", "p"]), "make 的过去式和过去分词")
        self.assertEqual(forms.describe("go", ["?"]), "go 的变形")
        self.assertEqual(forms.describe("be", ["note:be的现在时复数"]), "be的现在时复数")

    def test_phrase_variants(self):
        verb = {"p": ["took"], "d": ["taken"], "i": ["taking"], "3": ["takes"], "s": ["takes"]}
        self.assertEqual([v for v, _ in forms.phrase_variants("take off", lambda w: verb)],
                         ["took off", "taken off", "taking off", "takes off"])
        self.assertEqual(forms.phrase_variants("take", lambda w: verb), [])


class BuildTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = os.path.join(FIXTURES, "wordnet")
        cls.cleaner = cleaning.Cleaner(fitter(), fake_t2s)
        words, phrase_list, chinese, cls.stats = build.build(
            sample_rows(), cedict.read(os.path.join(FIXTURES, "cedict_sample.u8")),
            wordnet.read(folder), fitter(), cls.cleaner,
            ecdict.read_lemmas(os.path.join(FIXTURES, "lemma_sample.txt")))
        cls.words, cls.phrases, cls.chinese = dict(words), dict(phrase_list), dict(chinese)

    def lines(self, word):
        return self.words[word].split("\n")

    def test_words_general_senses_first_with_phonetics(self):
        # A checked first line (data/first_lines.tsv) in place of ECDICT's
        # line of the same part of speech; the field line has no place.
        # Our weak and strong forms (data/weak_forms.tsv) for ECDICT's [ænd].
        self.assertEqual(self.lines("and"), ["[@nd, @n, {nd] conj. 和, 与, 并且, 而且, 然后"])
        # An abbreviation's line has no place among a common word's first.
        self.assertEqual(self.lines("us"), ["[@s, Vs] pron. 我们 (宾格)"])
        self.assertEqual(self.lines("dog"), ['[dQg] n. 狗, 犬', "vt. 跟踪",
                                             "n. a member of the genus Canis"])
        self.assertEqual(self.lines("study")[0], '["stVdi] n. 学习, 研究')

    def test_selection(self):
        self.assertIn("sartre", self.words)      # frequency
        self.assertNotIn("zzyzx", self.words)    # no evidence, no WordNet lemma
        self.assertNotIn("aafc", self.words)
        self.assertEqual(self.stats["words_by_evidence"], 33)
        # Terms of the computing glossary alone: whole words, not codes or
        # abbreviations (lbn, ASCII), not a slip for a kept word (greem).
        self.assertIn("backslash", self.words)
        self.assertIn("Unicode", self.words)
        for left_out in ("greem", "lbn", "ASCII"):
            self.assertNotIn(left_out, self.words)
        self.assertEqual(self.stats["words_by_glossary"], 2)
        # went, does, naming (forms or web-only), aafc, zzyzx, and the three
        self.assertEqual(self.stats["words_not_selected"], 8)

    def test_forms_name_their_lemma_then_its_senses(self):
        # A verb form shows the lemma's verb senses, not its noun's.
        self.assertEqual(self.lines("went"), ["[went] go 的过去式", "vi. 去, 走"])
        self.assertEqual(self.lines("gone"), ["go 的过去分词", "vi. 去, 走"])
        checked = first_lines.load()
        self.assertEqual(self.lines("is"), ["[iz] be 的第三人称单数"] + checked["be"])
        # ECDICT's own note on a form that the lemma's row does not list.
        self.assertEqual(self.lines("are"), ["[@, A:] be的现在时复数或第二人称单数"] + checked["be"])
        # The more frequent lemma first; the form's own sense after them.
        self.assertEqual(self.lines("does"), ["[d@z, dVz] do 的第三人称单数"] + checked["do"] +
                         ["doe 的复数: n. 母鹿, 雌兔", "n. 美国能源部"])
        self.assertEqual(self.lines("greener")[0], "green 的比较级")
        # A word more used in its own right than as its lemma's form: its
        # own entry first (without ECDICT's note on the form), the lemma
        # after it.
        self.assertEqual(self.lines("number"), ['["nVmb@] n. 数, 数字', "vt. 数, 计算",
                                                "n. a concept of quantity",
                                                "numb 的比较级: a. 麻木的"])
        # An acronym is its own word first, though its lemma is used more;
        # the form in lower case stays the lemma's.
        self.assertEqual(self.lines("AIDS"), ["[eidz] n. 爱滋病",
                                              "n. a serious disease of the immune system",
                                              "aid 的第三人称单数和复数: n. 帮助"])
        self.assertEqual(self.lines("aids")[0], "aid 的第三人称单数和复数")
        self.assertEqual(self.lines("am")[0], "[@m, {m] be 的变形")   # from lemma.en.txt alone
        # A participle used as an adjective: that sense under the note,
        # then the lemma's verb senses (not its noun's).
        # Its row is an adjective's as well, and an irregular form's sound
        # cannot be told from a homograph's: no transcription (build.py).
        self.assertEqual(self.lines("drunk"), ["[drVNk] drink 的过去式和过去分词", "a. 喝醉了的",
                                               "v. 喝, 喝酒"])
        # A form with checked first lines leads with them, not with its
        # lemma's other verb (can: vt. 装罐).
        self.assertTrue(self.lines("could")[0].endswith("aux. 能, 可以, 可能 (can 过去式; 表示委婉或可能)"),
                        self.lines("could"))
        self.assertNotIn("装罐", self.words["could"])
        # An -ing form as a noun too: its noun and adjective senses first.
        self.assertEqual(self.lines("meaning")[1:], ["n. 意义, 含义", "a. 意味深长的", "vt. 意谓, 想要"])

    def test_contractions(self):
        self.assertEqual(self.lines("it's"), ["[its] = it is / it has", "it is的缩写, it has的缩写"])
        # Not in ECDICT: the words it stands for.
        self.assertEqual(self.lines("isn't"), ["= is not", "is: be的现在式第三人称", "not: adv. 不, 没有, 非"])
        self.assertEqual(self.lines("don't")[0], "= do not")
        self.assertIn("do: " + first_lines.load()["do"][0], self.lines("don't"))
        # ECDICT's row says only "=have not": the words' Chinese follow.
        self.assertEqual(self.lines("haven't"), ["= have not", "=have not",
                                                 "have: " + first_lines.load()["have"][0],
                                                 "not: adv. 不, 没有, 非"])

    def test_phrases_and_their_variants(self):
        self.assertEqual(self.phrases["ice cream"], "冰淇淋")
        self.assertEqual(self.phrases["take off"], "拿掉, 脱下, 起飞")
        self.assertEqual(self.phrases["look after"], "照顾, 关心")
        for variant in ("took off", "taken off", "taking off", "takes off"):
            self.assertEqual(self.phrases[variant], "take off: 拿掉, 脱下, 起飞")
        # Not a verb phrase: no "iced cream".
        self.assertNotIn("iced cream", self.phrases)
        for dropped in ("sleep in", "on it", "acid oil", "web thing"):
            self.assertNotIn(dropped, self.phrases)
        # A verb's phrase of three words, and its forms; a determiner's
        # phrase needs evidence; a title is no phrase; a listed expression
        # stays though it looks literal, a listed literal one goes.
        self.assertEqual(self.phrases["took part in"], "take part in: 参与, 参加")
        self.assertIn("out of", self.phrases)
        for dropped in ("a good", "hall pass", "in the way"):
            self.assertNotIn(dropped, self.phrases)
        self.assertEqual(self.phrases["you know"], "你是知道的")

    def test_phrases_in_order_of_use(self):
        built = build.build_parts(
            sample_rows(), [], wordnet.read(os.path.join(FIXTURES, "wordnet")), fitter(),
            cleaning.Cleaner(fitter(), fake_t2s))
        self.assertEqual(sorted(built.phrase_order), sorted(self.phrases))
        order = {p: at for at, p in enumerate(built.phrase_order)}
        # Ours first, a variant right after its phrase; then what ECDICT marks.
        self.assertLess(order["take part in"], order["take a seat"])
        self.assertLess(order["took part in"], order["take a seat"])
        self.assertLess(order["look after"], order["take a seat"])

    def test_chinese_side_from_cedict(self):
        self.assertEqual(self.chinese["绿色"], "[lǜ sè] green")
        self.assertEqual(self.chinese["狗"], "[gǒu] dog (CL: 只[zhi1], 条[tiao2])")
        self.assertNotIn("AA制", self.chinese)
        self.assertEqual(self.stats["cedict_not_gb2312"], 2)

    def test_texts_fit_the_data_files(self):
        for word, text in self.words.items():
            self.assertTrue(build.english_key_ok(word, False), word)
            self.assertLessEqual(encoded_length(text.replace("\n", "\r\n")), entries.TEXT_LIMIT)
        for phrase, gloss in self.phrases.items():
            self.assertNotIn("\n", gloss)
            self.assertLessEqual(encoded_length(gloss), phrases.GLOSS_LIMIT)


if __name__ == "__main__":
    unittest.main()
