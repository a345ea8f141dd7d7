// The library as hosts really share it: several threads at once, a
// dictionary rebuilt under a loaded library, data files that are not
// regular files, a host that changes directory or runs out of descriptors.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "store/format.h"
#include "support/fixture.h"
#include "support/loaded_library.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"
#include "writer/install.h"

namespace vokadic {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kPageHalfWidth = 3;

// `count` headwords in their alphabetical order, each with a text that
// names the edition, so an answer shows which dictionary it came from.
writer::Dictionary Edition(const std::string& edition, int first, int count) {
  writer::Dictionary d;
  for (int i = first; i < first + count; ++i) {
    const std::string headword = std::string("word") + char('a' + i / 26) + char('a' + i % 26);
    d.words.push_back({headword, edition + " text of " + headword + std::string(i % 7, '.'), {}});
  }
  return d;
}

// One request and the answer a lone caller gets for it.
struct Request {
  std::string source;
  int32_t mode;
  uint32_t options;
};

std::vector<Request> MixedRequests() {
  return {{"wordab", VOKADIC_MODE_TRANSLATE, 0},
          {"wordaz", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE},
          {"nothing", VOKADIC_MODE_TRANSLATE, 0},
          {"wordac", VOKADIC_MODE_NEXT, 0},
          {"wordbb", VOKADIC_MODE_PREVIOUS, 0},
          {"wordba", kPageHalfWidth, 0},
          {"wordq", kPageHalfWidth, 0},  // not a headword: the list is rebuilt
          {"zebra", VOKADIC_MODE_NEXT, 0},
          {"apple", VOKADIC_MODE_NEXT, 0}};
}

test::Answer Ask(const test::LoadedLibrary& library, const Request& r) {
  return library.Call(r.source, r.mode, test::CallerCode() | r.options, 4096);
}

bool Same(const test::Answer& a, const test::Answer& b) {
  return a.result == b.result && a.text == b.text && a.rewritten == b.rewritten;
}

TEST(SharedLibrary, ThreadsMixingTranslationsAndBrowsingGetLoneCallersAnswers) {
  test::TempDir dir;
  test::WriteFixture(Edition("old", 0, 60), dir.path());
  test::LoadedLibrary library(dir.path());
  const std::vector<Request> requests = MixedRequests();
  std::vector<test::Answer> expected;
  for (const Request& r : requests) expected.push_back(Ask(library, r));
  ASSERT_EQ(expected[0].result, 1);
  ASSERT_NE(expected[5].text, "");

  constexpr int kThreads = 6;
  constexpr int kRequestsEach = 400;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::minstd_rand pick(static_cast<uint32_t>(t + 1));
      for (int i = 0; i < kRequestsEach; ++i) {
        const size_t which = pick() % requests.size();
        if (!Same(Ask(library, requests[which]), expected[which])) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0) << "answers that differ from a lone caller's";
}

TEST(SharedLibrary, RebuildInPlaceIsSeenOnlyAfterReload) {
  test::TempDir dir;
  const writer::Dictionary before = Edition("old", 0, 40);
  // Other headwords and longer texts: every table and offset moves.
  writer::Dictionary after = Edition("new edition", 10, 50);
  test::WriteFixture(before, dir.path());

  std::vector<Request> requests;
  for (const char* word : {"wordaa", "wordaj", "wordak", "wordbn", "wordby", "wordcb"})
    requests.push_back({word, VOKADIC_MODE_TRANSLATE, 0});
  requests.push_back({"wordak", kPageHalfWidth, 0});

  std::optional<test::LoadedLibrary> library;
  library.emplace(dir.path());
  std::vector<test::Answer> old;
  for (const Request& r : requests) old.push_back(Ask(*library, r));
  ASSERT_NE(old[0].text.find("old text of wordaa"), std::string::npos) << old[0].text;

  writer::DataFileSet files;
  std::string error;
  ASSERT_TRUE(writer::EncodeDictionary(after, &files, &error)) << error;
  ASSERT_TRUE(writer::InstallDataFiles(files, dir.path(), &error)) << error;

  for (size_t i = 0; i < requests.size(); ++i)
    EXPECT_TRUE(Same(Ask(*library, requests[i]), old[i]))
        << requests[i].source << ": " << Ask(*library, requests[i]).text;

  library.reset();
  library.emplace(dir.path());
  const test::Answer reloaded = Ask(*library, requests[2]);
  EXPECT_NE(reloaded.text.find("new edition text of wordak"), std::string::npos) << reloaded.text;
  EXPECT_EQ(Ask(*library, requests[0]).result, 0);  // gone from the new edition
}

// What can stand where a data file should be.
enum class Stand { kMissing, kFifo, kFolder, kDevice };

void PutInPlace(Stand what, const std::string& path) {
  fs::remove(path);
  switch (what) {
    case Stand::kMissing:
      break;
    case Stand::kFifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
      break;
    case Stand::kFolder:
      fs::create_directory(path);
      break;
    case Stand::kDevice:
      fs::create_symlink("/dev/zero", path);
      break;
  }
}

struct StandCase {
  const char* name;
  Stand what;
};

class NotARegularFile : public ::testing::TestWithParam<StandCase> {};

// Loads the library and asks for a word, giving up (and failing) if either
// blocks; a writer opened on a FIFO releases a reader that waits for one.
std::optional<test::Answer> AskWithin(const std::string& dir, const std::string& word,
                                      const std::string& blocker) {
  auto asked = std::async(std::launch::async, [&] {
    test::LoadedLibrary library(dir);
    return Ask(library, {word, VOKADIC_MODE_TRANSLATE, 0});
  });
  if (asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
    return asked.get();
  const int release = open(blocker.c_str(), O_RDWR | O_NONBLOCK);
  asked.wait();
  if (release >= 0) close(release);
  return std::nullopt;
}

TEST_P(NotARegularFile, InPlaceOfADataFileActsAsAMissingFile) {
  for (const char* name : {kWordTableFile, kWordTextFile}) {
    SCOPED_TRACE(name);
    test::TempDir missing, odd;
    for (const test::TempDir* dir : {&missing, &odd})
      test::WriteFixture(Edition("old", 0, 30), dir->path());
    PutInPlace(Stand::kMissing, missing.File(name));
    PutInPlace(GetParam().what, odd.File(name));

    const std::optional<test::Answer> without = AskWithin(missing.path(), "wordab", "");
    const std::optional<test::Answer> got = AskWithin(odd.path(), "wordab", odd.File(name));
    ASSERT_TRUE(without.has_value());
    ASSERT_TRUE(got.has_value()) << "blocked";
    EXPECT_TRUE(Same(*got, *without)) << got->text << " | " << without->text;
  }
}

INSTANTIATE_TEST_SUITE_P(Stands, NotARegularFile,
                         ::testing::Values(StandCase{"Fifo", Stand::kFifo},
                                           StandCase{"Folder", Stand::kFolder},
                                           StandCase{"Device", Stand::kDevice}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedLibrary, LoadedByARelativePathStillReadsAfterTheHostMoves) {
  test::TempDir dir;
  test::WriteFixture(Edition("old", 0, 30), dir.path());
  const fs::path library = fs::path(dir.path()) / "libvokadic.so";
  fs::copy_file(VOKADIC_LIBRARY_PATH, library);
  const std::string expectedText = test::LoadedLibrary(dir.path()).Call(
      "wordab", VOKADIC_MODE_TRANSLATE, test::CallerCode()).text;
  ASSERT_NE(expectedText.find("old text of wordab"), std::string::npos);
  // The record file is first opened after the move, so only the path the
  // library kept from its load can find it.
  const std::string text = dir.File(kWordTextFile);
  const std::string held = text + ".away";
  fs::rename(text, held);

  const fs::path before = fs::current_path();
  fs::current_path(fs::path(dir.path()).parent_path());
  const std::string relative = fs::path(dir.path()).filename() / "libvokadic.so";
  void* handle = dlopen(relative.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  const auto search = reinterpret_cast<test::SearchFunction>(dlsym(handle, "SearchWords"));
  ASSERT_NE(search, nullptr);
  // The loader knows the library by the relative path; its own path, as
  // the library takes it at load, is absolute.
  char path[platform::kModulePathCapacity];
  ASSERT_GT(platform::ModuleFileName(reinterpret_cast<void*>(search), path, sizeof path), 0u);
  EXPECT_EQ(fs::path(path), library);
  fs::current_path("/");

  fs::rename(held, text);
  const test::Answer answer = test::Call(search, "wordab", VOKADIC_MODE_TRANSLATE,
                                         test::CallerCode());
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.text, expectedText);
  dlclose(handle);
  fs::current_path(before);
}

TEST(SharedLibrary, HostWithoutFreeDescriptorsStillGetsRecords) {
  test::TempDir dir;
  test::WriteFixture(Edition("old", 0, 30), dir.path());
  test::LoadedLibrary library(dir.path());
  const test::Answer expected = Ask(library, {"wordac", VOKADIC_MODE_TRANSLATE, 0});
  ASSERT_EQ(expected.result, 1);

  // A low limit makes running out quick; every descriptor below it is taken.
  constexpr rlim_t kLowLimit = 256;
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min(saved.rlim_cur, kLowLimit);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);

  std::vector<test::Answer> answers;
  for (const char* word : {"wordac", "wordab", "wordac"})
    answers.push_back(Ask(library, {word, VOKADIC_MODE_TRANSLATE, 0}));

  for (int fd : taken) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(Same(answers[0], expected)) << answers[0].text;
  EXPECT_EQ(answers[1].result, 1);
  EXPECT_NE(answers[1].text.find("old text of wordab"), std::string::npos) << answers[1].text;
  EXPECT_TRUE(Same(answers[2], expected));
}

}  // namespace
}  // namespace vokadic
