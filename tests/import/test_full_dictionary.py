"""The full open dictionary (scripts/open-dictionary.sh) answers inflected
forms, contractions and phrases as they stand in sentences, in Chinese.

Runs against VOKADIC_FULL_DICTIONARY (with its supplement, extra/, when it
is there) through the host VOKADIC_HOST_PROGRAM; exits with SKIP_STATUS,
saying why, when either is missing.
"""

import json
import os
import re
import subprocess
import sys
import unittest

SKIP_STATUS = 77
FOLDER = os.environ.get("VOKADIC_FULL_DICTIONARY", "")
HOST = os.environ.get("VOKADIC_HOST_PROGRAM", "")
_CHINESE = re.compile(r"[\u4e00-\u9fff]")
SUPPLEMENT = "extra"

# form -> the lemma its entry must name.
FORMS = {
    "went": "go", "gone": "go", "going": "go", "was": "be", "were": "be",
    "been": "be", "is": "be", "are": "be", "did": "do", "does": "do",
    "done": "do", "said": "say", "made": "make", "making": "make",
    "took": "take", "taken": "take", "ran": "run", "began": "begin",
    "thought": "think", "brought": "bring", "bought": "buy", "caught": "catch",
    "wrote": "write", "written": "write", "knew": "know", "saw": "see",
    "seen": "see", "has": "have", "had": "have", "children": "child",
    "mice": "mouse", "feet": "foot", "teeth": "tooth", "women": "woman",
    "men": "man", "better": "good", "best": "good", "worse": "bad",
    "noting": "note", "passed": "pass", "spiking": "spike", "stopped": "stop",
    "cities": "city",
}
# Words that must answer as themselves, in Chinese.
WORDS = ["into", "upon", "would", "could", "whose", "whether", "the", "and",
         "it's", "I'm", "don't", "won't", "you're", "that's", "isn't", "can't"]
# sentence -> the phrase that must answer.
PHRASES = {
    "Take off your coat": "take off",
    "took off his coat": "took off",
    "She was taking off her shoes": None,  # the word "She" answers
    "taking off her shoes": "taking off",
    "ice cream, please": "ice cream",
    "of course, he said": "of course",
    "gave up smoking": "gave up",
    "give up.": "give up",
    "went on talking": "went on",
    "ran out of money": "ran out of",
    "looks after the children": "looks after",
    "look after the baby": "look after",
    "fell in love and married": "fell in love",
    "in order to win": "in order to",
    "as well as the others": "as well as",
    "at least three": "at least",
    "such as apples": "such as",
    "a lot of people": "a lot of",
    "set up the server": "set up",
    "find out the truth": "find out",
    "put on your hat": "put on",
    "according to the law": "according to",
    "because of the rain": "because of",
    "in front of the house": "in front of",
    "picked up the phone": "picked up",
}

# Words as running text writes them, which the host reads otherwise when
# they find nothing as they stand -> the headword that must answer.
IN_TEXT = {
    "user's rights": "user",
    "Document's title": "document",
    "below). Then": "below",
    "you\". And": "you",
    "color-mapped image": "mapped",
    "case-insensitive search": "insensitive",
    "non-free software": "free",
}

# The commonest words: what their first sense line must begin with (the
# checked first lines), after the phonetic.
FIRST_LINES = {
    "the": "art. 这, 那", "a": "art. 一(个)", "to": "part. (不定式符号",
    "that": "pron. 那", "but": "conj. 但是", "do": "aux.", "still": "adv. 仍然",
    "yet": "adv. 还", "about": "prep. 关于", "free": "a. 自由的",
    # The commoner part of speech first (ECDICT: current n. 涌流, stay vt.
    # 制止, please vt. 使高兴, rest vi. 休息 without "the rest").
    "current": "a. 当前的", "support": "vt. 支持", "process": "n. 过程",
    "public": "a. 公共的", "stay": "vi. 停留", "please": "adv. 请", "rest": "n. 其余",
    "instance": "n. 例子", "industry": "n. 工业", "feature": "n. 特征",
    # Forms and abbreviations whose own sense leads (feel 的现在分词: 摸,
    # PM: 出纳员), the lemma still named where it is one.
    "feeling": "n. 感觉", "used": "vt. 使用, 利用 (use ", "evening": "n. 傍晚",
    "PM": "下午", "ii": "num. 二",
    # The computing sense of today's prose, missing or after a rare one.
    "compiler": "n. 编译器", "module": "n. 模块", "default": "n. 默认值",
    "download": "v. 下载", "server": "n. 服务器", "firewall": "n. 防火墙",
}
# Common words whose ECDICT rows carry field lines (at: [计] 地址转换器):
# none among their first three lines.
NO_FIELD_LINES = ["at", "for", "it", "be", "I", "his", "man", "my", "and", "or", "time",
                  "more", "call", "find", "as"]
# Common expressions in sentences -> the phrase that must answer.
EXPRESSIONS = {
    "in spite of the rain": "in spite of",
    "ran out of time": "ran out of",
    "sort of strange": "sort of",
    "look like your father": "look like",
    "come from": "come from",
    "a lot of people came": "a lot of",
    # Meant before their noun: a quantifier after an article, or after a
    # preposition the adverbs of measure.
    "a few people came": "a few", "at least three people": "at least",
    "as well as she dances": "as well as",
    "a bunch of flowers": "a bunch of",
    "New York now": "new york",
    "the United States of America": "the united states",
    "took part in the game": "took part in",
    "because of the weather": "because of",
    "instead of coffee": "instead of",
    "according to the report": "according to",
    "in front of the house": "in front of",
    "at least ten": "at least",
    "such as apples": "such as",
    "in order to win": "in order to",
    "as soon as you can": "as soon as",
    "as long as you stay": "as long as",
    "as if nothing happened": "as if",
    "even though it rained": "even though",
    "each other every day": "each other",
    "in fact it works": "in fact",
    "of course not": "of course",
    "for example this one": "for example",
    "at first he refused": "at first",
    "at last they came": "at last",
    "no longer needed": "no longer",
    "so far so good": "so far",
    "rather than waiting": "rather than",
    "next to the door": "next to",
    "due to the delay": "due to",
    "up to ten people": "up to",
    "kind of tired": "kind of",
    "a couple of days": "a couple of",
    "by the way who are you": "by the way",
    "on the other hand it costs": "on the other hand",
    "take care of yourself": "take care of",
    "look forward to seeing you": "look forward to",
    "give up smoking": "give up",
    "find out the truth": "find out",
}
# Sentences whose first word must answer as a word: an ECDICT phrase there
# is not what the words mean (a good idea, the game, to go home).
NOT_PHRASES = ["a good idea", "the game was long", "to go home", "to come back",
               "put it on the table", "in the way that she spoke",
               # Phrases the sentence reads literally, a noun after them.
               "in two weeks.", "the true value of", "at all levels:", "to the root directory"]
# Forms used as adjectives: the adjective sense right under the note.
ADJECTIVE_FORMS = {"drunk": "a. 喝醉", "born": "a. 天生", "interested": "a. 感兴趣"}
# Past forms that text uses as verbs (changes made by, was written in):
# the verb's senses under the note, their adjectives after.
VERB_FORMS = {"made": "vt. 制造", "written": "vt. 书写", "broke": "vt. 打破",
              "maintained": "vt. 维持"}
# Words in another case or as text writes them -> the headword that must
# answer (the host's readings), and names and jargon the supplement holds.
READ_AS = {
    "god": "God", "japan": "Japan", "china": "China", "english": "English",
    "monday": "Monday", "i": "I", "LITE(tm)": "lite", "U.S.": "U.S.",
    "example.com": "example", "com- bining": "combining", "Coca-Cola": "Coca-Cola",
    "regex": "regex", "runtime": "runtime", "gamester": "gamester", "march": "march",
}
# Chinese words whose first line must hold this sense (self-variants gone,
# the common sense first).
CHINESE_FIRST = {"臺灣": "Taiwan", "东西": "thing", "面子": "face", "加油": "effort"}
LONG_SENTENCE = "Take off your coat " + "and sit down by the fire for a while " * 8
_PHONETIC = re.compile(r"^\[[^\]]*\] ")


def ask(sources):
    command = [HOST, "--dict", FOLDER, "--json"]
    extra = os.path.join(FOLDER, SUPPLEMENT)
    if os.path.isdir(extra):
        command += ["--dict", extra]
    done = subprocess.run(command,
                          input="".join(s + "\n" for s in sources).encode(),
                          capture_output=True, check=False)
    replies = [json.loads(l) for l in done.stdout.decode().splitlines() if l]
    assert len(replies) == len(sources), done.stderr.decode()
    return dict(zip(sources, replies))


class FullDictionaryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.replies = ask(list(FORMS) + WORDS + list(PHRASES) + list(IN_TEXT) +
                          list(FIRST_LINES) + NO_FIELD_LINES + list(EXPRESSIONS) +
                          NOT_PHRASES + list(ADJECTIVE_FORMS) + list(VERB_FORMS) + list(READ_AS) +
                          list(CHINESE_FIRST) + [LONG_SENTENCE])

    def answer(self, source):
        reply = self.replies[source]
        self.assertTrue(reply.get("found"), f"{source!r}: no answer")
        self.assertRegex(reply.get("text", ""), _CHINESE, f"{source!r}: no Chinese")
        return reply

    def test_forms_name_their_lemma(self):
        for form, lemma in FORMS.items():
            with self.subTest(form=form):
                reply = self.answer(form)
                self.assertEqual((reply["label"], reply["headword"]), ("单词", form))
                first = reply["text"].split("\n")[0]
                self.assertIn(lemma + " 的", first.replace("的", " 的").replace("  ", " "))

    def test_words_and_contractions(self):
        for word in WORDS:
            with self.subTest(word=word):
                reply = self.answer(word)
                self.assertEqual((reply["label"], reply["headword"]), ("单词", word))

    def test_phrases_in_sentences(self):
        for sentence, phrase in PHRASES.items():
            with self.subTest(sentence=sentence):
                reply = self.answer(sentence)
                if phrase is None:
                    self.assertEqual(reply["label"], "单词")
                else:
                    self.assertEqual((reply["label"], reply["headword"]), ("词组", phrase))

    def test_words_as_text_writes_them(self):
        for source, headword in IN_TEXT.items():
            with self.subTest(source=source):
                reply = self.answer(source)
                self.assertEqual((reply["label"], reply["headword"]), ("单词", headword))

    def lines(self, source):
        lines = self.answer(source)["text"].split("\n")
        return [_PHONETIC.sub("", lines[0])] + lines[1:]

    def test_first_lines_of_the_commonest_words(self):
        for word, head in FIRST_LINES.items():
            with self.subTest(word=word):
                self.assertTrue(self.lines(word)[0].startswith(head), self.lines(word)[0])

    def test_no_field_line_among_the_first_three(self):
        for word in NO_FIELD_LINES:
            with self.subTest(word=word):
                for line in self.lines(word)[:3]:
                    self.assertNotRegex(line, r"^(?:[a-z]+\. )?\[", line)

    def test_common_expressions(self):
        for sentence, phrase in EXPRESSIONS.items():
            with self.subTest(sentence=sentence):
                reply = self.answer(sentence)
                self.assertEqual((reply["label"], reply["headword"]), ("词组", phrase))

    def test_not_phrases(self):
        for sentence in NOT_PHRASES:
            with self.subTest(sentence=sentence):
                self.assertEqual(self.answer(sentence)["label"], "单词")

    def test_forms_used_as_adjectives(self):
        for form, sense in ADJECTIVE_FORMS.items():
            with self.subTest(form=form):
                self.assertTrue(self.lines(form)[1].startswith(sense), self.lines(form))

    def test_past_forms_lead_with_their_verb(self):
        for form, sense in VERB_FORMS.items():
            with self.subTest(form=form):
                self.assertTrue(self.lines(form)[1].startswith(sense), self.lines(form))

    def test_words_read_in_another_case_or_as_written(self):
        for source, headword in READ_AS.items():
            with self.subTest(source=source):
                self.assertEqual(self.answer(source)["headword"], headword)

    def test_a_long_sentence_is_cut_after_the_word(self):
        reply = self.answer(LONG_SENTENCE)
        self.assertEqual((reply["label"], reply["headword"]), ("词组", "take off"))

    def test_chinese_first_lines(self):
        for word, sense in CHINESE_FIRST.items():
            with self.subTest(word=word):
                reply = self.replies[word]
                self.assertTrue(reply.get("found"), word)
                first = reply["text"].split("\n")[0]
                self.assertIn(sense, first)
                self.assertNotIn("variant of", first)


if __name__ == "__main__":
    missing = [what for what, path in (("dictionary", FOLDER), ("host", HOST))
               if not path or not os.path.exists(path)]
    if missing:
        print(f"skipped: no full {' and no '.join(missing)} "
              f"(VOKADIC_FULL_DICTIONARY={FOLDER or 'unset'}); "
              "build it with scripts/open-dictionary.sh")
        sys.exit(SKIP_STATUS)
    unittest.main(verbosity=1)
