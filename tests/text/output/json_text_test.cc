// The JSON report written straight out must be, byte for byte, what the
// JSON tree's writer makes of the same reply, for every kind of reply and
// every character that needs escaping; text that is not UTF-8 goes to the
// tree, which replaces it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "text/output/json_text.h"
#include "text/output/report.h"
#include "vokadic.h"

namespace vokadic::text {
namespace {

struct Case {
  const char* name;
  Reply reply;
};

Reply Made(Mode mode, const std::string& request, const std::string& answer, bool found,
           Options options = {}) {
  Reply r;
  r.mode = mode;
  r.request = request;
  r.answer = answer;
  r.found = found;
  r.result = found ? 1 : 0;
  r.options = options;
  r.flags = 0x1357 | (options.related ? VOKADIC_RELATED_PHRASES : 0) |
            (options.whole ? VOKADIC_WHOLE_SOURCE : 0) | (options.phrases ? VOKADIC_PHRASE_LIST : 0) |
            (options.translate ? VOKADIC_TRANSLATE_NEIGHBOUR : 0);
  return r;
}

std::vector<Case> Cases() {
  const std::string take = "单词: take\nvt. 拿\n\n相关词组: \ntake off\t脱下\ntake part\t参加\n  再一行\n";
  Options related;
  related.related = true;
  Options translate;
  translate.translate = true;
  Options page;
  page.half = 3;
  std::vector<Case> cases{
      {"WordWithRelatedPhrases", Made(Mode::kLookup, "take", take, true, related)},
      {"RelatedAskedNoneFound", Made(Mode::kLookup, "coat", "单词: coat\nn. 外套\n", true, related)},
      {"PhraseLabel", Made(Mode::kLookup, "take off", "词组: take off\n脱下\n", true)},
      {"NoLabelLine", Made(Mode::kLookup, "苹果", "apple\n", true)},
      {"Miss", Made(Mode::kLookup, "applz", "", false)},
      {"Page", Made(Mode::kPage, "apple", "apple\r\napply\r\napricot\r\n", true, page)},
      {"EmptyPage", Made(Mode::kPage, "zzz", "", false, page)},
      {"NeighbourText", Made(Mode::kNext, "apple", "apply", true)},
      {"NeighbourTranslated", Made(Mode::kPrevious, "apply", "单词: apple\nn. 苹果\n", true, translate)},
      {"NothingBefore", Made(Mode::kPrevious, "apple", "", false)},
      {"Escapes", Made(Mode::kLookup, "a\"b\\c/d", "单词: x\"y\n\b\f\n\r\t\x01\x1f\x7f end\n", true)},
      {"FourByteCharacter", Made(Mode::kLookup, "\xF0\x9F\x98\x80", "", false)},
  };
  Case suggested{"MissWithSuggestions", Made(Mode::kLookup, "applz", "", false)};
  suggested.reply.suggestions = {"apple", "apply", "\"quoted\""};
  cases.push_back(suggested);
  Case folded{"ReadAs", Made(Mode::kLookup, "ａｐｐｌｅ", "单词: apple\nn. 苹果\n", true)};
  folded.reply.readAs = "apple";
  folded.reply.conversion = "full-width and accented letters folded";
  cases.push_back(folded);
  Case phonetic{"Phonetic", Made(Mode::kLookup, "apple", "单词: apple\n[\"{pl]\nn. 苹果\n", true)};
  phonetic.reply.phonetic.xsampa = "\"{pl";
  phonetic.reply.phonetic.ipa = "ˈæpl";
  cases.push_back(phonetic);
  Case error{"Error", Made(Mode::kPage, "\xe2\x98\x83", "", false, page)};
  error.reply.error = "☃ has no GB2312 form";
  cases.push_back(error);
  // Not UTF-8: a lone continuation byte, an overlong slash, a surrogate, a
  // cut sequence, past U+10FFFF.
  for (const char* bad : {"a\x80z", "\xC0\xAF", "\xED\xA0\x80", "\xE8\x8B", "\xF4\x90\x80\x80"}) {
    cases.push_back({"NotUtf8", Made(Mode::kLookup, bad, std::string("单词: x\n") + bad + "\n", true)});
  }
  return cases;
}

TEST(JsonText, ReportIsWhatTheTreeWrites) {
  for (const Case& c : Cases()) {
    EXPECT_EQ(JsonReport(c.reply), JsonReportTree(c.reply)) << c.name;
  }
}

TEST(JsonText, TellsUtf8FromWhatIsNot) {
  struct Text {
    std::string bytes;
    bool utf8;
  };
  const std::vector<Text> texts{
      {"", true}, {"plain", true}, {"苹果", true}, {"\xF0\x9F\x98\x80", true}, {"\xF4\x8F\xBF\xBF", true},
      {"\x80", false}, {"\xC1\xBF", false}, {"\xE0\x9F\xBF", false}, {"\xED\xA0\x80", false},
      {"\xF0\x8F\xBF\xBF", false}, {"\xF4\x90\x80\x80", false}, {"\xE8\x8B", false}, {"\xFF", false}};
  for (const Text& t : texts) EXPECT_EQ(IsUtf8(t.bytes), t.utf8) << t.bytes;
}

// Long texts are looked at several bytes at a time: a byte to escape, or
// one that breaks UTF-8, is found wherever it stands among them, in the
// short tail after the last of them, and with a sequence across two.
TEST(JsonText, FindsWhatMattersAtEveryPlaceInALongText) {
  constexpr size_t kLength = 100;
  // After a byte to escape, one a word-wide look may mark by mistake: the
  // byte one above it.
  const std::string marks[] = {"\"", "\\", "\n", "\t", std::string(1, '\0'), "\x1F", "\x7F", "苹",
                               "\"#", "\\]", "\x1F ", std::string("\0\x01", 2)};
  for (const std::string& mark : marks) {
    for (size_t at = 0; at + mark.size() <= kLength; ++at) {
      std::string text(kLength, 'a');
      text.replace(at, mark.size(), mark);
      JsonText out;
      out.String(text);
      EXPECT_EQ(out.Take(), nlohmann::ordered_json(text).dump()) << "at " << at;
      EXPECT_TRUE(IsUtf8(text)) << "at " << at;
    }
  }
  for (size_t at = 0; at < kLength; ++at) {
    std::string text(kLength, 'a');
    text[at] = '\xE8';  // a lead byte without its continuation bytes
    EXPECT_FALSE(IsUtf8(text)) << "at " << at;
    text.replace(at, 1, "\xE8\x8B");  // one continuation byte short
    EXPECT_FALSE(IsUtf8(text)) << "at " << at;
  }
}

}  // namespace
}  // namespace vokadic::text
