// What every tool does with --help, --version and a wrong command line:
// the same exit statuses everywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

// Shared by every tool tested here; it has the same value as the fixture's kTrouble, so the status
// alone does not tell a usage error from other trouble in vokadic.
constexpr int kUsage = 2;

// One tool under test: the name it must print for --version, which also names its test, and the
// path to run.
struct Tool {
  const char* name;
  std::string program;
};

class Usage : public ::testing::TestWithParam<Tool> {};

TEST_P(Usage, HelpVersionAndMistakes) {
  const Tool& tool = GetParam();
  const Finished help = RunTool(tool.program, {"--help"});
  EXPECT_EQ(help.status, 0) << help.err;
  // Leaving out the first letter lets one search accept either capitalisation.
  EXPECT_NE(help.out.find("sage"), std::string::npos) << help.out;  // "Usage" / "usage"

  const Finished version = RunTool(tool.program, {"--version"});
  EXPECT_EQ(version.status, 0) << version.err;
  // The literals are joined at compile time, so VOKADIC_VERSION has to be a string literal. The
  // match is exact: one line and nothing after it.
  EXPECT_EQ(version.out, std::string(tool.name) + " " VOKADIC_VERSION "\n");

  const Finished unknown = RunTool(tool.program, {"--no-such-option"});
  EXPECT_EQ(unknown.status, kUsage);
  // The complaint belongs on standard error; standard output stays empty, so a script reading it
  // gets no stray text.
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err, "");
}

std::vector<Tool> AllTools() {
  std::vector<Tool> tools{{"vokadic", HostProgram()},
                          {"vokadic-build", BuildProgram()},
                          {"vokadic-check", CheckProgram()},
                          {"vokadic-dump", DumpProgram()},
                          {"vokadic-export", VOKADIC_EXPORT_PROGRAM}};
#ifdef VOKADIC_SERVER_PROGRAM
  // The server joins the list just in builds that define its path.
  tools.push_back({"vokadic-server", VOKADIC_SERVER_PROGRAM});
#endif
  return tools;
}

INSTANTIATE_TEST_SUITE_P(
    Tools, Usage, ::testing::ValuesIn(AllTools()),
    [](const ::testing::TestParamInfo<Tool>& info) {
      std::string name = info.param.name;
      // GoogleTest allows no hyphen in a parameter's name: "vokadic-build" becomes "vokadicbuild".
      // The names must still differ once the hyphens are gone.
      std::erase(name, '-');
      return name;
    });

TEST(Usage, MissingArgumentsAreUsageErrors) {
  EXPECT_EQ(RunTool(BuildProgram(), {"-o", "/nonexistent/out"}).status, kUsage);
  EXPECT_EQ(RunTool(CheckProgram(), {}).status, kUsage);
  EXPECT_EQ(RunTool(DumpProgram(), {}).status, kUsage);
  EXPECT_EQ(RunTool(VOKADIC_EXPORT_PROGRAM, {"--format", "stardict"}).status, kUsage);
  // Everything but the format is in place here, so the refusal must come from "epub"; the call
  // before it has a good format but neither dictionary nor output.
  EXPECT_EQ(RunTool(VOKADIC_EXPORT_PROGRAM, {"--format", "epub", "x", "-o", "y"}).status, kUsage);
}

// Reads in binary, so line ends and zero bytes arrive unchanged. A file that cannot be opened
// gives an empty string, which makes the searches below fail.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Export, StarDictAndDictfmtHoldEveryEntry) {
  DictionaryFolder dictionary;
  // An imported dictionary's terms, which go along into the StarDict folder.
  std::ofstream(fs::path(dictionary.path()) / "ATTRIBUTION.txt") << "from ECDICT\n";
  std::ofstream(fs::path(dictionary.path()) / "LICENSE-ECDICT.txt") << "MIT\n";
  TempDir out;
  const Finished stardict = RunTool(VOKADIC_EXPORT_PROGRAM,
                                    {"--format", "stardict", dictionary.path(), "-o",
                                     out.File("sd"), "--name", "small"});
  // The checks that follow read what this run wrote, so there is no point in going on without it.
  ASSERT_EQ(stardict.status, 0) << stardict.err;
  // Five headwords, two phrases, two Chinese words.
  EXPECT_NE(ReadAll(out.File("sd/small.ifo")).find("\nwordcount=9\n"), std::string::npos);
  const std::string body = ReadAll(out.File("sd/small.dict"));
  EXPECT_NE(body.find("n. 苹果"), std::string::npos);
  // The length 9 takes in the zero byte after the eight letters of "take off". Without it the
  // string would end at the zero, and a longer headword with the same beginning would match too.
  EXPECT_NE(ReadAll(out.File("sd/small.idx")).find(std::string("take off\0", 9)),
            std::string::npos);
  EXPECT_EQ(ReadAll(out.File("sd/ATTRIBUTION.txt")), "from ECDICT\n");
  EXPECT_EQ(ReadAll(out.File("sd/LICENSE-ECDICT.txt")), "MIT\n");

  const Finished dictfmt = RunTool(VOKADIC_EXPORT_PROGRAM,
                                   {"--format", "dictfmt", dictionary.path(), "-o",
                                    out.File("small.txt")});
  ASSERT_EQ(dictfmt.status, 0) << dictfmt.err;
  // In this format an entry is a line of underscores, an empty line, the headword and then its
  // text.
  EXPECT_NE(ReadAll(out.File("small.txt")).find("_____\n\n苹果\nn. apple\n"), std::string::npos);

  // The command line is well formed and the folder is what is lacking, so the status is 1 and not
  // kUsage.
  const Finished missing =
      RunTool(VOKADIC_EXPORT_PROGRAM, {"--format", "stardict", out.File("none"), "-o", out.File("x")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("does not exist"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vokadic::test
