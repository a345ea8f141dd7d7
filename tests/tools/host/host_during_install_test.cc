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
#include <fstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "store/format.h"
#include "tool_fixture.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr char kStrace[] = "/usr/bin/strace";
// How long the host is held at its open; the install, started once the
// hold has begun, ends well within it (or, on a slow machine, the host
// meets the install under way and waits it out).
constexpr int kHoldMicroseconds = 600000;
// How the hold is found: the traced host holds the file open for all of
// it, and seen open at two looks this far apart it is held (an open that
// is not delayed lasts microseconds).
constexpr auto kLookApart = std::chrono::milliseconds(20);
constexpr auto kHoldFoundWithin = std::chrono::seconds(20);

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

// Whether a process under `tracer` (strace and the host it runs) has
// `path` open now.
bool HoldsOpen(pid_t tracer, const std::string& path) {
  std::error_code ignored;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(tracer) + "/task", ignored)) {
    std::ifstream children(task.path() / "children");
    for (pid_t child = 0; children >> child;) {
      for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ignored)) {
        if (fs::read_symlink(fd.path(), ignored) == path) return true;
      }
    }
  }
  return false;
}

// Waits until the host is held at its open of `path`, so that the install
// runs during the hold however slowly the host got there.
bool WaitForTheHold(pid_t tracer, const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + kHoldFoundWithin;
  while (std::chrono::steady_clock::now() < deadline) {
    if (HoldsOpen(tracer, path)) {
      std::this_thread::sleep_for(kLookApart);
      if (HoldsOpen(tracer, path)) return true;
    }
    std::this_thread::sleep_for(kLookApart / 4);
  }
  return false;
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
    ASSERT_TRUE(WaitForTheHold(host.pid(), path)) << "the host never reached its hold";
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
