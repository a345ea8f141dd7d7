"""The full open dictionary (scripts/open-dictionary.sh) answers inflected
forms, contractions and phrases as they stand in sentences, in Chinese.

Runs against VOKADIC_FULL_DICTIONARY through the host VOKADIC_HOST_PROGRAM;
exits with SKIP_STATUS, saying why, when either is missing.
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


def ask(sources):
    done = subprocess.run([HOST, "--dict", FOLDER, "--json"],
                          input="".join(s + "\n" for s in sources).encode(),
                          capture_output=True, check=False)
    replies = [json.loads(l) for l in done.stdout.decode().splitlines() if l]
    assert len(replies) == len(sources), done.stderr.decode()
    return dict(zip(sources, replies))


class FullDictionaryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.replies = ask(list(FORMS) + WORDS + list(PHRASES) + list(IN_TEXT))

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


if __name__ == "__main__":
    missing = [what for what, path in (("dictionary", FOLDER), ("host", HOST))
               if not path or not os.path.exists(path)]
    if missing:
        print(f"skipped: no full {' and no '.join(missing)} "
              f"(VOKADIC_FULL_DICTIONARY={FOLDER or 'unset'}); "
              "build it with scripts/open-dictionary.sh")
        sys.exit(SKIP_STATUS)
    unittest.main(verbosity=1)
