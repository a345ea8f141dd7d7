// What the host takes in and shows back: a line of any length read in
// bounded memory, the user's control characters never echoed raw, paths
// too long for the system and an unusable TMPDIR named as such.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tool_fixture.h"

extern char** environ;

namespace vokadic::test {
namespace {

constexpr int kFound = 0;
constexpr int kTrouble = 2;
constexpr size_t kLongLineBytes = 10 * 1024 * 1024;
// Held in memory, the long line alone would add this much; the host may
// add far less.
constexpr long kMostGrowthKiB = 2 * 1024;

struct Measured {
  int status = -1;
  long maxResidentKiB = 0;
  std::string err;
};

// Runs the host in batch mode on the file `input`, with its answers
// dropped, and measures its peak resident memory.
Measured RunOnFile(const std::string& dict, const std::string& input, const TempDir& scratch) {
  const std::string errFile = scratch.File("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> args{HostProgram(), "--dict", dict, "-"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  Measured m;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return m;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m.maxResidentKiB = usage.ru_maxrss;  // KiB on Linux
  m.err = ReadFileBytes(errFile);
  return m;
}

TEST(HostInput, ALineOfTenMegabytesWithoutNewlineIsSkippedInBoundedMemory) {
  DictionaryFolder dict;
  TempDir scratch;
  WriteFileBytes(scratch.File("short"), "apple\n");
  WriteFileBytes(scratch.File("long"), std::string(kLongLineBytes, 'a'));
  const Measured baseline = RunOnFile(dict.path(), scratch.File("short"), scratch);
  const Measured long_ = RunOnFile(dict.path(), scratch.File("long"), scratch);
  ASSERT_EQ(baseline.status, kFound) << baseline.err;
  EXPECT_EQ(long_.status, kTrouble);
  EXPECT_NE(long_.err.find("line 1: the line is longer than 4096 bytes"), std::string::npos)
      << long_.err;
  EXPECT_LT(long_.maxResidentKiB - baseline.maxResidentKiB, kMostGrowthKiB)
      << "peak " << long_.maxResidentKiB << " KiB against " << baseline.maxResidentKiB;
}

TEST(HostInput, TheLineAfterAnOverLongOneIsAnswered) {
  DictionaryFolder dict;
  const Finished run = RunTool(HostProgram(), {"--dict", dict.path(), "--json", "-"},
                               std::string(kLongLineBytes, 'a') + "\napple\n");
  EXPECT_EQ(run.status, kTrouble);
  const size_t firstEnd = run.out.find('\n');
  ASSERT_NE(firstEnd, std::string::npos) << run.out;
  EXPECT_NE(run.out.substr(0, firstEnd).find("longer than 4096 bytes"), std::string::npos);
  EXPECT_NE(run.out.find("\"headword\":\"apple\"", firstEnd), std::string::npos) << run.out;
}

struct Echo {
  const char* name;
  std::string text;
  std::string shown;
};

class EchoedText : public ::testing::TestWithParam<Echo> {};

// In "No entry for ..." on standard output, or in the message about text
// the engine cannot take on standard error.
TEST_P(EchoedText, ShowsControlCharactersAsEscapes) {
  DictionaryFolder dict;
  const Finished run = RunTool(HostProgram(), {"--dict", dict.path(), GetParam().text});
  EXPECT_NE(run.status, kFound);
  const std::string shown = run.out + run.err;
  EXPECT_NE(shown.find("\"" + GetParam().shown + "\""), std::string::npos) << shown;
  for (const char c : shown) {
    EXPECT_FALSE(c == '\x1b' || c == '\x07' || c == '\r') << shown;
  }
  EXPECT_EQ(shown.find("\xc2\x9b"), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Host, EchoedText,
    ::testing::Values(Echo{"ClearScreen", "zz\x1b[2Jzz", "zz\\x1B[2Jzz"},
                      Echo{"WindowTitle", "zz\x1b]0;owned\x07", "zz\\x1B]0;owned\\x07"},
                      Echo{"CarriageReturn", "zz\rzz", "zz\\x0Dzz"},
                      // No GB2312 form: the error message shows it.
                      Echo{"C1Introducer", "zz\xc2\x9b" "2Jzz", "zz\\u009B2Jzz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostInput, PathsTooLongForTheSystemAreCalledSo) {
  const std::string tooLong = "/" + std::string(5000, 'a');
  const std::string nameTooLong = "/tmp/" + std::string(300, 'a');
  for (const std::string& path : {tooLong, nameTooLong}) {
    const Finished run = RunTool(HostProgram(), {"--dict", path, "apple"});
    EXPECT_EQ(run.status, kTrouble);
    EXPECT_NE(run.err.find("is over-long"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("does not exist"), std::string::npos) << run.err;
  }
}

// The dictionary is read in place, so a TMPDIR that is not a folder at all
// changes nothing.
TEST(HostInput, AnUnusableTmpdirChangesNothing) {
  DictionaryFolder dict;
  TempDir scratch;
  const Finished plain = RunTool(HostProgram(), {"--dict", dict.path(), "apple"});
  const Finished run = RunTool(HostProgram(), {"--dict", dict.path(), "apple"}, "",
                               {"TMPDIR=" + scratch.File("absent")});
  EXPECT_EQ(run.status, kFound) << run.err;
  EXPECT_EQ(run.out, plain.out);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace vokadic::test
