// scripts/open-dictionary.sh's default install (--install-only), killed at
// every step: the script at each command it starts, and the installers it
// runs (vokadic-build, mv) at each rename (strace's fault injection). The
// host with no --dict must then answer from the old pair whole or the new
// one whole (or refuse a folder marked unfinished), never a mix; the next
// run finishes the install and leaves nothing behind.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "tool_fixture.h"
#include "store/format.h"
#include "writer/install.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr char kStrace[] = "/usr/bin/strace";
constexpr int kKilled = 128 + 9;  // SIGKILL
constexpr int kHostTrouble = 2;
// The script's status when one of its commands was killed.
constexpr int kScriptFailed = 1;
// More steps than either kind of run has: a run that outlasts its kill
// point has shown them all, and the loop ends there.
constexpr int kMostSteps = 200;

std::string Script() { return std::string(VOKADIC_SOURCE_DIR) + "/scripts/open-dictionary.sh"; }
// The build folder whose bin/ holds vokadic-build, as the script takes it.
std::string BuildFolder() { return fs::path(BuildProgram()).parent_path().parent_path().string(); }

class DefaultInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs " << kStrace;
    // Two pairs, each a dictionary and its extra/ (the same one twice).
    for (const auto& [pair, source] : {std::pair{old_, std::string()}, std::pair{new_, SampleSource()}}) {
      for (const std::string& folder : {pair, pair + "/extra"}) {
        if (source.empty()) {
          DictionaryFolder small;
          fs::create_directories(folder);
          for (const auto& entry : fs::directory_iterator(small.path())) {
            fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
          }
        } else {
          ASSERT_EQ(RunTool(BuildProgram(), {"-q", source, "-o", folder}).status, 0);
        }
      }
    }
  }

  std::vector<std::string> Environment(const std::string& home) const {
    return {"HOME=" + home, "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "VOKADIC_DICT"};
  }

  // The script installing `pair` into `home`; killed, when `calls` is not
  // empty, at the `step`-th of those calls in any of its processes.
  Finished Install(const std::string& pair, const std::string& home, const std::string& calls = "", int step = 0) {
    std::vector<std::string> argv{"/bin/bash", Script(), "--install-only", "--out", pair, "--build", BuildFolder()};
    std::vector<std::string> environment = Environment(home);
    if (!calls.empty()) {
      // A sanitized program's leak check clones at its exit, which would
      // count among the script's commands; the builder's own tests check
      // its leaks.
      const char* asan = std::getenv("ASAN_OPTIONS");
      environment.push_back("ASAN_OPTIONS=" + std::string(asan != nullptr ? asan : "") + ":detect_leaks=0");
      argv.insert(argv.begin(), {kStrace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls, "-e",
                                 "inject=" + calls + ":signal=SIGKILL:when=" + std::to_string(step)});
    }
    return RunProgram(argv, "", environment);
  }

  // What the host says it uses with no --dict, `home` written as HOME.
  Finished Info(const std::string& home) {
    Finished info = RunTool(HostProgram(), {"--info"}, "", Environment(home));
    for (size_t at; (at = info.out.find(home)) != std::string::npos;) info.out.replace(at, home.size(), "HOME");
    return info;
  }

  // Kills the install at each step the injection `kind` counts, over the
  // old pair, and checks what is left each time; returns the steps seen.
  int KillAtEveryStep(const std::string& kind) {
    const std::string fresh = scratch_.File("fresh");
    EXPECT_EQ(Install(old_, fresh).status, 0);
    const std::string oldInfo = Info(fresh).out;
    EXPECT_EQ(Install(new_, fresh).status, 0);
    const std::string newInfo = Info(fresh).out;
    EXPECT_NE(oldInfo, newInfo);
    for (int step = 1; step <= kMostSteps; ++step) {
      SCOPED_TRACE(kind + " " + std::to_string(step));
      const std::string home = scratch_.File(kind + std::to_string(step));
      EXPECT_EQ(Install(old_, home).status, 0);
      EXPECT_EQ(Info(home).out, oldInfo);
      const Finished killed = Install(new_, home, kind, step);
      const Finished host = Info(home);
      if (host.status == kHostTrouble) {
        EXPECT_NE(host.err.find(writer::kFinishInstallCommand), std::string::npos) << host.err;
      } else {
        EXPECT_EQ(host.status, 0) << host.err;
        EXPECT_TRUE(host.out == oldInfo || host.out == newInfo) << host.out;
      }
      // The next run finishes, and leaves the installed folder and the
      // one before it, nothing half made.
      const Finished again = Install(new_, home);
      EXPECT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(Info(home).out, newInfo);
      const fs::path data = fs::path(home) / ".local/share/vokadic";
      std::set<std::string> folders;
      for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.is_directory() && !entry.is_symlink()) folders.insert(entry.path().filename().string());
        EXPECT_EQ(entry.path().filename().string().find("partial"), std::string::npos) << entry.path();
      }
      EXPECT_LE(folders.size(), 2u);
      for (const std::string folder : {"open-dictionary", "open-dictionary/extra"}) {
        EXPECT_EQ(RunTool(CheckProgram(), {"-q", (data / folder).string()}).status, 0) << folder;
        EXPECT_FALSE(fs::exists(data / folder / writer::kInstallMarkerName)) << folder;
      }
      fs::remove_all(home);
      if (killed.status != kKilled && killed.status != kScriptFailed) {
        // Not killed: the run took fewer steps than this.
        EXPECT_EQ(killed.status, 0) << killed.out << killed.err;
        return step - 1;
      }
    }
    ADD_FAILURE() << "still killed after " << kMostSteps << " steps";
    return kMostSteps;
  }

  TempDir scratch_;
  const std::string old_ = scratch_.File("old"), new_ = scratch_.File("new");
};

// The script itself, killed as it starts each command.
TEST_F(DefaultInstall, KilledAtEachCommandOfTheScript) {
  EXPECT_GT(KillAtEveryStep("clone"), 10);
}

// vokadic-build at each rename of its install (the marker, each data file,
// each text file), and mv at the folder's and the link's renames.
TEST_F(DefaultInstall, InstallersKilledAtEachRename) {
  EXPECT_GT(KillAtEveryStep("rename,renameat2"), static_cast<int>(kDataFileCount));
}

}  // namespace
}  // namespace vokadic::test
