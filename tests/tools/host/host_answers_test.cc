// The host's answers to a mix of ASCII and non-ASCII lines, byte for byte
// as a build before the hit path was made faster wrote them: phonetic
// transcriptions shown as IPA, the look-alike marks given back as people
// write them, folded and Traditional text read as something else, misses
// with their suggestions, blank and padded lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_fixture.h"

namespace vokadic::test {
namespace {

constexpr char kFixtures[] = VOKADIC_TOOLS_FIXTURES;

std::string Fixture(const std::string& name) { return std::string(kFixtures) + "/" + name; }

struct Recorded {
  const char* name;
  std::vector<std::string> args;
  const char* expected;  // the fixture holding the output
};

class RecordedAnswers : public ::testing::TestWithParam<Recorded> {
 protected:
  static void SetUpTestSuite() {
    dictionary_ = new TempDir();
    const Finished run = RunTool(BuildProgram(), {"-q", Fixture("host_answers.vokadic"), "-o",
                                                  dictionary_->path()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete dictionary_;
    dictionary_ = nullptr;
  }
  static TempDir* dictionary_;
};

TempDir* RecordedAnswers::dictionary_ = nullptr;

TEST_P(RecordedAnswers, StayByteForByteTheSame) {
  const Recorded& c = GetParam();
  std::vector<std::string> args{"--dict", dictionary_->path()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Finished run =
      RunTool(HostProgram(), args, ReadFileBytes(Fixture("host_answers_input.txt")));
  EXPECT_EQ(run.status, kFound) << run.err;
  EXPECT_EQ(run.out, ReadFileBytes(Fixture(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Host, RecordedAnswers,
    ::testing::Values(Recorded{"text", {}, "host_answers_text.txt"},
                      Recorded{"whole_json", {"--whole", "--json"}, "host_answers_whole.jsonl"}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry text may hold any byte: the control characters in it are shown
// as U+FFFD wherever they stand, and tabs and line breaks are kept.
TEST(HostAnswers, ShowControlCharactersOfAnEntryAsReplacements) {
  struct Case {
    std::string text;   // as stored (ASCII, so the same in GB2312)
    std::string shown;  // the answer's entry line(s)
  };
  const Case cases[] = {
      {"n. plain\ttab", "n. plain\ttab\n"},
      {"\x01n. at the start", "\xEF\xBF\xBDn. at the start\n"},
      {"n. at the end\x7F", "n. at the end\xEF\xBF\xBD\n"},
      {"a\x1B[31mb\r\nc", "a\xEF\xBF\xBD[31mb\nc\n"},
      // A carriage return ends a line only before a line feed.
      {"x\ry\r", "x\xEF\xBF\xBDy\xEF\xBF\xBD\n"},
      {"x\r\r\ny\r\n\r\nz", "x\xEF\xBF\xBD\ny\n\nz\n"},
  };
  for (const Case& c : cases) {
    writer::Dictionary d;
    d.words = {{"word", c.text, {}}};
    const DictionaryFolder dict(d);
    const Finished run = RunTool(HostProgram(), {"--dict", dict.path(), "word"});
    EXPECT_EQ(run.status, kFound) << run.err;
    EXPECT_EQ(run.out, "\xE5\x8D\x95\xE8\xAF\x8D: word\n" + c.shown) << c.text;
  }
}

}  // namespace
}  // namespace vokadic::test
