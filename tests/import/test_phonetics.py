"""Phonetic transcriptions: ECDICT's column read as IPA (tools/import/
vokadic_import/ipa.py), stored as X-SAMPA and checked (xsampa.py), chosen
for an entry (build.py), and shown as IPA again by the exports
(tools/export/xsampa_ipa.py), whose table must be the host's
(text/script/phonetic.cc)."""

import contextlib
import io
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.realpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "import"))
sys.path.insert(0, os.path.join(ROOT, "tools", "export"))
PHONETIC_CC = os.path.join(ROOT, "text", "script", "phonetic.cc")

from vokadic_import import build, cleaning, ecdict, gb2312, ipa, weak_forms, xsampa  # noqa: E402
import export_dictfmt  # noqa: E402
import export_stardict  # noqa: E402
import vokadic_source  # noqa: E402
import xsampa_ipa  # noqa: E402


def alternatives(text, word=""):
    return ipa.read(text, word).alternatives


class EcdictNotationTest(unittest.TestCase):
    def test_every_stand_in_becomes_its_ipa_symbol(self):
        cases = [
            ("ә'bed", ["əˈbed"]),            # Cyrillic schwa, ASCII stress
            ("ˊæbәtsi", ["ˈæbətsi"]),         # modifier acute
            ("bɑ:s´mɑ:ti", ["bɑːsˈmɑːti"]),   # acute accent
            ("ĭnʹkrĭm", []),                  # prime; ĭ is no sound of ours
            ("ˈlɔ’ɡ", ["ˈlɔˈɡ"]),               # right quotation mark
            ("'εəriən", ["ˈɛəriən"]),         # Greek epsilon
            ("dєә", ["dɛə"]),                 # Cyrillic ie
            ("ɡet get", ["ɡet ɡet"]),         # both g's are IPA's
            ("'jes‑men", ["ˈjes-men"]),       # non-breaking hyphen
            ("'ʃæpəu（z）", ["ˈʃæpəu(z)"]),     # full-width parentheses
            ("\xa0ə'lɑːmɪŋli", ["əˈlɑːmɪŋli"]),  # no-break space
            ("['bækkɔ:t]", ["ˈbækkɔːt"]),      # brackets around it
            ("ɑ:md /ˈsɜːvɪsis/", ["ɑːmd ˈsɜːvɪsis"]),  # slashes
            ("θɚˈmɑmɪtɚ bɝd ɹed ˈkeɪtɵrəz", ["θɚˈmɑmɪtɚ bɝd ɹed ˈkeɪtɵrəz"]),
            ("ʃʊʒ ŋ ð θ ʌ ɜː ɪ æ", ["ʃʊʒ ŋ ð θ ʌ ɜː ɪ æ"]),
        ]
        for text, expected in cases:
            self.assertEqual(alternatives(text), expected, text)

    def test_commas_and_full_stops_stress_or_separate(self):
        cases = [
            # Before a space, a stress mark or a hyphen: between alternatives.
            ("lau, 'lɑ:әu", ["lau", "ˈlɑːəu"]),
            ("'minit. mai'nju:t", ["ˈminit", "maiˈnjuːt"]),
            ("'lætu:,'lɑ:-", ["ˈlætuː", "ˈlɑː-"]),
            (",ælkә'rɑ:n,-'æn", ["ˌælkəˈrɑːn", "-ˈæn"]),
            (",æsidә'filik,,æsi'dɔfilik", ["ˌæsidəˈfilik", "ˌæsiˈdɔfilik"]),
            # At the start of a word, or after a hyphen: secondary stress.
            (",skrɑ:vən'hɑ:ɡə", ["ˌskrɑːvənˈhɑːɡə"]),
            (".eiprai'ɔ:rai", ["ˌeipraiˈɔːrai"]),
            ("'flæɡ .weɪvɪŋ", ["ˈflæɡ ˌweɪvɪŋ"]),
            (",eɪ bi: 'si:", ["ˌeɪ biː ˈsiː"]),
            ("'ɔ:l,pɑ:s, -,pæs", ["ˈɔːlˌpɑːs", "-ˌpæs"]),
            # Between letters: inside a word, a secondary stress ...
            ("'ei,bɔm", ["ˈeiˌbɔm"]),
            ("ә,beiliә'neiʃәn", ["əˌbeiliəˈneiʃən"]),
            ("ә.bændә'ni:", ["əˌbændəˈniː"]),
            ("ə,dʒʌstmentəl", ["əˌdʒʌstmentəl"]),
            ("brait,rei", ["braitˌrei"]),
            # ... unless both sides are whole pronunciations.
            ("ә'bju:s.ә'bju:z", ["əˈbjuːs", "əˈbjuːz"]),
            ("'eidɑ:(r),ɑ:'dɑ:(r)", ["ˈeidɑː(r)", "ɑːˈdɑː(r)"]),
            ("o,a", ["o", "a"]),
            ("bæθ.bɑ:θ", ["bæθ", "bɑːθ"]),
            ("ku:m,kәum", ["kuːm", "kəum"]),
            ("dʒi'ni:sik,dʒai'n-", ["dʒiˈniːsik", "dʒaiˈn-"]),
            # The beginning of an alternative, for the rest of the one before.
            ("træns'plɑ:ntә(r),trænz-", ["trænsˈplɑːntə(r)", "trænz-"]),
            ("dai'leitә(r),di-", ["daiˈleitə(r)", "di-"]),
            # A prefix is shorter than the rest of its word, and than the word.
            ("'ænti,ælә'dʒenik", ["ˈæntiˌæləˈdʒenik"]),
            ("'sju:pә,sætʃә'reiʃәn", ["ˈsjuːpəˌsætʃəˈreiʃən"]),
        ]
        for text, expected in cases:
            self.assertEqual(alternatives(text), expected, text)
        # The headword tells a prefix from an alternative of the same length.
        self.assertEqual(alternatives("'krәumә,kәn'trәul"), ["ˈkrəumə", "kənˈtrəul"])
        self.assertEqual(alternatives("'krәumә,kәn'trәul", "chromacontrol"), ["ˈkrəuməˌkənˈtrəul"])
        self.assertEqual(alternatives("'feleit,fә'leit", "fellate"), ["ˈfeleit", "fəˈleit"])

    def test_semicolons_always_separate_and_repeats_go(self):
        self.assertEqual(alternatives("dʌz; dәz"), ["dʌz", "dəz"])
        self.assertEqual(alternatives("'ædvəkeɪt；-ət"), ["ˈædvəkeɪt", "-ət"])
        self.assertEqual(alternatives("ɪ'mju:n; ɪ'mju:n"), ["ɪˈmjuːn"])
        self.assertEqual(alternatives("bə'meijəu,"), ["bəˈmeijəu"])

    def test_slashes_and_parts_of_alternatives(self):
        cases = [
            ("dai'estrəs/-truəl", ["daiˈestrəs", "-truəl"]),     # between two
            ("dai'estrəs /-truə", ["daiˈestrəs", "-truə"]),
            ("/'kə:rmədi:/", ["ˈkəːrmədiː"]),                    # around one
            ("æb'keiʒə, -zi:ə, -'kɑ:-", ["æbˈkeiʒə", "-ziːə", "-ˈkɑː-"]),
            ("-kələs", ["-kələs"]),                              # a suffix's own
            # A part whose whole alternative is left out goes with it.
            (",paiərә?'kemikəl,,pi-", []),
            ("kɑ:'lɔtə; 意大利语kɑ:r'lɔ:ttɑ:, -'lɔt-; kɑ:", ["kɑːˈlɔtə", "kɑː"]),
        ]
        for text, expected in cases:
            self.assertEqual(alternatives(text), expected, text)

    def test_stray_marks_are_mended(self):
        cases = [
            ("',ænai'ɔnik", "ˌænaiˈɔnik", 1),      # doubled: the last one stands
            (",'bɔtisli:", "ˈbɔtisliː", 1),
            (", kælis'θenik", "ˌkælisˈθenik", 0),  # set apart from its word
            ("'ɔ::l,siŋiŋ", "ˈɔːlˌsiŋiŋ", 1),       # doubled length
            ("lɔ’", "lɔ", 1),                     # at the end
            ("'-kәl", "-kəl", 1),                 # before a hyphen
            ("ˈ ", "", 1),
        ]
        for text, expected, mended in cases:
            reading = ipa.read(text)
            self.assertEqual(reading.text(), expected, text)
            self.assertEqual(reading.mended, mended, text)

    def test_open_o_written_as_turned_alpha(self):
        cases = [("ɒ:", "ɔː"), ("fɒ:", "fɔː"), ("lɒː", "lɔː"), ("'ælɒi", "ˈælɔi"),
                 ("ə'dʒɒɪn", "əˈdʒɔɪn"),
                 # The short vowel is right as it is, and so is ɒ with a
                 # length that may be left out.
                 ("nɒt", "nɒt"), ("'raitɒ(ː)f", "ˈraitɒ(ː)f")]
        for text, expected in cases:
            self.assertEqual(ipa.read(text).text(), expected, text)

    def test_what_cannot_be_read_is_left_out(self):
        cases = [
            # The legacy encoding: the whole row.
            ("'ɔ:lbɔ:^", [], 1, True), ("әbajt't\\\\:n", [], 1, True),
            ("'ɑ:ldәj,'ɔ:l-", [], 1, True), ("dj:'bækblɑ:st", [], 1, True),
            # A note, a capital, a slip, Chinese: that alternative only.
            ("lɪvd (for v.); 'laɪvd (for adj.)", [], 2, False),
            ("kɑ:'lɔtə; 意大利语kɑ:r'lɔ:ttɑ:", ["kɑːˈlɔtə"], 1, False),
            ("inst Hә", [], 1, False), ("ә'sentric", [], 1, False),
            ("sãn'dut", [], 1, False), ("06,0melitin", [], 1, False),
            ("ti'zæn=", [], 1, False), ("'ʃæpəu(z", [], 1, False),
        ]
        for text, expected, left_out, legacy in cases:
            reading = ipa.read(text)
            self.assertEqual((reading.alternatives, reading.left_out, reading.legacy),
                             (expected, left_out, legacy), text)
        # A j before a vowel, or an optional one, is the consonant.
        for text in ("'feɪʃjənt", "'æbsəl(j)uːtaɪz", "kutyr'je", "'mɑ:jə"):
            self.assertTrue(ipa.read(text).alternatives, text)
        self.assertEqual(ipa.read("").alternatives, [])


class RegularFormTest(unittest.TestCase):
    def test_lemma_with_a_regular_ending(self):
        cases = [
            ("'bildiŋ", "bild", "i", True),
            ("'intristid", "'intrist", "pd", True),       # -ed after t: [id]
            ("wɔːkt", "wɔːk", "p", True),                 # after a voiceless one: [t]
            ("'mærid", "'mæri", "pd", True),
            ("'hiәriŋ", "hiә", "i", True),                # a linking r
            ("miːnz", "miːn", "3", True), ("'bʌsiz", "bʌs", "s", True),
            ("'klevәrә", "'klevә", "r", True), ("'ɡreitist", "ɡreit", "t", True),
            ("'ɡəʊiŋ", "gou", "i", True),                 # two ways of writing one vowel
            ("in'vɔlvd", "in'vɒlv", "pd", True),
            ("'ri:diŋ", "ri:d", "?", True),               # an unknown kind: any
            ("'lә:nid", "lә:n", "pd", False),             # the adjective [ˈlɜːnɪd]
            ("'eidʒid", "eidʒ", "pd", False),
            ("li:t", "lai", "pd", False), ("wu:nd", "waind", "pd", False),
            ("'betә", "gud", "r", False),                 # irregular: unknown
            ("'bildiŋ", "bild", "pd", False),             # not the kind it is
            ("-kәl", "kәl", "?", False),                  # a part of one
        ]
        for form, lemma, kinds, expected in cases:
            self.assertEqual(xsampa.is_regular_form(ipa.read(form), ipa.read(lemma), list(kinds)),
                             expected, (form, lemma))


class StoredTest(unittest.TestCase):
    def test_stored_in_xsampa_shown_with_its_separator(self):
        cases = [
            ("lau, 'lɑ:әu", 'lau, "lA:@u', "lau, ˈlɑːəu"),
            (",skrɑ:vən'hɑ:ɡə", '%skrA:v@n"hA:g@', "ˌskrɑːvənˈhɑːɡə"),
            ("ɒ:l", "O:l", "ɔːl"),
            ("θɚˈmɑmɪtɚ bɝd ɹed", 'T@`"mAmIt@` b3`d r\\ed', "θɚˈmɑmɪtɚ bɝd ɹed"),
            ("'ʃæpəu(z)", '"S{p@u(z)', "ˈʃæpəu(z)"),
            ("'ɑ:ldәj", "", ""),
        ]
        for text, stored, shown in cases:
            self.assertEqual(xsampa.stored(ipa.read(text)), stored, text)
            self.assertEqual(xsampa_ipa.xsampa_to_ipa(stored), shown, text)
        self.assertEqual(xsampa.bracketed('lau, "lA:@u'), '[lau, "lA:@u]')
        self.assertEqual(xsampa.bracketed(""), "")

    def test_defects_of_a_stored_transcription(self):
        cases = [
            ('lau, "lA:@u', []), ('%skrA:v@n"hA:g@', []), ('"{bs@l(j)u:t', []),
            ("fi(:)ls", []), ('"b{b(@)l', []), ('%(p)sju:d@', []), ("-%p{s", []),
            ('"went"', ["stress"]), ('"%went', ["stress"]), ('lau% "lA:@u', ["stress"]),
            ('"(:)', ["length", "stress"]), ('a"-b', ["stress"]),
            (":went", ["length"]), ('"O::l', ["length"]),
            ("lau,", ["separator"]), ("o,a", ["separator"]), ("o, , a", ["separator"]),
            ("o, o", ["separator"]), (", o", ["separator"]), ("o,  a", ["separator"]),
            ("O:l, Q:l", ["symbol"]), ('"{lQi', ["symbol"]), ("sentric", ["symbol"]),
            ("A:ld@j", ["symbol"]), ("a.b", ["symbol"]), ("abc^", ["symbol"]),
            ("ti(z", ["bracket"]), ("tiz)", ["bracket"]), ("t(i, z)", ["bracket"]),
        ]
        for text, expected in cases:
            self.assertEqual(xsampa.defects(text), expected, text)

    def test_no_defect_in_any_reading(self):
        """Whatever ECDICT writes, what is stored passes defects(): every
        sample of the module tests above and the fixture's rows."""
        texts = [row.phonetic for row in ecdict.read(os.path.join(HERE, "fixtures",
                                                                  "ecdict_sample.csv"))]
        texts += ["lau, 'lɑ:әu", "'ɔ:l:,siŋiŋ", "',ænai'ɔnik", ", disprә ,pɔ:ʃә'neiʃәn",
                  "'ɔ:l,pɑ:s, -,pæs", "milwaukee mil'wɔ:ki,(:)", "-,bidә(r)", "'æd,'hɒk,",
                  "ˈ'ænə ,, 'ænə", "(ə)'-,", "ə'pɒn", "'eidɑ:(r),ɑ:'dɑ:(r)", ". ,. ;; ,"]
        for text in texts:
            stored = xsampa.stored(ipa.read(text))
            if stored:
                self.assertEqual(xsampa.defects(stored), [], (text, stored))


class SymbolTableTest(unittest.TestCase):
    def test_the_table_is_the_hosts(self):
        """phonetic.cc's kSymbols and kSecondaryStress, in their order (a
        symbol is matched longest first, in that order)."""
        with open(PHONETIC_CC, encoding="utf-8") as source:
            code = source.read()
        block = re.search(r"std::array<Symbol, (\d+)> kSymbols = \{\{(.*?)\}\};", code, re.S)
        self.assertIsNotNone(block, "kSymbols not found in phonetic.cc")
        literal = r'"((?:[^"\\]|\\.)*)"'
        pairs = re.findall(r"\{" + literal + r",\s*" + literal + r"\}", block.group(2))
        unescape = lambda s: re.sub(r"\\(.)", r"\1", s)  # noqa: E731
        host = tuple((unescape(x), unescape(i)) for x, i in pairs)
        self.assertEqual(host, xsampa_ipa.SYMBOLS)
        self.assertEqual(int(block.group(1)), len(xsampa_ipa.SYMBOLS))
        secondary = re.search(r"kSecondaryStress = \{" + literal + r",\s*" + literal + r"\}", code)
        self.assertEqual(secondary.groups(), xsampa_ipa.SECONDARY_STRESS)
        # The separator of alternatives is no symbol: both leave it alone.
        self.assertFalse(any("," in x or "," in i for x, i in host))
        self.assertEqual(ipa.SEPARATOR, xsampa_ipa.ALTERNATIVES)

    def test_every_sound_both_ways(self):
        for character in sorted(ipa.ALLOWED):
            stored = xsampa_ipa.ipa_to_xsampa(character)
            self.assertTrue(stored.isascii(), character)
            self.assertEqual(xsampa_ipa.xsampa_to_ipa(stored), character, character)
        # Longest first: r\ is one symbol, not r and a backslash.
        self.assertEqual(xsampa_ipa.xsampa_to_ipa('r\\Ed "b3`d@`'), "ɹɛd ˈbɝdɚ")
        self.assertEqual(xsampa_ipa.ipa_to_xsampa("ˌæ, ðə"), "%{, D@")


class WeakFormsTest(unittest.TestCase):
    def test_table_rows(self):
        table = weak_forms.parse(["# a comment", "", "a\tə, eɪ", "an\tən, æn"])
        self.assertEqual(table["a"].alternatives, ["ə", "eɪ"])
        self.assertEqual(xsampa.stored(table["an"]), "@n, {n")
        for lines in (["a ə, eɪ"], ["a\t"], ["a\tə, eɪ", "a\tə"], ["a\tə, ei:"], ["a\tə,, eɪ"],
                      [" a\tə"]):
            with self.assertRaises(ValueError, msg=lines):
                weak_forms.parse(lines)

    def test_our_table(self):
        table = weak_forms.load()
        for word in ("a", "an", "the", "to", "of", "and", "for", "that"):
            self.assertIn(word, table)
        self.assertEqual(table["a"].alternatives, ["ə", "eɪ"])
        for word, reading in table.items():
            # A weak form and a strong one at least, each a sound reading.
            self.assertGreaterEqual(len(reading.alternatives), 2, word)
            self.assertEqual(xsampa.defects(xsampa.stored(reading)), [], word)


# ECDICT's columns: word, phonetic, definition, translation, pos, collins,
# oxford, tag, bnc, frq, exchange.
ROWS = [
    ["go", "gәu", "", "vi. 去, 走", "", "", "", "", "100", "100", "p:went/3:goes"],
    ["went", "went", "", "go的过去式", "", "", "", "", "0", "0", "0:go/1:p"],
    ["lie", "lai", "", "vi. 躺, 说谎", "", "", "", "", "480", "750", "3:lies"],
    ["lied", "li:t", "", "n. (德国)歌曲", "", "", "", "", "0", "0", "0:lie/1:pd"],
    ["child", "tʃaild", "", "n. 孩子", "", "", "", "", "600", "600", "s:children"],
    ["children", "'tʃildrәn", "", "pl. 孩子, 孩子们", "", "", "", "", "0", "0", "0:child/1:s"],
    ["live", "liv", "", "vi. 居住", "", "", "", "", "260", "210", "3:lives"],
    ["life", "laif", "", "n. 生命", "", "", "", "", "300", "300", "s:lives"],
    ["lives", "laivz", "", "life的复数", "", "", "", "", "0", "0", "0:life/1:s"],
    ["lao", "lau, 'lɑ:әu", "", "n. 老挝语", "", "", "", "", "30076", "0", ""],
    ["a", "ei", "", "art. 一", "", "", "", "", "5", "5", ""],
    ["abed", "'ɑ:ldәj", "", "adv. 在床上", "", "", "", "", "43797", "0", ""],
    ["find", "faind", "", "vt. 找到", "", "", "", "", "300", "300", "p:found/d:found"],
    ["build", "bild", "", "vt. 建造", "", "", "", "", "400", "400", "i:building"],
    ["building", "'bildiŋ", "", "n. 建筑物", "", "", "", "", "420", "500", "0:build/1:i"],
    ["interest", "'intrist", "", "vt. 使感兴趣", "", "", "", "", "1000", "1000", "i:interesting"],
    # ECDICT's row names itself as its lemma.
    ["interesting", "'intristiŋ", "", "a. 有趣的", "", "", "", "", "1032", "1072",
     "i:interesting/0:interesting/1:i"],
    ["learn", "lә:n", "", "vt. 学习", "", "", "", "", "500", "500", "p:learned/d:learned"],
    ["learned", "'lә:nid", "", "a. 有学问的\\nlearn的过去式和过去分词", "", "", "", "", "6667",
     "10842", "0:learn/1:dp"],
    # A word of its own as well as find's past (its text is made twice).
    ["found", "faund", "", "vt. 建立\\nfind的过去式和过去分词", "", "", "", "", "2608", "2664",
     "0:find/1:dp"],
]


def english_side(rows):
    cleaner = cleaning.Cleaner(gb2312.TextFitter(gb2312.load_repertoire()), lambda texts: texts)
    return build.EnglishSide([ecdict.row_from_fields(r) for r in rows], {}, cleaner,
                             first_line_table={}, phrase_lists=({}, set()))


class EntryPhoneticTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.side = english_side(ROWS)
        cls.words = dict(cls.side.words())

    def head(self, word):
        return self.words[word].split("\n")[0]

    def test_words_show_every_alternative(self):
        self.assertEqual(self.head("lao"), '[lau, "lA:@u] n. 老挝语')
        self.assertEqual(self.head("a"), "[@, eI] art. 一")    # ours, not ECDICT's [ei]
        self.assertEqual(self.head("abed"), "adv. 在床上")      # legacy: none

    def test_a_form_shows_its_own_transcription_only(self):
        self.assertEqual(self.head("went"), "[went] go 的过去式")
        self.assertEqual(self.head("children"), '["tSildr@n] child 的复数')
        # The German Lied's [li:t] is not lie's past.
        self.assertEqual(self.head("lied"), "lie 的过去式和过去分词")
        # A row of senses of its own: the form's when it sounds as the
        # lemma with a regular ending, else another word's.
        self.assertEqual(self.head("building"), '["bildiN] build 的现在分词')
        self.assertEqual(self.head("interesting"), '["intristiN] interest 的现在分词')
        self.assertEqual(self.head("learned"), "learn 的过去式和过去分词")   # [ˈlɜːnɪd]
        # An irregular form whose row names the lemma is the form's own.
        self.assertEqual(self.head("found"), "[faund] find 的过去式和过去分词")
        # live leads (it is more used); [laivz] is life's plural, not live's -s.
        self.assertTrue(self.head("lives").startswith("live "), self.head("lives"))
        self.assertNotIn("[", self.head("lives"))

    def test_the_form_of_the_lemma_the_row_names(self):
        rows = [r if r[0] != "life" else r[:8] + ["100", "100", r[10]] for r in ROWS]
        words = dict(english_side(rows).words())
        self.assertTrue(words["lives"].startswith("[laivz] life "), words["lives"])

    def test_stats_count_each_entry_once(self):
        stats = self.side.stats
        # lied, lives, learned
        self.assertEqual(stats["phonetic_form_withheld"], 3)
        self.assertEqual(stats["phonetic_ecdict_form_row"], 1)   # found
        self.assertEqual(stats["phonetic_ecdict_regular_form"], 2)   # building, interesting
        self.assertEqual(stats["phonetic_weak_forms"], 1)
        self.assertEqual(stats["phonetic_legacy_left_out"], 1)
        self.assertEqual(stats["phonetic_alternatives"], 2)    # lao, a
        self.assertEqual(stats["phonetic_defects"], 0)
        self.assertEqual(stats["phonetics"], sum(t.startswith("[") for t in self.words.values()))
        self.assertEqual(stats["phonetics"], 16)


SOURCE = """[words]
and\t[{nd] conj. 和\\n[计] 与
lao\t[lau, "lA:@u] n. 老挝语
US\tn. 美国
[phrases]
take off\t[a] 脱下
[chinese]
人\t[ren2] person
"""


class ExportTest(unittest.TestCase):
    def test_entry_heads_in_ipa(self):
        cases = [
            ("words", "and", "[{nd] conj. 和\n[计] 与", "[ænd] conj. 和\n[计] 与"),
            ("words", "lao", '[lau, "lA:@u] n.', "[lau, ˈlɑːəu] n."),
            ("words", "and", "conj. 和", "conj. 和"),
            ("words", "and", "[计] 与", "[计] 与"),              # a field, not a sound
            ("words", "and", "[{nd\nx]", "[{nd\nx]"),            # no bracket on the line
            ("words", "and", "[] x", "[] x"),
            ("phrases", "take off", "[a] 脱下", "[a] 脱下"),
            ("chinese", "人", "[ren2] person", "[ren2] person"),
        ]
        for section, key, text, expected in cases:
            self.assertEqual(xsampa_ipa.entry_with_ipa(section, key, text), expected, text)

    def test_every_export_carries_ipa(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "dump.vokadic")
            with open(path, "w", encoding="utf-8") as out:
                out.write(SOURCE)
            text = io.StringIO()
            export_dictfmt.export(((k, t) for _, k, t in vokadic_source.shown(path)), text)
            self.assertIn("\nand\n[ænd] conj. 和\n[计] 与\n", text.getvalue())
            self.assertIn("[lau, ˈlɑːəu] n. 老挝语", text.getvalue())
            self.assertIn("[ren2] person", text.getvalue())

            out = os.path.join(folder, "dictfmt.txt")
            with contextlib.redirect_stdout(io.StringIO()):
                export_dictfmt.main([path, out])
                export_stardict.main([path, folder, "--name", "t"])
            with open(out, encoding="utf-8") as written:
                self.assertIn("[ænd] conj. 和", written.read())
            with open(os.path.join(folder, "t.dict"), encoding="utf-8") as written:
                body = written.read()
            self.assertIn("[ænd] conj. 和", body)
            self.assertNotIn("{nd", body)


if __name__ == "__main__":
    unittest.main()
