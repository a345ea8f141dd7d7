// The host started while a build installs into its folder, the race made
// wide: the host is held for a while (strace's delay) at its open of each
// data file in turn while `vokadic-build --install-from` puts a new
// dictionary in. Its answer is the old dictionary's whole or the new one's,
// never a mix.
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

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr char kStrace[] = "/usr/bin/strace";
// How long the host is held at its open; the install, started a little
// after the hold begins, ends well within it.
constexpr int kHoldMicroseconds = 600000;
constexpr auto kInstallAfter = std::chrono::milliseconds(100);

writer::Dictionary NewEdition() {
  writer::Dictionary d = SmallDictionary();
  for (writer::WordEntry& word : d.words) word.text = "new " + word.text;
  return d;
}

// Which open of `name` is the engine's: the host's folder check reads the
// three tables' heads first.
// LeakSanitizer cannot run under a tracer: in the sanitized suite the
// held host checks everything else.
std::string SanitizerOptionsUnderTrace() {
  const char* options = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (options != nullptr ? options : "") + ":detect_leaks=0";
}

int EngineOpen(const char* name) {
  const std::string file = name;
  return file == kWordTableFile || file == kPhraseTableFile || file == kChineseTableFile ? 2 : 1;
}

TEST(HostDuringInstall, HeldAtEachOpenAnswersOneDictionaryWhole) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs " << kStrace;
  DictionaryFolder fresh(NewEdition());
  const std::string oldAnswer = [] {
    DictionaryFolder old;
    return RunTool(HostProgram(), {"--dict", old.path(), "apple"}).out;
  }();
  const std::string newAnswer = RunTool(HostProgram(), {"--dict", fresh.path(), "apple"}).out;
  ASSERT_NE(oldAnswer, newAnswer);
  ASSERT_NE(newAnswer.find("new "), std::string::npos) << newAnswer;
  for (const char* name : kDataFileNames) {
    SCOPED_TRACE(name);
    DictionaryFolder dict;
    const std::string folder = fs::canonical(dict.path()).string();
    const std::string path = (fs::path(folder) / name).string();
    ChildProcess host({kStrace, "-f", "-qq", "-o", "/dev/null", "-P", path, "-e", "trace=openat",
                       "-e",
                       "inject=openat:delay_exit=" + std::to_string(kHoldMicroseconds) +
                           ":when=" + std::to_string(EngineOpen(name)),
                       HostProgram(), "--dict", folder, "apple"},
                      {SanitizerOptionsUnderTrace()});
    std::this_thread::sleep_for(kInstallAfter);
    const Finished install = RunTool(BuildProgram(), {"--install-from", fresh.path(), "-o", folder});
    ASSERT_EQ(install.status, 0) << install.err;
    const Finished run = host.Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    // Held before it had opened every file, the host found a file moved
    // under it and opened the new dictionary whole.
    EXPECT_EQ(run.out, newAnswer) << (run.out == oldAnswer ? "old answers (some files held from before)" : "a mix");
  }
}

}  // namespace
}  // namespace vokadic::test
