// vokadic-dump: the dictionary written back out as source must compile to
// the very same twelve files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/format.h"
#include "tool_fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr int kWritten = 0;
constexpr int kNotDumped = 1;

void ExpectSameFiles(const std::string& a, const std::string& b) {
  for (const char* name : kDataFileNames) {
    EXPECT_EQ(ReadFileBytes(a + "/" + name), ReadFileBytes(b + "/" + name)) << name << " differs";
  }
}

// Dumps `folder` into `source`, compiles that into `rebuilt`.
void DumpAndCompile(const std::string& folder, const std::string& source,
                    const std::string& rebuilt) {
  const Finished dump = RunTool(DumpProgram(), {folder, "-o", source});
  ASSERT_EQ(dump.status, kWritten) << dump.err;
  EXPECT_EQ(dump.err, "");
  const Finished build = RunTool(BuildProgram(), {source, "-o", rebuilt, "--quiet"});
  ASSERT_EQ(build.status, 0) << build.err;
}

TEST(Dump, SampleCompilesDumpsAndCompilesToTheSameFiles) {
  TempDir work;
  const std::string compiled = work.File("compiled"), rebuilt = work.File("rebuilt");
  const Finished build = RunTool(BuildProgram(), {SampleSource(), "-o", compiled, "--quiet"});
  ASSERT_EQ(build.status, 0) << build.err;
  DumpAndCompile(compiled, work.File("dump.vokadic"), rebuilt);
  ExpectSameFiles(compiled, rebuilt);
  // The dump of the rebuilt dictionary is the same text again, but for the
  // folder named in its first line.
  const auto body = [](const std::string& dump) { return dump.substr(dump.find('\n')); };
  EXPECT_TRUE(body(RunTool(DumpProgram(), {compiled}).out) ==
              body(RunTool(DumpProgram(), {rebuilt}).out));
}

TEST(Dump, EscapesWhatALineCannotHoldAsItIs) {
  writer::Dictionary d;
  d.words = {{"tab", "a\tb", {}},
             {"backslash", "c:\\dir\\n", {}},
             {"lines", "first\r\nsecond\r\n", {}},
             {"spaced", "  # not a comment  ", {}},
             {"zh", Gb("中文 [words]"), {}}};
  d.phrases = {{"zh tab", Gb("制表")}};
  d.chinese = {{Gb("中文"), "Chinese\tlanguage"}};
  writer::DeriveLinks(&d);
  DictionaryFolder folder(d);

  const Finished dump = RunTool(DumpProgram(), {folder.path()});
  ASSERT_EQ(dump.status, kWritten) << dump.err;
  for (const char* line : {"tab\ta\\tb\n", "backslash\tc:\\\\dir\\\\n\n",
                           "lines\tfirst\\nsecond\\n\n", "spaced\t  # not a comment  \n",
                           "zh\t中文 [words]\n", "zh tab\t制表\n", "中文\tChinese\\tlanguage\n"}) {
    EXPECT_NE(dump.out.find(line), std::string::npos) << line << " not in\n" << dump.out;
  }
  TempDir work;
  DumpAndCompile(folder.path(), work.File("dump.vokadic"), work.File("rebuilt"));
  ExpectSameFiles(folder.path(), work.File("rebuilt"));
}

TEST(Dump, RefusesEntriesTheSourceCannotCarry) {
  writer::Dictionary d;
  d.words = {{"bare", "one\rtwo", {}},
             {"feed", "one\ntwo", {}},
             {"bytes", "\x80\x81", {}},
             {"empty", "", {}},
             {"#tag", "hidden", {}},
             {"fine", "ok", {}}};
  DictionaryFolder folder(d);
  const Finished dump = RunTool(DumpProgram(), {folder.path()});
  EXPECT_EQ(dump.status, kNotDumped);
  EXPECT_EQ(dump.out, "");
  for (const char* message :
       {"error: the text of headword 'bare' holds the control character U+000D at byte 3",
        "error: the text of headword 'feed' holds the control character U+000A at byte 3",
        "error: the text of headword 'bytes' is not GB2312 from byte 0 on",
        "error: the text of headword 'empty' is empty"}) {
    EXPECT_NE(dump.err.find(message), std::string::npos) << message << " not in\n" << dump.err;
  }
  EXPECT_EQ(dump.err.find("'fine'"), std::string::npos) << dump.err;
}

TEST(Dump, RefusesAKeyTheParserWouldSkip) {
  writer::Dictionary d;
  d.words = {{"#tag", "hidden", {}}, {"fine", "ok", {}}};
  DictionaryFolder folder(d);
  const Finished dump = RunTool(DumpProgram(), {folder.path()});
  EXPECT_EQ(dump.status, kNotDumped);
  EXPECT_NE(dump.err.find("error: headword '#tag' is not read back from the source"),
            std::string::npos)
      << dump.err;
}

TEST(Dump, RefusesAFaultyDictionary) {
  DictionaryFolder folder;
  fs::resize_file(folder.File(kWordPointerFile), kPointerRecordBytes);
  const Finished dump = RunTool(DumpProgram(), {folder.path()});
  EXPECT_EQ(dump.status, kNotDumped);
  EXPECT_EQ(dump.out, "");
  EXPECT_NE(dump.err.find("error: VOKADICO.DAT offset 6: holds 1 records"), std::string::npos)
      << dump.err;
  EXPECT_NE(dump.err.find("nothing written"), std::string::npos);
}

TEST(Dump, WarnsWhenTheLinksAreNotTheCompilersOwn) {
  writer::Dictionary d = SmallDictionary();
  for (writer::WordEntry& word : d.words) word.links.clear();
  DictionaryFolder folder(d);
  const Finished dump = RunTool(DumpProgram(), {folder.path()});
  EXPECT_EQ(dump.status, kWritten);
  EXPECT_NE(dump.err.find("warning: the phrase links of 1 headwords (the first is 'take')"),
            std::string::npos)
      << dump.err;
  EXPECT_NE(dump.out.find("take off\t脱下\n"), std::string::npos);
}

}  // namespace
}  // namespace vokadic::test
