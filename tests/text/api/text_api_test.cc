// libvokadic-text through its C interface, as a C program meets it: the
// shared library loaded by this program, the engine found beside it, small
// dictionaries of the tests' own and the sample beside the library.
#include "vokadic/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/fixture.h"
#include "encoding/gb2312_encoder.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

std::string Gb(const std::string& utf8) {
  static encoding::Gb2312Encoder encoder;
  std::string gb2312, why;
  EXPECT_TRUE(encoder.Encode(utf8, &gb2312, &why)) << why;
  return gb2312;
}

// A main dictionary with a transcription (X-SAMPA "{" is IPA "æ") and the
// phrases of a word, and a second one holding a word the first lacks.
writer::Dictionary MainDictionary() {
  writer::Dictionary d;
  d.words = {{"and", Gb("[{nd] conj. 和, 与\r\n[计] 与"), {}},
             {"apple", Gb("n. 苹果"), {}},
             {"apply", Gb("v. 申请; 应用"), {}},
             {"take", Gb("v. 拿"), {}},
             {"user", Gb("n. 用户"), {}}};
  d.phrases = {{"take off", Gb("脱下")}, {"take care", Gb("当心")}};
  d.chinese = {{Gb("苹果"), "n. apple"}};
  writer::DeriveLinks(&d);
  return d;
}

writer::Dictionary SecondDictionary() {
  writer::Dictionary d;
  d.words = {{"zebra", Gb("n. 斑马"), {}}};
  writer::DeriveLinks(&d);
  return d;
}

// Frees what a call returned, whatever the test does.
struct Owned {
  vokadic_text_dictionary* dictionary = nullptr;
  vokadic_text_answer* answer = nullptr;
  vokadic_text_list* list = nullptr;
  vokadic_text_error* error = nullptr;
  ~Owned() {
    vokadic_text_answer_free(answer);
    vokadic_text_list_free(list);
    vokadic_text_error_free(error);
    vokadic_text_close(dictionary);
  }
};

class TextApi : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixture(MainDictionary(), main_.path());
    WriteFixture(SecondDictionary(), second_.path());
    const char* folders[] = {main_.path().c_str(), second_.path().c_str()};
    ASSERT_EQ(vokadic_text_open(folders, 2, VOKADIC_TEXT_OPEN_NO_CACHE, &stack_, nullptr), VOKADIC_TEXT_OK);
  }
  void TearDown() override { vokadic_text_close(stack_); }

  TempDir main_, second_;
  vokadic_text_dictionary* stack_ = nullptr;
};

std::vector<std::string> Senses(const vokadic_text_answer* answer) {
  std::vector<std::string> out;
  for (size_t i = 0; i < vokadic_text_answer_sense_count(answer); ++i) {
    out.push_back(vokadic_text_answer_sense(answer, i));
  }
  return out;
}

std::vector<std::string> Items(const vokadic_text_list* list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < vokadic_text_list_count(list); ++i) out.push_back(vokadic_text_list_item(list, i));
  return out;
}

TEST(TextApiDefault, OpensTheSampleBesideTheEngineAndFindsThePhraseOfASentence) {
  Owned o;
  ASSERT_EQ(vokadic_text_open(nullptr, 0, VOKADIC_TEXT_OPEN_NO_CACHE, &o.dictionary, &o.error),
            VOKADIC_TEXT_OK)
      << vokadic_text_error_detail(o.error);
  ASSERT_EQ(vokadic_text_dictionary_count(o.dictionary), 1u);
  EXPECT_EQ(vokadic_text_dictionary_folder(o.dictionary, 1), nullptr);
  ASSERT_EQ(vokadic_text_lookup(o.dictionary, "Take off your coat", 0, &o.answer, &o.error), VOKADIC_TEXT_OK);
  EXPECT_STREQ(vokadic_text_answer_label(o.answer), "词组");
  EXPECT_STREQ(vokadic_text_answer_headword(o.answer), "take off");
  EXPECT_EQ(Senses(o.answer), std::vector<std::string>{"脱下(衣服); (飞机)起飞"});
  EXPECT_STREQ(vokadic_text_answer_reading(o.answer), "");
  EXPECT_NE(std::string(vokadic_text_answer_json(o.answer)).find(R"("headword":"take off")"), std::string::npos);
}

TEST_F(TextApi, SplitsAWordAnswerIntoItsParts) {
  Owned o;
  ASSERT_EQ(vokadic_text_lookup(stack_, "and", 0, &o.answer, nullptr), VOKADIC_TEXT_OK);
  EXPECT_EQ(vokadic_text_answer_found(o.answer), 1);
  EXPECT_STREQ(vokadic_text_answer_label(o.answer), "单词");
  EXPECT_STREQ(vokadic_text_answer_headword(o.answer), "and");
  EXPECT_STREQ(vokadic_text_answer_phonetic(o.answer), "ænd");
  EXPECT_STREQ(vokadic_text_answer_phonetic_xsampa(o.answer), "{nd");
  // The transcription leaves the first sense; a later bracket stays.
  EXPECT_EQ(Senses(o.answer), (std::vector<std::string>{"conj. 和, 与", "[计] 与"}));
  EXPECT_STREQ(vokadic_text_answer_text(o.answer), "单词: and\n[ænd] conj. 和, 与\n[计] 与");
  EXPECT_EQ(vokadic_text_answer_related_count(o.answer), 0u);
  EXPECT_EQ(vokadic_text_answer_sense(o.answer, 2), nullptr);
}

TEST_F(TextApi, ListsRelatedPhrasesWhenAsked) {
  Owned o;
  ASSERT_EQ(vokadic_text_lookup(stack_, "take", VOKADIC_TEXT_RELATED, &o.answer, nullptr), VOKADIC_TEXT_OK);
  ASSERT_EQ(vokadic_text_answer_related_count(o.answer), 2u);
  EXPECT_STREQ(vokadic_text_answer_related_phrase(o.answer, 0), "take care");
  EXPECT_STREQ(vokadic_text_answer_related_gloss(o.answer, 0), "当心");
  EXPECT_STREQ(vokadic_text_answer_related_phrase(o.answer, 1), "take off");
  EXPECT_EQ(vokadic_text_answer_related_phrase(o.answer, 2), nullptr);
  EXPECT_EQ(Senses(o.answer), std::vector<std::string>{"v. 拿"});
}

TEST_F(TextApi, SaysWhichReadingAndWhichDictionaryAnswered) {
  struct Case {
    const char* text;
    const char* headword;
    const char* reading;     // "" for the text as asked
    const char* why;         // a part of the reason
    size_t dictionary;
  };
  const Case cases[] = {
      {"apple", "apple", "", "", 0},
      {"zebra", "zebra", "", "", 1},
      {"user's", "user", "user", "possessive", 0},
      {"ＡＰＰＬＥ", "apple", "APPLE", "full-width", 0},
      {"蘋果", "苹果", "苹果", "", 0},
  };
  for (const Case& c : cases) {
    Owned o;
    ASSERT_EQ(vokadic_text_lookup(stack_, c.text, 0, &o.answer, nullptr), VOKADIC_TEXT_OK) << c.text;
    EXPECT_STREQ(vokadic_text_answer_headword(o.answer), c.headword) << c.text;
    EXPECT_STREQ(vokadic_text_answer_reading(o.answer), c.reading) << c.text;
    EXPECT_NE(std::string(vokadic_text_answer_reading_why(o.answer)).find(c.why), std::string::npos) << c.text;
    EXPECT_EQ(vokadic_text_answer_dictionary(o.answer), c.dictionary) << c.text;
  }
}

TEST_F(TextApi, AMissComesBackNotFoundWithSuggestions) {
  Owned o;
  ASSERT_EQ(vokadic_text_lookup(stack_, "aple", 0, &o.answer, nullptr), VOKADIC_TEXT_NOT_FOUND);
  EXPECT_EQ(vokadic_text_answer_found(o.answer), 0);
  ASSERT_GE(vokadic_text_answer_suggestion_count(o.answer), 1u);
  EXPECT_STREQ(vokadic_text_answer_suggestion(o.answer, 0), "apple");
  EXPECT_EQ(std::string(vokadic_text_answer_report(o.answer)).rfind("No entry for \"aple\".", 0), 0u);
  EXPECT_EQ(vokadic_text_answer_sense_count(o.answer), 0u);
}

TEST_F(TextApi, LooksUpChineseAndWholeTexts) {
  Owned chinese, whole;
  ASSERT_EQ(vokadic_text_chinese(stack_, "苹果很好吃", 0, &chinese.answer, nullptr), VOKADIC_TEXT_OK);
  EXPECT_STREQ(vokadic_text_answer_headword(chinese.answer), "苹果");
  EXPECT_EQ(Senses(chinese.answer), std::vector<std::string>{"n. apple"});
  // Whole, the sentence is no phrase; its first word alone would be.
  ASSERT_EQ(vokadic_text_lookup_text(stack_, "take off", 0, &whole.answer, nullptr), VOKADIC_TEXT_OK);
  EXPECT_STREQ(vokadic_text_answer_headword(whole.answer), "take off");
  Owned sentence;
  EXPECT_EQ(vokadic_text_lookup_text(stack_, "take off now", 0, &sentence.answer, nullptr),
            VOKADIC_TEXT_NOT_FOUND);
}

TEST_F(TextApi, BrowsesTheHeadwordList) {
  Owned next, page, entry;
  ASSERT_EQ(vokadic_text_neighbour(stack_, "apple", VOKADIC_TEXT_NEXT, 0, &next.answer, nullptr), VOKADIC_TEXT_OK);
  EXPECT_STREQ(vokadic_text_answer_headword(next.answer), "apply");
  ASSERT_EQ(vokadic_text_neighbour(stack_, "apple", VOKADIC_TEXT_NEXT, VOKADIC_TEXT_TRANSLATE, &entry.answer, nullptr),
            VOKADIC_TEXT_OK);
  EXPECT_STREQ(vokadic_text_answer_headword(entry.answer), "apply");
  EXPECT_EQ(Senses(entry.answer), std::vector<std::string>{"v. 申请; 应用"});
  ASSERT_EQ(vokadic_text_page(stack_, "apple", 2, 0, &page.answer, nullptr), VOKADIC_TEXT_OK);
  std::vector<std::string> entries;
  for (size_t i = 0; i < vokadic_text_answer_entry_count(page.answer); ++i) {
    entries.push_back(vokadic_text_answer_entry(page.answer, i));
  }
  // A browse fills its list from the word's first letter.
  EXPECT_EQ(entries, (std::vector<std::string>{"and", "apple", "apply"}));
}

TEST_F(TextApi, ListsHeadwordsByPrefixPatternAndNearness) {
  Owned prefix, glob, near, limited;
  ASSERT_EQ(vokadic_text_prefix(stack_, "AP", VOKADIC_TEXT_ALL, &prefix.list, nullptr), VOKADIC_TEXT_OK);
  EXPECT_EQ(Items(prefix.list), (std::vector<std::string>{"apple", "apply"}));
  EXPECT_STREQ(vokadic_text_list_json(prefix.list),
               R"({"request":"AP","mode":"prefix","found":true,"entries":["apple","apply"]})");
  ASSERT_EQ(vokadic_text_prefix(stack_, "ap", 1, &limited.list, nullptr), VOKADIC_TEXT_OK);
  EXPECT_EQ(Items(limited.list), std::vector<std::string>{"apple"});
  ASSERT_EQ(vokadic_text_glob(stack_, "app?e", VOKADIC_TEXT_ALL, &glob.list, nullptr), VOKADIC_TEXT_OK);
  EXPECT_EQ(Items(glob.list), std::vector<std::string>{"apple"});
  ASSERT_EQ(vokadic_text_suggest(stack_, "aplpe", 3, &near.list, nullptr), VOKADIC_TEXT_OK);
  ASSERT_FALSE(Items(near.list).empty());
  EXPECT_EQ(Items(near.list)[0], "apple");
  // The supplement-free index: the second dictionary's words are listed too,
  // as neither is a supplement.
  Owned zebra;
  EXPECT_EQ(vokadic_text_prefix(stack_, "zeb", VOKADIC_TEXT_ALL, &zebra.list, nullptr), VOKADIC_TEXT_OK);
  Owned none;
  EXPECT_EQ(vokadic_text_glob(stack_, "q*", VOKADIC_TEXT_ALL, &none.list, nullptr), VOKADIC_TEXT_NOT_FOUND);
  EXPECT_EQ(vokadic_text_list_count(none.list), 0u);
}

TEST_F(TextApi, RefusesWhatItCannotAskWithACodeAndADetail) {
  struct Case {
    const char* name;
    int status;
    const char* detail;  // a part of it
    int (*call)(vokadic_text_dictionary*, vokadic_text_answer**, vokadic_text_error**);
  };
  const Case cases[] = {
      {"NullText", VOKADIC_TEXT_BAD_ARGUMENT, "NULL",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_lookup(d, nullptr, 0, a, e);
       }},
      {"FlagWithoutEffect", VOKADIC_TEXT_BAD_ARGUMENT, "no effect",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_lookup(d, "apple", VOKADIC_TEXT_PHRASES, a, e);
       }},
      {"RelatedWithoutTranslate", VOKADIC_TEXT_BAD_ARGUMENT, "no effect",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_neighbour(d, "apple", VOKADIC_TEXT_NEXT, VOKADIC_TEXT_RELATED, a, e);
       }},
      {"HalfTooSmall", VOKADIC_TEXT_BAD_ARGUMENT, "half",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_page(d, "apple", 1, 0, a, e);
       }},
      {"ChineseOfEnglish", VOKADIC_TEXT_BAD_ARGUMENT, "Chinese",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_chinese(d, "apple", 0, a, e);
       }},
      {"NoGb2312Form", VOKADIC_TEXT_BAD_TEXT, "GB2312",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_lookup(d, "\xF0\x9F\x99\x82", 0, a, e);
       }},
      {"NotUtf8", VOKADIC_TEXT_BAD_TEXT, "UTF-8",
       [](vokadic_text_dictionary* d, vokadic_text_answer** a, vokadic_text_error** e) {
         return vokadic_text_lookup(d, "caf\xE9", 0, a, e);
       }},
  };
  for (const Case& c : cases) {
    Owned o;
    EXPECT_EQ(c.call(stack_, &o.answer, &o.error), c.status) << c.name;
    EXPECT_EQ(o.answer, nullptr) << c.name;
    ASSERT_NE(o.error, nullptr) << c.name;
    EXPECT_EQ(vokadic_text_error_status(o.error), c.status) << c.name;
    EXPECT_NE(std::string(vokadic_text_error_detail(o.error)).find(c.detail), std::string::npos)
        << c.name << ": " << vokadic_text_error_detail(o.error);
    // Without an error pointer the status alone comes back.
    vokadic_text_answer* unused = nullptr;
    EXPECT_EQ(c.call(stack_, &unused, nullptr), c.status) << c.name;
  }
  EXPECT_STREQ(vokadic_text_error_message(VOKADIC_TEXT_BAD_TEXT), "the text cannot be looked up");
  EXPECT_STREQ(vokadic_text_error_message(12345), "unknown status");
}

TEST(TextApiOpen, RefusesAFolderWithoutADictionaryNamingIt) {
  TempDir empty;
  Owned o;
  const char* folders[] = {empty.path().c_str()};
  EXPECT_EQ(vokadic_text_open(folders, 1, 0, &o.dictionary, &o.error), VOKADIC_TEXT_NO_DICTIONARY);
  EXPECT_EQ(o.dictionary, nullptr);
  ASSERT_NE(o.error, nullptr);
  EXPECT_NE(std::string(vokadic_text_error_detail(o.error)).find(empty.path()), std::string::npos)
      << vokadic_text_error_detail(o.error);
  Owned unknown;
  EXPECT_EQ(vokadic_text_open(nullptr, 0, 1u << 30, &unknown.dictionary, nullptr), VOKADIC_TEXT_BAD_ARGUMENT);
}

// The user's choice, as the command makes it: VOKADIC_DICT before the
// dictionary beside the library.
TEST(TextApiOpen, TakesTheUsersChoiceWhenAskedTo) {
  TempDir chosen;
  WriteFixture(SecondDictionary(), chosen.path());
  ASSERT_EQ(setenv("VOKADIC_DICT", chosen.path().c_str(), 1), 0);
  Owned user, beside;
  const int opened = vokadic_text_open(nullptr, 0, VOKADIC_TEXT_OPEN_USER_CHOICE | VOKADIC_TEXT_OPEN_NO_CACHE,
                                       &user.dictionary, nullptr);
  const int besideOpened = vokadic_text_open(nullptr, 0, VOKADIC_TEXT_OPEN_NO_CACHE, &beside.dictionary, nullptr);
  unsetenv("VOKADIC_DICT");
  ASSERT_EQ(opened, VOKADIC_TEXT_OK);
  ASSERT_EQ(besideOpened, VOKADIC_TEXT_OK);
  EXPECT_STREQ(vokadic_text_dictionary_folder(user.dictionary, 0), chosen.path().c_str());
  EXPECT_EQ(vokadic_text_lookup(user.dictionary, "zebra", 0, &user.answer, nullptr), VOKADIC_TEXT_OK);
  EXPECT_EQ(vokadic_text_lookup(beside.dictionary, "zebra", 0, &beside.answer, nullptr), VOKADIC_TEXT_NOT_FOUND);
}

// The one lock of a handle: a session's conversions and engine calls are
// not safe to overlap (without the lock, this fails), while a second
// handle on the same folder answers at the same time.
TEST_F(TextApi, ThreadsTakeTurnsOnAHandleBesideAnother) {
  constexpr int kRounds = 200;
  vokadic_text_dictionary* other = nullptr;
  const char* folders[] = {main_.path().c_str()};
  ASSERT_EQ(vokadic_text_open(folders, 1, VOKADIC_TEXT_OPEN_NO_CACHE, &other, nullptr), VOKADIC_TEXT_OK);
  const auto work = [](vokadic_text_dictionary* d, const char* word, const char* next, int* wrong) {
    for (int i = 0; i < kRounds; ++i) {
      vokadic_text_answer* a = nullptr;
      if (vokadic_text_neighbour(d, word, VOKADIC_TEXT_NEXT, 0, &a, nullptr) != VOKADIC_TEXT_OK ||
          std::string(vokadic_text_answer_headword(a)) != next) {
        ++*wrong;
      }
      vokadic_text_answer_free(a);
    }
  };
  int wrong[3] = {0, 0, 0};
  std::thread one(work, stack_, "and", "apple", &wrong[0]);
  std::thread two(work, stack_, "apple", "apply", &wrong[1]);
  std::thread three(work, other, "and", "apple", &wrong[2]);
  one.join();
  two.join();
  three.join();
  vokadic_text_close(other);
  EXPECT_EQ(wrong[0] + wrong[1] + wrong[2], 0);
}

}  // namespace
}  // namespace vokadic::test
