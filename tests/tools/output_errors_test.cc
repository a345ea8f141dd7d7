// Every tool whose output cannot be written (a full disk, a closed
// standard output) says so once and exits 3, never 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_fixture.h"

namespace vokadic::test {
namespace {

// Crosses each command line with each broken output and runs the pair through a shell, which
// redirects standard output and is then replaced by the tool, so the status collected is the
// tool's own. Standard error stays readable and is searched for the message. The last test
// differs: there the dump tool opens the failing file itself.
constexpr int kWriteError = 3;

struct Invocation {
  const char* name;
  // The command line, given the dictionary folder and a scratch folder.
  std::vector<std::string> (*argv)(const std::string& dict, const std::string& scratch);
  // Empty unless given, so only the batch cases, which read words from standard input, have to set
  // it.
  std::string input = {};
};

struct Sink {
  const char* name;
  const char* redirection;  // for the shell
};

// Combine hands each test a tuple of one invocation and one sink.
class WriteErrors
    : public ::testing::TestWithParam<std::tuple<Invocation, Sink>> {};

// Moves on by one character after each match, so overlapping matches count too: "aa" occurs twice
// in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_P(WriteErrors, EndTheToolWithOneMessageAndStatus3) {
  const auto& [invocation, sink] = GetParam();
  DictionaryFolder dict;
  TempDir scratch;
  // After -c and its script, the shell takes the next argument as $0 and the rest as "$@". Without
  // the extra "sh" the tool's own path would become $0 and drop out of the command.
  std::vector<std::string> argv{"/bin/sh", "-c", std::string("exec \"$@\" ") + sink.redirection,
                                "sh"};
  // Built only now, because the command line needs the paths of both folders.
  for (const std::string& arg : invocation.argv(dict.path(), scratch.path())) argv.push_back(arg);
  const Finished run = RunProgram(argv, invocation.input);
  EXPECT_EQ(run.status, kWriteError) << run.err;
  EXPECT_EQ(Count(run.err, "cannot write to standard output"), 1u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    EveryTool, WriteErrors,
    ::testing::Combine(
        ::testing::Values(
            Invocation{"Lookup",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{HostProgram(), "--dict", d, "apple"};
                       }},
            Invocation{"Miss",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{HostProgram(), "--dict", d, "xyzzy"};
                       }},
            Invocation{"Json",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{HostProgram(), "--dict", d, "--json",
                                                         "apple"};
                       }},
            Invocation{"Batch",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{HostProgram(), "--dict", d, "-"};
                       },
                       "apple\ncoat\nrun\n"},
            // Misses ranked on workers while the output fails.
            Invocation{"BatchMisses",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{HostProgram(), "--dict", d, "-"};
                       },
                       "aple\ncot\nxyzzy\napple\ntkae\nrnu\naple\n"},
            Invocation{"BatchJson",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{HostProgram(), "--dict", d, "--json",
                                                         "-"};
                       },
                       "apple\ncoat\n"},
            Invocation{"Check",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{CheckProgram(), d};
                       }},
            Invocation{"Dump",
                       [](const std::string& d, const std::string&) {
                         return std::vector<std::string>{DumpProgram(), d};
                       }},
            Invocation{"Build",
                       [](const std::string&, const std::string& s) {
                         return std::vector<std::string>{BuildProgram(), SampleSource(), "-o",
                                                         s + "/out"};
                       }}),
        ::testing::Values(Sink{"DevFull", "> /dev/full"}, Sink{"Closed", ">&-"})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// Standard output works here, so the message has to name the file instead. Opening /dev/full
// succeeds and writing to it fails for lack of space, which is the reason expected in the text.
TEST(WriteErrors, DumpIntoAChosenFileThatCannotTakeIt) {
  DictionaryFolder dict;
  const Finished run = RunTool(DumpProgram(), {dict.path(), "-o", "/dev/full"});
  EXPECT_EQ(run.status, kWriteError);
  EXPECT_NE(run.err.find("cannot write to /dev/full: No space left on device"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace vokadic::test
