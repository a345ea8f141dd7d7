"""Full-text search over the open dictionary (scripts/open-dictionary.sh):
thirty everyday Chinese words each find their English word among the
first three answers of `vokadic --search`.

Runs against VOKADIC_FULL_DICTIONARY through the host VOKADIC_HOST_PROGRAM;
exits with SKIP_STATUS, saying why, when either or the folder's search
index is missing.
"""

import json
import os
import subprocess
import sys
import unittest

SKIP_STATUS = 77
FOLDER = os.environ.get("VOKADIC_FULL_DICTIONARY", "")
HOST = os.environ.get("VOKADIC_HOST_PROGRAM", "")
INDEX = "search.sqlite"
FIRST = 3

# Chinese word -> the English word it must find among the first answers.
# 钱 -> money is not among them: the open dictionary's money says 金钱, and
# the rare rhino, oof and dosh say 钱 whole, so they come first.
EVERYDAY = {
    "苹果": "apple", "放弃": "abandon", "书": "book", "水": "water", "吃": "eat",
    "朋友": "friend", "电脑": "computer", "猫": "cat", "狗": "dog", "房子": "house",
    "学校": "school", "老师": "teacher", "医生": "doctor", "汽车": "car",
    "桌子": "table", "椅子": "chair", "米饭": "rice", "茶": "tea", "咖啡": "coffee",
    "母亲": "mother", "父亲": "father", "孩子": "child", "城市": "city",
    "太阳": "sun", "月亮": "moon", "雨": "rain", "花": "flower", "工作": "work",
    "睡觉": "sleep", "衣服": "clothes",
}


def search(text):
    result = subprocess.run([HOST, "--dict", FOLDER, "--json", "--search", text],
                            capture_output=True, text=True, check=False, timeout=60)
    if result.returncode not in (0, 1):
        raise AssertionError(f"--search {text}: status {result.returncode}: {result.stderr}")
    return json.loads(result.stdout)


class OpenDictionarySearch(unittest.TestCase):
    def test_everyday_chinese_words_find_their_english_word(self):
        misses = {}
        for chinese, english in EVERYDAY.items():
            keys = [hit["key"] for hit in search(chinese)["hits"][:FIRST]]
            if english not in keys:
                misses[chinese] = (english, keys)
        self.assertEqual(misses, {})

    def test_english_finds_chinese_words_whose_senses_it_is(self):
        # friend: 友 and 朋 say it whole as well as 朋友, so only the first ten.
        for english, chinese, first in (("apple", "苹果", FIRST), ("friend", "朋友", 10)):
            hits = search(english)["hits"]
            self.assertIn(chinese, [hit["key"] for hit in hits[:first]], english)
            self.assertTrue(hits[0]["exact"], english)


def main():
    for what, path in (("VOKADIC_FULL_DICTIONARY", FOLDER), ("VOKADIC_HOST_PROGRAM", HOST)):
        if not path or not os.path.exists(path):
            print(f"skipped: {what} ({path or 'unset'}) is missing")
            return SKIP_STATUS
    if not os.path.isfile(os.path.join(FOLDER, INDEX)):
        print(f"skipped: {FOLDER} has no {INDEX} (built by scripts/open-dictionary.sh)")
        return SKIP_STATUS
    program = unittest.main(exit=False, argv=[sys.argv[0]])
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
