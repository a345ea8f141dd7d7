// Batch mode with lines waiting: the misses' suggestions may be ranked on
// worker threads, yet the answers, their order, the messages about bad
// lines and the exit status are those of the lines given one at a time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace vokadic::test {
namespace {

constexpr int kWriteError = 3;
constexpr int kKilledByBrokenPipe = 128 + 13;  // as the shell reports SIGPIPE

// Hits, misses near a headword and far from all, a miss repeated while
// its first ranking may still be under way, a line with no GB2312 form,
// a line too long to read, Chinese, a phrase and an empty line. Repeated
// many times, the answers held behind a ranking reach their bound.
std::vector<std::string> MixedLines() {
  const std::vector<std::string> mix{
      "apple", "aple", "coat", "cot", "xyzzy", "aple", "한국", "tkae", "苹果", "苹",
      "Take off your coat", "applz", std::string(5000, 'a'), "aple", "run", "rnu", "", "coat"};
  constexpr int kRepeats = 12;
  std::vector<std::string> lines;
  for (int i = 0; i < kRepeats; ++i) lines.insert(lines.end(), mix.begin(), mix.end());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

class BatchOfMany : public ::testing::TestWithParam<std::vector<std::string>> {
 protected:
  Finished Batch(const std::string& input) {
    std::vector<std::string> args{"--dict", dictionary_.path()};
    args.insert(args.end(), GetParam().begin(), GetParam().end());
    args.push_back("-");
    return RunTool(HostProgram(), args, input);
  }

  DictionaryFolder dictionary_;
};

TEST_P(BatchOfMany, AnswersAsTheLinesOneAtATime) {
  const std::vector<std::string> lines = MixedLines();
  // Each distinct line alone: a batch of one line, ranked at once.
  std::map<std::string, Finished> alone;
  for (const std::string& line : lines) {
    if (alone.count(line) == 0) alone[line] = Batch(line + "\n");
  }
  std::string out, err;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Finished& one = alone[lines[i]];
    out += one.out;
    const std::string first = "line 1: ";
    const size_t at = one.err.find(first);
    if (at != std::string::npos) {
      err += one.err.substr(0, at) + "line " + std::to_string(i + 1) + ": " +
             one.err.substr(at + first.size());
    }
  }
  const Finished run = Batch(Joined(lines));
  EXPECT_EQ(run.status, kTrouble);
  EXPECT_EQ(run.out, out);
  EXPECT_EQ(run.err, err);
}

INSTANTIATE_TEST_SUITE_P(Host, BatchOfMany,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--json"},
                                           std::vector<std::string>{"--whole"}),
                         [](const auto& info) {
                           return info.param.empty() ? std::string("text")
                                                     : info.param[0].substr(2);
                         });

// A reader that goes away after the first bytes ends the host as a
// closed pipe does, with workers still ranking; what it read is the
// beginning of the answers.
TEST(HostBatch, AReaderThatStopsEarlyEndsTheRun) {
  DictionaryFolder dict;
  TempDir scratch;
  std::string input;
  constexpr int kCopies = 100;  // answers far beyond what a pipe holds
  for (int i = 0; i < kCopies; ++i) input += Joined(MixedLines());
  WriteFileBytes(scratch.File("input"), input);
  const std::vector<std::string> host{HostProgram(), "--dict", dict.path(), "-"};
  // From a file, as the answers outgrow any pipe the test could fill first.
  const auto fromFile = [&](const std::string& then) {
    std::vector<std::string> argv{"/bin/sh", "-c",
                                  "{ \"$@\" < \"" + scratch.File("input") + "\"; echo $? > \"" +
                                      scratch.File("status") + "\"; }" + then,
                                  "sh"};
    argv.insert(argv.end(), host.begin(), host.end());
    return RunProgram(argv);
  };
  const Finished full = fromFile("");
  ASSERT_GT(full.out.size(), size_t{512} << 10);
  const Finished run = fromFile(" | head -c 1000");
  EXPECT_EQ(run.out, full.out.substr(0, 1000));
  const int status = std::stoi(ReadFileBytes(scratch.File("status")));
  EXPECT_TRUE(status == kKilledByBrokenPipe || status == kWriteError) << status;
}

}  // namespace
}  // namespace vokadic::test
