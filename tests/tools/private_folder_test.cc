// The host's private folders of links: several at once, removed however
// the owner ends, and the folders of dead owners removed by the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "text/engine/host_system.h"
#include "support/fixture.h"
#include "tool_fixture.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;
using frontend::PrivateFolder;

// Points TMPDIR at a fresh folder for one test.
class PrivateFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = getenv("TMPDIR");
    hadTmpdir_ = previous != nullptr;
    if (hadTmpdir_) previous_ = previous;
    setenv("TMPDIR", root_.path().c_str(), 1);
  }
  void TearDown() override {
    if (hadTmpdir_) {
      setenv("TMPDIR", previous_.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  std::vector<fs::path> Folders() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(root_.path())) found.push_back(entry.path());
    return found;
  }

  TempDir root_;
  TempDir target_;
  bool hadTmpdir_ = false;
  std::string previous_;
};

TEST_F(PrivateFolders, SeveralExistAtOnceAndGoOneByOne) {
  std::vector<PrivateFolder> folders(3);
  std::string error;
  for (PrivateFolder& folder : folders) {
    ASSERT_TRUE(folder.Create(&error)) << error;
    ASSERT_TRUE(folder.Link(target_.path(), "link", &error)) << error;
  }
  EXPECT_EQ(Folders().size(), 3u);
  EXPECT_NE(folders[0].path(), folders[1].path());
  const std::string first = folders[0].path();
  folders[0].Remove();
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::is_symlink(folders[1].path() + "/link"));
  // A moved folder stays registered under its new owner.
  folders.push_back(std::move(folders[2]));
  EXPECT_TRUE(fs::is_symlink(folders[3].path() + "/link"));
  folders.clear();
  EXPECT_TRUE(Folders().empty());
}

TEST_F(PrivateFolders, NoMoreThanTheLimitAtOnce) {
  std::vector<PrivateFolder> folders(frontend::kMaxPrivateFolders + 1);
  std::string error;
  for (int i = 0; i < frontend::kMaxPrivateFolders; ++i) {
    ASSERT_TRUE(folders[i].Create(&error)) << error;
  }
  EXPECT_FALSE(folders.back().Create(&error));
  EXPECT_NE(error.find("too many private folders"), std::string::npos) << error;
}

// Whether `signal` had its default action when this program started: a
// sanitizer's runtime holds some of them (in the host too, built alike),
// and a private folder leaves another's handler alone.
bool DefaultAtStart(int signal) {
  static const std::vector<bool> defaults = [] {
    std::vector<bool> all(NSIG);
    for (int s = 1; s < NSIG; ++s) {
      struct sigaction current {};
      all[s] = sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
    }
    return all;
  }();
  return defaults[signal];
}
// Recorded before any test runs.
[[maybe_unused]] const bool kDefaultsRecorded = DefaultAtStart(SIGINT);

// A child that makes a folder with a link, then is ended by `signal`.
// Returns the signal that ended it.
int ChildEndedBy(int signal, const std::string& target) {
  const pid_t child = fork();
  if (child == 0) {
    PrivateFolder folder;
    std::string error;
    if (!folder.Create(&error) || !folder.Link(target, "link", &error)) _exit(1);
    // A stacked dictionary's folder holds a copy of the library too.
    const std::string copied = target + "/library";
    WriteFileBytes(copied, "library");
    if (!folder.Copy(copied, "copy", &error)) _exit(1);
    raise(signal);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// The host, reading words from standard input, ended by a signal.
class RemovedOnSignal : public PrivateFolders, public ::testing::WithParamInterface<int> {
 protected:
  DictionaryFolder dictionary_;
};

TEST_P(RemovedOnSignal, AndTheHostStillEndsByIt) {
  const int signal = GetParam();
  if (!DefaultAtStart(signal)) GTEST_SKIP() << "signal " << signal << " is held by a sanitizer";
  ChildProcess host({HostProgram(), "--dict", dictionary_.path(), "-"},
                    {"TMPDIR=" + root_.path()});
  host.Write("apple\n");
  ASSERT_TRUE(host.WaitForOutput("\f\n", 10));
  ASSERT_EQ(Folders().size(), 1u);
  host.Signal(signal);
  EXPECT_EQ(host.Wait().status, 128 + signal);
  EXPECT_TRUE(Folders().empty());
}

INSTANTIATE_TEST_SUITE_P(Host, RemovedOnSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGXCPU, SIGABRT, SIGSEGV, SIGBUS,
                                           SIGRTMIN),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param) ?: "RT"); });

TEST_F(PrivateFolders, FolderOfAKilledOwnerIsRemovedByTheNextOne) {
  // SIGKILL cannot be caught: the folder stays until someone else looks.
  ASSERT_EQ(ChildEndedBy(SIGKILL, target_.path()), SIGKILL);
  const std::vector<fs::path> left = Folders();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_TRUE(fs::is_regular_file(left[0] / "copy"));
  // A folder of this name holding a folder is not a private folder.
  const fs::path foreign = root_.File("vokadic-999999999-keepme");
  fs::create_directories(foreign / "notes");

  PrivateFolder next;
  std::string error;
  ASSERT_TRUE(next.Create(&error)) << error;
  EXPECT_FALSE(fs::exists(left[0]));
  EXPECT_TRUE(fs::exists(foreign / "notes"));
  EXPECT_EQ(Folders().size(), 2u);
}

TEST_F(PrivateFolders, FolderOfALiveOwnerIsKept) {
  const fs::path parent =
      root_.File(std::string(frontend::kPrivateFolderPrefix) + std::to_string(getppid()) + "-abcdef");
  fs::create_directory(parent);
  fs::create_symlink(target_.path(), parent / "link");
  PrivateFolder next;
  std::string error;
  ASSERT_TRUE(next.Create(&error)) << error;
  EXPECT_TRUE(fs::is_symlink(parent / "link"));
}

struct UnusableRoot {
  const char* name;
  std::string (*tmpdir)(const TempDir& scratch);
  std::string message;
};

class UnusableTmpdir : public PrivateFolders,
                       public ::testing::WithParamInterface<UnusableRoot> {};

TEST_P(UnusableTmpdir, IsReportedNotReplaced) {
  setenv("TMPDIR", GetParam().tmpdir(target_).c_str(), 1);
  PrivateFolder folder;
  std::string error;
  EXPECT_FALSE(folder.Create(&error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_TRUE(folder.path().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Host, UnusableTmpdir,
    ::testing::Values(
        UnusableRoot{"Missing", [](const TempDir& s) { return s.File("absent"); },
                     "No such file or directory"},
        UnusableRoot{"AFile",
                     [](const TempDir& s) {
                       WriteFileBytes(s.File("plain"), "x");
                       return s.File("plain");
                     },
                     "not a folder"},
        UnusableRoot{"OverLong",
                     [](const TempDir& s) { return s.path() + "/" + std::string(5000, 'a'); },
                     "over-long"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::test

namespace vokadic::test {
namespace {

// One variable set (or, with nullptr, unset) for the life of this object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* previous = getenv(name);
    had_ = previous != nullptr;
    if (had_) previous_ = previous;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (had_) {
      setenv(name_, previous_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string previous_;
};

// Without TMPDIR the private folders go to the user's runtime folder when
// it is one, else to the usual folders in memory or on disk; TMPDIR, when
// set, is used whatever else is.
TEST(TemporaryRoot, TmpdirFirstThenTheRuntimeFolderThenTheDefaults) {
  TempDir runtime, tmpdir;
  WriteFileBytes(runtime.File("file"), "x");
  struct Case {
    const char* name;
    std::string tmpdir;   // empty: unset
    std::string runtime;  // XDG_RUNTIME_DIR; empty: unset
    std::string root;     // empty: one of the defaults
  };
  const Case cases[] = {
      {"runtime folder", "", runtime.path(), runtime.path()},
      {"tmpdir wins", tmpdir.path(), runtime.path(), tmpdir.path()},
      {"runtime folder missing", "", runtime.File("absent"), ""},
      {"runtime folder a file", "", runtime.File("file"), ""},
      {"runtime folder relative", "", "run/user", ""},
      {"neither", "", "", ""},
  };
  for (const Case& c : cases) {
    const ScopedVariable tmp("TMPDIR", c.tmpdir.empty() ? nullptr : c.tmpdir.c_str());
    const ScopedVariable run("XDG_RUNTIME_DIR", c.runtime.empty() ? nullptr : c.runtime.c_str());
    std::string root, error;
    ASSERT_TRUE(frontend::TemporaryRoot(&root, &error)) << c.name << ": " << error;
    if (!c.root.empty()) {
      EXPECT_EQ(root, c.root) << c.name;
    } else {
      EXPECT_TRUE(root == "/dev/shm" || root == "/tmp") << c.name << ": " << root;
    }
    // What it names is where a private folder is then made.
    PrivateFolder folder;
    ASSERT_TRUE(folder.Create(&error)) << c.name << ": " << error;
    EXPECT_EQ(fs::path(folder.path()).parent_path(), fs::path(root)) << c.name;
  }
}

}  // namespace
}  // namespace vokadic::test
