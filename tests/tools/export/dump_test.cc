// vokadic-dump: the dictionary written back out as source must compile to
// the very same twelve files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "child_process.h"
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

// The real dump held a while (strace's delay) at its open of each data
// file in turn while `vokadic-build --install-from` puts a new dictionary
// into the folder: it dumps the new dictionary whole, never a mix of files
// from before the install and after it.
TEST(Dump, HeldAtEachOpenDuringAnInstallDumpsOneDictionaryWhole) {
  constexpr char kStrace[] = "/usr/bin/strace";
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs " << kStrace;
  // The install, started a little after the hold begins, ends within it.
  constexpr int kHoldMicroseconds = 600000;
  constexpr auto kInstallAfter = std::chrono::milliseconds(100);
  writer::Dictionary edition = SmallDictionary();
  for (writer::WordEntry& word : edition.words) word.text = "new " + word.text;
  DictionaryFolder fresh(edition);
  const auto body = [](const std::string& dump) { return dump.substr(dump.find('\n')); };
  const std::string newDump = body(RunTool(DumpProgram(), {fresh.path()}).out);
  // LeakSanitizer cannot run under a tracer.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string untraced = std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") + ":detect_leaks=0";
  for (const char* name : kDataFileNames) {
    SCOPED_TRACE(name);
    DictionaryFolder dict;
    const std::string oldDump = body(RunTool(DumpProgram(), {dict.path()}).out);
    ASSERT_NE(oldDump, newDump);
    const std::string folder = fs::canonical(dict.path()).string();
    ChildProcess dump({kStrace, "-f", "-qq", "-o", "/dev/null", "-P", (fs::path(folder) / name).string(), "-e",
                       "trace=openat", "-e",
                       "inject=openat:delay_exit=" + std::to_string(kHoldMicroseconds) + ":when=1",
                       DumpProgram(), folder},
                      {untraced});
    std::this_thread::sleep_for(kInstallAfter);
    const Finished install = RunTool(BuildProgram(), {"--install-from", fresh.path(), "-o", folder});
    ASSERT_EQ(install.status, 0) << install.err;
    const Finished run = dump.Wait();
    ASSERT_EQ(run.status, kWritten) << run.err;
    EXPECT_EQ(body(run.out), newDump) << (body(run.out) == oldDump ? "the old dictionary" : "a mix");
  }
}

}  // namespace
}  // namespace vokadic::test
