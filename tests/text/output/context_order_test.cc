#include "text/output/context_order.h"

#include <gtest/gtest.h>

#include <string>

namespace vokadic::text {
namespace {

TEST(ContextOrder, TheWordsAroundTellAVerbFromANoun) {
  const struct {
    const char* before;
    const char* word;
    const char* after;
    WordUse use;
  } cases[] = {
      {"after an", "upgrade", " (its name", WordUse::kNominal},
      {"no one agenda defines our", "work", ".", WordUse::kNominal},
      {"interest in Debian will", "last", " for many months.", WordUse::kVerb},
      {"and automatically it", "stores", " them", WordUse::kVerb},
      {"how", "to", " install", WordUse::kUnknown},
      {"you need to", "install", " it", WordUse::kVerb},
      {"they went to", "school", " early", WordUse::kUnknown},
      {"a set of scripts", "easing", " the creation", WordUse::kVerb},
      // An article before wins over an object after (the process the
      // kernel runs).
      {"the", "process", " the kernel runs", WordUse::kNominal},
      // Punctuation between says nothing.
      {"our,", "work", " is", WordUse::kUnknown},
      {"", "stores", ", them", WordUse::kUnknown},
      {"", "Work", " hard", WordUse::kUnknown},
      {"It", "stores", " data", WordUse::kVerb},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UseInContext(c.before, c.word, c.after), c.use) << c.before << " [" << c.word << "]" << c.after;
  }
}

TEST(ContextOrder, TheWantedPartComesFirstTheTranscriptionStays) {
  const struct {
    WordUse use;
    const char* answer;
    const char* ordered;  // nullptr: unchanged
  } cases[] = {
      {WordUse::kVerb, "单词: last\n[lɑːst] a. 最后的\nn. 最后\nvi. 持续\n",
       "单词: last\n[lɑːst] vi. 持续\na. 最后的\nn. 最后\n"},
      {WordUse::kNominal, "单词: upgrade\nvt. 使升级\nvi. 升级\nn. 升级\n\n相关词组: \nup\t上\n",
       "单词: upgrade\nn. 升级\nvt. 使升级\nvi. 升级\n\n相关词组: \nup\t上\n"},
      // A form's note stays at the head, with the transcription.
      {WordUse::kVerb, "单词: stores\n[stɔːz] store 的第三人称单数和复数\nn. 商店\nvt. 储存\n",
       "单词: stores\n[stɔːz] store 的第三人称单数和复数\nvt. 储存\nn. 商店\n"},
      // Already first, no line of the part, English lines, function words.
      {WordUse::kVerb, "单词: run\nvi. 跑\nn. 跑步\n", nullptr},
      {WordUse::kVerb, "单词: cat\nn. 猫\nn. a feline mammal\n", nullptr},
      {WordUse::kVerb, "单词: cat\nn. 猫\nv. beat with a whip\n", nullptr},
      {WordUse::kNominal, "单词: to\nprep. 到\n", nullptr},
      {WordUse::kUnknown, "单词: last\na. 最后的\nvi. 持续\n", nullptr},
      {WordUse::kVerb, "词组: take off\n脱下\n", nullptr},
      // Only the first few lines are looked at.
      {WordUse::kVerb, "单词: x\nn. 一\nn. 二\nn. 三\nn. 四\nvt. 五\n", nullptr},
  };
  for (const auto& c : cases) {
    std::string answer = c.answer;
    const bool moved = PutUseFirst(c.use, &answer);
    EXPECT_EQ(moved, c.ordered != nullptr) << c.answer;
    EXPECT_EQ(answer, c.ordered != nullptr ? c.ordered : c.answer);
  }
}

}  // namespace
}  // namespace vokadic::text
