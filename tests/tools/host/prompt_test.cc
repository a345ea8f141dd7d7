// The interactive prompt on a real terminal: tmux runs vokadic in a
// detached session, the test types keys into it and reads the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tool_fixture.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr double kScreenTimeoutSeconds = 10;

// Counts the places where `text` stands in `screen`.
size_t Occurrences(const std::string& screen, const std::string& text) {
  size_t count = 0;
  for (size_t at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) {
    ++count;
  }
  return count;
}

class Terminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Tmux({"-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
    // A server of its own, so the test neither sees nor disturbs others.
    socket_ = "vokadic-test-" + std::to_string(getpid());
    Start();
  }

  // Starts the prompt in a new tmux session, the history under state_.
  void Start() {
    const std::string command = "TMPDIR='" + temporary_.path() +
                                "' XDG_CACHE_HOME=/nonexistent/vokadic-test XDG_STATE_HOME='" +
                                state_.path() + "' '" + HostProgram() + "' --dict '" +
                                dictionary_.path() + "'";
    const Finished started =
        Tmux({"-f", "/dev/null", "new-session", "-d", "-s", "prompt", "-x", "100", "-y", "40",
              command});
    ASSERT_EQ(started.status, 0) << started.err;
    // The screen is read without trailing blanks.
    ASSERT_TRUE(WaitForScreen("vokadic>", 1));
  }

  // Ctrl-D, then waits for the session to end.
  void Leave() {
    Keys({"C-d"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (SessionAlive() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(SessionAlive());
  }

  void TearDown() override {
    if (!socket_.empty()) Tmux({"kill-server"});
  }

  Finished Tmux(std::vector<std::string> args) {
    std::vector<std::string> full{"-u"};
    if (!socket_.empty()) full.insert(full.end(), {"-L", socket_});
    full.insert(full.end(), args.begin(), args.end());
    full.insert(full.begin(), "/usr/bin/env");
    full.insert(full.begin() + 1, "tmux");
    // The screen is read back in UTF-8; an enclosing tmux is not ours.
    return RunProgram(full, "", {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TMUX"});
  }

  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> args{"send-keys", "-t", "prompt"};
    args.insert(args.end(), keys.begin(), keys.end());
    ASSERT_EQ(Tmux(args).status, 0);
  }
  // Types `text` literally, then Enter.
  void Line(const std::string& text) {
    ASSERT_EQ(Tmux({"send-keys", "-t", "prompt", "-l", text}).status, 0);
    Keys({"Enter"});
  }

  std::string Screen() { return Tmux({"capture-pane", "-p", "-t", "prompt"}).out; }

  // Waits until `text` stands on the screen `times` times.
  bool WaitForScreen(const std::string& text, size_t times) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(kScreenTimeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Occurrences(Screen(), text) >= times) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "waited for " << times << " x '" << text << "'; the screen:\n" << Screen();
    return false;
  }

  bool SessionAlive() { return Tmux({"has-session", "-t", "prompt"}).status == 0; }

  DictionaryFolder dictionary_;
  TempDir temporary_;
  TempDir state_;
  std::string socket_;
};

TEST_F(Terminal, LooksUpBrowsesEditsAndRecalls) {
  Line("Take off your coat");
  EXPECT_TRUE(WaitForScreen("脱下", 1));
  Line("苹果");
  EXPECT_TRUE(WaitForScreen("n. apple", 1));

  // Browsing starts from the word last shown and shows the neighbour's
  // entry; past the end of a first letter it goes on into the next.
  Line("apple");
  EXPECT_TRUE(WaitForScreen("n. 苹果", 1));
  Line(":next");
  EXPECT_TRUE(WaitForScreen("单词: apply\nv. 申请; 应用\n", 1));
  Line(":n");
  EXPECT_TRUE(WaitForScreen("单词: coat\nn. 外套\n", 1));
  Line(":prev");
  EXPECT_TRUE(WaitForScreen("单词: apply\nv. 申请; 应用\n", 2));
  Line(":p");
  EXPECT_TRUE(WaitForScreen("单词: apple\nn. 苹果\n", 2));
  Line(":prev");
  EXPECT_TRUE(WaitForScreen("Nothing before \"apple\".", 1));

  // Line editing: a wrong letter rubbed out; then the history brings back
  // "apple" from five lines up.
  ASSERT_EQ(Tmux({"send-keys", "-t", "prompt", "-l", "coax"}).status, 0);
  Keys({"BSpace", "t", "Enter"});
  EXPECT_TRUE(WaitForScreen("n. 外套", 1));
  Keys({"Up", "Up", "Up", "Up", "Up", "Up", "Up", "Enter"});
  EXPECT_TRUE(WaitForScreen("n. 苹果", 3));

  Line(":page 2");
  EXPECT_TRUE(WaitForScreen("\napple\napply\n", 1));
  Line("xyzzy");
  EXPECT_TRUE(WaitForScreen("No entry for \"xyzzy\"", 1));
}

TEST_F(Terminal, ChineseBrowsingGoesOnIntoTheNextFirstCharacter) {
  // One word to each first character; in GB2312 苹 (C6BB) comes before 外 (CDE2).
  Line("苹果");
  EXPECT_TRUE(WaitForScreen("n. apple", 1));
  Line(":n");
  EXPECT_TRUE(WaitForScreen("单词: 外套\nn. coat\n", 1));
  Line(":n");
  EXPECT_TRUE(WaitForScreen("Nothing after \"外套\".", 1));
  Line(":p");
  EXPECT_TRUE(WaitForScreen("单词: 苹果\nn. apple\n", 2));
}

TEST_F(Terminal, EndOfInputLeavesAndNothingIsMadeUnderTmpdir) {
  EXPECT_TRUE(fs::is_empty(temporary_.path()));
  Leave();
  EXPECT_TRUE(fs::is_empty(temporary_.path()));
}

TEST_F(Terminal, CtrlCClearsTheLineAndTheProgramGoesOn) {
  ASSERT_EQ(Tmux({"send-keys", "-t", "prompt", "-l", "xyzzy"}).status, 0);
  ASSERT_TRUE(WaitForScreen("vokadic> xyzzy", 1));
  Keys({"C-c"});
  Line("coat");
  EXPECT_TRUE(WaitForScreen("单词: coat", 1));
  // Had the line stayed, "xyzzycoat" would have been looked up.
  EXPECT_EQ(Occurrences(Screen(), "xyzzy"), 0u) << Screen();
  EXPECT_EQ(Occurrences(Screen(), "No entry"), 0u) << Screen();
  EXPECT_TRUE(SessionAlive());
}

TEST_F(Terminal, TabCompletesHeadwords) {
  // One headword begins with "co": completed whole.
  ASSERT_EQ(Tmux({"send-keys", "-t", "prompt", "-l", "co"}).status, 0);
  Keys({"Tab", "Enter"});
  EXPECT_TRUE(WaitForScreen("单词: coat", 1));
  // Two begin with "app": a second Tab lists them, Chinese too.
  ASSERT_EQ(Tmux({"send-keys", "-t", "prompt", "-l", "app"}).status, 0);
  Keys({"Tab", "Tab"});
  EXPECT_TRUE(WaitForScreen("apple  apply", 1));
  Keys({"C-u"});
  ASSERT_EQ(Tmux({"send-keys", "-t", "prompt", "-l", "外"}).status, 0);
  Keys({"Tab", "Enter"});
  EXPECT_TRUE(WaitForScreen("n. coat", 1));
}

TEST_F(Terminal, HistoryOutlivesTheSession) {
  Line("take");
  EXPECT_TRUE(WaitForScreen("v. 拿", 1));
  Line("苹果");
  EXPECT_TRUE(WaitForScreen("n. apple", 1));
  Leave();
  Start();
  Keys({"Up", "Up", "Enter"});
  EXPECT_TRUE(WaitForScreen("v. 拿", 1));
  Keys({"Up", "Up", "Enter"});
  EXPECT_TRUE(WaitForScreen("n. apple", 1));
}

TEST_F(Terminal, PromptsOpenAtOnceKeepEachOthersLines) {
  Line("take");
  EXPECT_TRUE(WaitForScreen("v. 拿", 1));
  // Another prompt, meanwhile, adds "coat" to the file as it writes it.
  const fs::path file = fs::path(state_.path()) / "vokadic/history";
  std::ofstream(file) << "_HiStOrY_V2_\ntake\ncoat\n";
  Line("apple");
  EXPECT_TRUE(WaitForScreen("n. 苹果", 1));
  Leave();
  std::ifstream in(file);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "_HiStOrY_V2_\ntake\ncoat\napple\n");
}

TEST_F(Terminal, AHistoryFileThatCannotBeWrittenLeavesTheSessionsOwn) {
  // A folder where the file should be: read and replaced by nothing.
  fs::create_directories(fs::path(state_.path()) / "vokadic/history");
  Line("take");
  EXPECT_TRUE(WaitForScreen("v. 拿", 1));
  Line("coat");
  EXPECT_TRUE(WaitForScreen("n. 外套", 1));
  Keys({"Up", "Up", "Enter"});
  EXPECT_TRUE(WaitForScreen("v. 拿", 2));
  EXPECT_TRUE(SessionAlive());
}

// A history file that is not a regular file, or is too large, is neither
// read (/dev/zero would fill the memory, a FIFO hang the prompt) nor
// replaced; the prompt says so and works on with the session's own lines.
TEST_F(Terminal, AHistoryFileNotToReadIsLeftAsItIs) {
  const fs::path file = fs::path(state_.path()) / "vokadic/history";
  const struct {
    const char* name;
    void (*make)(const fs::path& file);
    const char* said;
  } cases[] = {
      {"zeros", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "is not a regular file"},
      {"fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "is not a regular file"},
      {"large",
       [](const fs::path& f) {
         std::ofstream out(f);
         out << "_HiStOrY_V2_\n";
         // Just over 10 MiB of lines.
         const std::string line(99, 'w');
         for (int i = 0; i < 106000; ++i) out << line << "\n";
       },
       "is larger than 10485760 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (SessionAlive()) Leave();
    fs::remove(file);
    c.make(file);
    const auto before = fs::symlink_status(file);
    const uintmax_t size = fs::is_regular_file(before) ? fs::file_size(file) : 0;
    Start();
    EXPECT_TRUE(WaitForScreen(c.said, 1));
    Line("take");
    EXPECT_TRUE(WaitForScreen("v. 拿", 1));
    Keys({"Up", "Enter"});
    EXPECT_TRUE(WaitForScreen("v. 拿", 2));
    Leave();
    EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    if (size != 0) {
      EXPECT_EQ(fs::file_size(file), size);
    }
  }
}

// The file keeps the last kHistoryLines (1000) entries, and no line longer
// than 4 KiB.
TEST_F(Terminal, TheHistoryKeepsItsLastEntriesAndNoLongLines) {
  Leave();
  const fs::path file = fs::path(state_.path()) / "vokadic/history";
  {
    std::ofstream out(file);
    out << "_HiStOrY_V2_\n";
    for (int i = 0; i < 1500; ++i) out << "w" << i << "\n";
  }
  Start();
  Line(std::string(4097, 'a'));
  Line("take");
  EXPECT_TRUE(WaitForScreen("v. 拿", 1));
  Leave();
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1001u);  // the header line and 1000 entries
  EXPECT_EQ(lines[1], "w501");
  EXPECT_EQ(lines.back(), "take");
  EXPECT_EQ(lines[lines.size() - 2], "w1499");
}

}  // namespace
}  // namespace vokadic::test
