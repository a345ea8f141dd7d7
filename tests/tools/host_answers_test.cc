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

}  // namespace
}  // namespace vokadic::test
