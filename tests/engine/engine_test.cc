// An Engine opened on a folder answers as the library beside that folder's
// files, holds only its own files, and keeps to its own state beside other
// engines in the same process.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "store/format.h"
#include "engine/engine_words.h"
#include "support/fixture.h"
#include "support/loaded_library.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"

namespace vokadic {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPageHalfWidth = 3;
constexpr int32_t kRoomy = 4096;

using test::Ask;
using test::Edition;

// The sample dictionary the build compiles beside the library.
std::string SampleFolder() {
  return fs::path(VOKADIC_LIBRARY_PATH).parent_path().string();
}

void CopyDataFiles(const std::string& from, const std::string& to) {
  for (const char* name : kDataFileNames)
    fs::copy_file(fs::path(from) / name, fs::path(to) / name);
}

// Every descriptor the process has open.
int OpenDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}


struct Request {
  std::string source;
  int32_t mode;
  uint32_t options;
  int32_t size;
};

// Words in sentences, phrases, Chinese, the browse modes, the flags, and
// destinations too small for the answer.
const Request kRequests[] = {
    {"apple", VOKADIC_MODE_TRANSLATE, 0, kRoomy},
    {"Apples", VOKADIC_MODE_TRANSLATE, 0, kRoomy},
    {"take off your coat", VOKADIC_MODE_TRANSLATE, 0, kRoomy},
    {"take off", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE, kRoomy},
    {"take", VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES, kRoomy},
    {"running quickly", VOKADIC_MODE_TRANSLATE, 0, kRoomy},
    {"\xC6\xBB\xB9\xFB", VOKADIC_MODE_TRANSLATE, 0, kRoomy},            // 苹果
    {"\xC8\xCB\xC3\xF1\xB5\xC4", VOKADIC_MODE_TRANSLATE, 0, kRoomy},    // 人民的
    {"zzzz", VOKADIC_MODE_TRANSLATE, 0, kRoomy},
    {"apple", VOKADIC_MODE_TRANSLATE, 0, 8},
    {"take", VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES, 60},
    {"apple", VOKADIC_MODE_NEXT, 0, kRoomy},
    {"apple", VOKADIC_MODE_PREVIOUS, VOKADIC_TRANSLATE_NEIGHBOUR, kRoomy},
    {"app", kPageHalfWidth, 0, kRoomy},
    {"take", kPageHalfWidth, VOKADIC_PHRASE_LIST, kRoomy},
    {"take off", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST, kRoomy},
    {"\xC8\xCB", kPageHalfWidth, 0, kRoomy},                            // 人
    {"apple", kPageHalfWidth, 0, 12},
};

TEST(Engine, AnswersAsTheLibraryBesideTheSameFiles) {
  test::TempDir dir;
  CopyDataFiles(SampleFolder(), dir.path());
  test::LoadedLibrary library(dir.path());
  Engine engine;
  ASSERT_TRUE(engine.Open(dir.path().c_str()));
  // In order, twice: the browse requests reuse or rebuild the word list as
  // the library's do.
  int answered = 0;
  for (int round = 0; round < 2; ++round) {
    for (const Request& r : kRequests) {
      const uint32_t flags = test::CallerCode() | r.options;
      const test::Answer want = library.Call(r.source, r.mode, flags, r.size);
      const test::Answer got = Ask(engine, r.source, r.mode, r.options, r.size);
      EXPECT_EQ(got.result, want.result) << r.source << " mode " << r.mode;
      EXPECT_EQ(got.text, want.text) << r.source << " mode " << r.mode;
      EXPECT_EQ(got.rewritten, want.rewritten) << r.source << " mode " << r.mode;
      answered += want.result != 0 && !want.text.empty() ? 1 : 0;
    }
  }
  // Most requests find something: the comparison is of real answers.
  EXPECT_GE(answered, 2 * 12);
  // The gate is the library's too.
  const test::Answer wrongCode = test::Call(
      [&](char* s, char* d, int32_t n, int32_t m, uint32_t f) { return engine.Search(s, d, n, m, f); },
      "apple", VOKADIC_MODE_TRANSLATE, test::CallerCode() ^ 1);
  EXPECT_EQ(wrongCode.result, 0);
  EXPECT_TRUE(wrongCode.untouched);
}

TEST(Engine, FolderPathsWithAndWithoutSeparatorAndTooLong) {
  test::TempDir dir;
  test::WriteFixture(Edition("one", 5), dir.path());
  for (const std::string& folder : {dir.path(), dir.path() + "/"}) {
    Engine engine;
    ASSERT_TRUE(engine.Open(folder.c_str())) << folder;
    EXPECT_EQ(std::string(engine.state().dataDirectory), dir.path() + "/");
    EXPECT_EQ(Ask(engine, "wordab", VOKADIC_MODE_TRANSLATE, 0).result, 1) << folder;
  }
  Engine engine;
  EXPECT_FALSE(engine.Open(""));
  EXPECT_FALSE(engine.Open(std::string(kDataDirectoryCapacity, 'd').c_str()));
  EXPECT_FALSE(engine.open());
  EXPECT_EQ(Ask(engine, "wordab", VOKADIC_MODE_TRANSLATE, 0).result, 0);
  // A folder without a dictionary opens, as the library loads beside no
  // files, and answers nothing.
  ASSERT_TRUE(engine.Open(dir.File("none").c_str()));
  EXPECT_EQ(Ask(engine, "wordab", VOKADIC_MODE_TRANSLATE, 0).result, 0);
  EXPECT_EQ(Ask(engine, "wordab", kPageHalfWidth, 0).text, "");
}

TEST(Engine, EnginesOnDifferentFoldersKeepTheirOwnDictionaryAndList) {
  test::TempDir oldDir, newDir;
  test::WriteFixture(Edition("old", 40), oldDir.path());
  test::WriteFixture(Edition("new", 20), newDir.path());
  Engine first, second;
  ASSERT_TRUE(first.Open(oldDir.path().c_str()));
  ASSERT_TRUE(second.Open(newDir.path().c_str()));
  EXPECT_NE(Ask(first, "wordab", VOKADIC_MODE_TRANSLATE, 0).text.find("old text"), std::string::npos);
  EXPECT_NE(Ask(second, "wordab", VOKADIC_MODE_TRANSLATE, 0).text.find("new text"), std::string::npos);
  // Each walks its own list: wordat is the 20th word, the last of the new.
  EXPECT_EQ(Ask(first, "wordat", VOKADIC_MODE_NEXT, 0).text, "wordau");
  EXPECT_EQ(Ask(second, "wordat", VOKADIC_MODE_NEXT, 0).text, "");
  EXPECT_EQ(Ask(first, "wordau", VOKADIC_MODE_NEXT, 0).text, "wordav");
  first.Close();
  EXPECT_EQ(Ask(first, "wordab", VOKADIC_MODE_TRANSLATE, 0).result, 0);
  EXPECT_NE(Ask(second, "wordab", VOKADIC_MODE_TRANSLATE, 0).text.find("new text"), std::string::npos);
}

TEST(Engine, HoldsTwelveDescriptorsEachAndLetsThemGoOnClose) {
  test::TempDir dir;
  test::WriteFixture(Edition("one", 30), dir.path());
  const int before = OpenDescriptors();
  constexpr int kEngines = 8;
  std::vector<Engine> engines(kEngines);
  for (Engine& engine : engines) ASSERT_TRUE(engine.Open(dir.path().c_str()));
  EXPECT_EQ(OpenDescriptors() - before, kEngines * kDataFileCount);
  // Searching opens nothing more: every read goes through the held files.
  for (Engine& engine : engines) Ask(engine, "wordac", kPageHalfWidth, 0);
  EXPECT_EQ(OpenDescriptors() - before, kEngines * kDataFileCount);
  for (Engine& engine : engines) engine.Close();
  EXPECT_EQ(OpenDescriptors(), before);
}

// A dictionary rebuilt by renames under open engines: each goes on reading
// the files it had, and an engine opened afterwards reads the new ones.
TEST(Engine, RebuildSeenOnlyByEnginesOpenedAfterIt) {
  test::TempDir dir, staging;
  test::WriteFixture(Edition("old", 10), dir.path());
  Engine before;
  ASSERT_TRUE(before.Open(dir.path().c_str()));
  test::WriteFixture(Edition("new", 10), staging.path());
  for (const char* name : kDataFileNames)
    fs::rename(fs::path(staging.path()) / name, fs::path(dir.path()) / name);
  Engine after;
  ASSERT_TRUE(after.Open(dir.path().c_str()));
  EXPECT_NE(Ask(before, "wordac", VOKADIC_MODE_TRANSLATE, 0).text.find("old text"), std::string::npos);
  EXPECT_NE(Ask(after, "wordac", VOKADIC_MODE_TRANSLATE, 0).text.find("new text"), std::string::npos);
}

// Engines on threads of their own at once, each one thread at a time, get
// the answers a lone engine gets (run under ThreadSanitizer too).
TEST(Engine, EnginesOnSeveralThreadsAtOnceAnswerAsAlone) {
  test::TempDir dir;
  CopyDataFiles(SampleFolder(), dir.path());
  Engine alone;
  ASSERT_TRUE(alone.Open(dir.path().c_str()));
  std::vector<test::Answer> expected;
  for (const Request& r : kRequests) expected.push_back(Ask(alone, r.source, r.mode, r.options, r.size));
  // A second round starts from the list the first one left.
  for (size_t i = 0; i < std::size(kRequests); ++i) {
    const Request& r = kRequests[i];
    const test::Answer again = Ask(alone, r.source, r.mode, r.options, r.size);
    ASSERT_EQ(again.text, expected[i].text) << r.source << ": not the same in every round";
  }
  constexpr int kThreads = 6;
  constexpr int kRounds = 30;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      Engine engine;
      if (!engine.Open(dir.path().c_str())) {
        ++wrong[t];
        return;
      }
      for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < std::size(kRequests); ++i) {
          // In the lone engine's order: a browse answer depends on the
          // list the request before it left.
          const Request& r = kRequests[i];
          const test::Answer got = Ask(engine, r.source, r.mode, r.options, r.size);
          const test::Answer& want = expected[i];
          if (got.result != want.result || got.text != want.text) ++wrong[t];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace vokadic
