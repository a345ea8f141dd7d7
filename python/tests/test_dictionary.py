"""vokadic.Dictionary over the sample dictionary and small ones of the
tests' own: answers in their parts, the same JSON as the vokadic command,
lists, errors as exceptions, the handle's life and its threads."""

import os
import subprocess
import sys
import threading

import pytest

import vokadic

# A transcription in X-SAMPA ("{" is IPA "æ"), a word with phrases, and a
# second dictionary with a word the first lacks.
MAIN_SOURCE = """[words]
and\t[{nd] conj. 和, 与\\n[计] 与
apple\tn. 苹果
apply\tv. 申请; 应用
take\tv. 拿
[phrases]
take off\t脱下
take care\t当心
[chinese]
苹果\tn. apple
"""
SECOND_SOURCE = """[words]
zebra\tn. 斑马
"""


@pytest.fixture()
def sample(sample_dir):
    with vokadic.Dictionary(sample_dir) as d:
        yield d


@pytest.fixture()
def stack(compile_dictionary):
    with vokadic.Dictionary([compile_dictionary(MAIN_SOURCE), compile_dictionary(SECOND_SOURCE)]) as d:
        yield d


def host_json(host_program, folder, *args):
    run = subprocess.run([host_program, "--dict", folder, "--json", *args], stdout=subprocess.PIPE,
                         check=False, timeout=60)
    return run.stdout.decode("utf-8").rstrip("\n")


# (what the package is asked, the same request of the command)
SAME_AS_THE_HOST = [
    (lambda d: d.lookup("Take off your coat"), ["Take off your coat"]),
    (lambda d: d.lookup("take", related=True), ["--related", "take"]),
    (lambda d: d.lookup("aple"), ["aple"]),
    (lambda d: d.lookup("user's"), ["user's"]),
    (lambda d: d.lookup("蘋果"), ["蘋果"]),
    (lambda d: d.lookup_text("look after"), ["--whole", "look after"]),
    (lambda d: d.chinese("人民"), ["人民"]),
    (lambda d: d.next("apple"), ["next", "apple"]),
    (lambda d: d.previous("apple", translate=True), ["prev", "--translate", "apple"]),
    # The text before the word: the phrase it stands in, the part it is.
    (lambda d: d.lookup("off your coat", before="please take"), ["--before", "please take", "off your coat"]),
    (lambda d: d.lookup("take", before="the"), ["--before", "the", "take"]),
]


@pytest.mark.parametrize("ask,args", SAME_AS_THE_HOST, ids=[" ".join(a) for _, a in SAME_AS_THE_HOST])
def test_each_answer_is_the_hosts_json(sample, sample_dir, host_program, ask, args):
    assert ask(sample).json == host_json(host_program, sample_dir, *args)


def test_a_sentence_answers_with_the_phrase_it_begins(sample):
    answer = sample.lookup("Take off your coat")
    assert answer.found and answer
    assert (answer.label, answer.headword) == ("词组", "take off")
    assert answer.senses == ["脱下(衣服); (飞机)起飞"]
    assert answer.reading is None and answer.dictionary == 0
    assert answer.report == "词组: take off\n脱下(衣服); (飞机)起飞\n"


def test_the_text_before_the_word_finds_the_phrase_it_stands_in(sample):
    answer = sample.lookup("off your coat", before="Please take")
    assert (answer.label, answer.headword) == ("词组", "take off")
    assert answer.reading == "take off"
    # A noun after an article: the noun's sense first.
    assert sample.lookup("take", before="the").senses[0].startswith("n.")
    assert sample.lookup("take").senses[0].startswith("v.")


def test_a_word_answer_in_its_parts(stack):
    answer = stack.lookup("and")
    assert (answer.label, answer.headword) == ("单词", "and")
    assert (answer.phonetic, answer.phonetic_xsampa) == ("ænd", "{nd")
    assert answer.senses == ["conj. 和, 与", "[计] 与"]
    related = stack.lookup("take", related=True).related
    assert related == [("take care", "当心"), ("take off", "脱下")]


@pytest.mark.parametrize("text,headword,reading,dictionary", [
    ("apple", "apple", None, 0),
    ("zebra", "zebra", None, 1),
    ("ＡＰＰＬＥ", "apple", "APPLE", 0),
    ("蘋果", "苹果", "苹果", 0),
])
def test_the_reading_and_the_dictionary_that_answered(stack, text, headword, reading, dictionary):
    answer = stack.lookup(text)
    assert (answer.headword, answer.reading, answer.dictionary) == (headword, reading, dictionary)
    assert bool(answer.reading_why) == (reading is not None)


def test_a_miss_is_an_answer_with_suggestions(sample):
    answer = sample.lookup("aple")
    assert not answer.found and not answer
    assert answer.suggestions == ["apple"]
    assert answer.senses == [] and answer.headword == ""


def test_lists_and_the_headword_list(stack, sample, sample_dir, host_program):
    assert stack.prefix("AP") == ["apple", "apply"]
    assert stack.prefix("ap", limit=1) == ["apple"]
    assert stack.glob("app?e") == ["apple"]
    assert stack.glob("q*") == []
    assert stack.suggest("aplpe")[0] == "apple"
    assert stack.neighbours("apple") == ("and", "apply")
    # A browse fills its list from the word's first letter: nothing before "and".
    assert stack.neighbours("and") == (None, "apple")
    page = sample.page("apple", 2)
    host_page = host_json(host_program, sample_dir, "page", "--half", "2", "apple")
    assert '"entries":[' + ",".join(f'"{w}"' for w in page) + "]" in host_page


@pytest.mark.parametrize("ask,error", [
    (lambda d: d.lookup("\N{SLIGHTLY SMILING FACE}"), vokadic.TextError),
    (lambda d: d.lookup("\ud800"), vokadic.TextError),
    (lambda d: d.lookup("apple\0pie"), vokadic.TextError),
    (lambda d: d.chinese("apple"), ValueError),
    (lambda d: d.page("apple", 1), ValueError),
    (lambda d: d.prefix("ap", limit=-1), ValueError),
    (lambda d: d.lookup(b"apple"), TypeError),
])
def test_what_cannot_be_asked_raises(sample, ask, error):
    with pytest.raises(error) as raised:
        ask(sample)
    if isinstance(raised.value, vokadic.Error):
        assert raised.value.status < 0 and str(raised.value)


def test_a_folder_without_a_dictionary_raises_naming_it(tmp_path):
    with pytest.raises(vokadic.DictionaryError) as raised:
        vokadic.Dictionary(tmp_path)
    assert str(tmp_path) in str(raised.value)


def test_the_context_manager_closes_the_handle(sample_dir):
    with vokadic.Dictionary(sample_dir) as d:
        assert d.folders == [os.path.realpath(sample_dir)] or d.folders == [sample_dir]
    with pytest.raises(ValueError, match="closed"):
        d.lookup("apple")
    d.close()  # a second close does nothing


def test_threads_share_a_dictionary(sample):
    wrong = []

    def work(word, headword):
        for _ in range(100):
            if sample.lookup(word).headword != headword:
                wrong.append(word)

    threads = [threading.Thread(target=work, args=args)
               for args in (("apple", "apple"), ("Take off your coat", "take off"), ("人民", "人民"))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert wrong == []


def test_a_library_path_given_is_the_only_one_tried(tmp_path):
    not_a_library = tmp_path / "libvokadic-text.so.1"
    not_a_library.write_text("no library here")
    run = subprocess.run([sys.executable, "-c", "import vokadic; vokadic.Dictionary()"],
                         env=dict(os.environ, VOKADIC_TEXT_LIBRARY=str(not_a_library)),
                         stderr=subprocess.PIPE, check=False, timeout=60)
    assert run.returncode != 0
    assert str(not_a_library) in run.stderr.decode("utf-8")
