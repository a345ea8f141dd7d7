// Replays the Linux library's recorded calls against vokadic.dll and
// demands the same answers, byte for byte:
//   check_answers.exe ANSWERS_FOLDER
// One test per fixture dictionary; each loads its own copy of the DLL
// beside a copy of that dictionary, as a host would.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "conformance/answers_file.h"
#include "support/fixture.h"
#include "support/loaded_library.h"

namespace vokadic::conformance {
namespace {

// Mismatches shown in full per fixture; the rest are only counted.
constexpr int kShownMismatches = 25;

// The hexadecimal form shows bytes that a console would garble; the raw text beside it is for
// reading.
std::string Describe(const std::string& bytes) {
  return ToHex(bytes) + " \"" + bytes + "\"";
}

// Flags are printed in hexadecimal, and the stream is set back to decimal for the capacity. A
// capacity of 0 means the default and is left out.
std::string Describe(const Request& q) {
  std::ostringstream out;
  out << "SearchWords(" << Describe(q.source) << ", size " << q.size << ", mode " << q.mode
      << ", flags 0x" << std::hex << q.flags << std::dec;
  if (q.sourceCapacity != 0) out << ", source buffer " << q.sourceCapacity;
  out << ")";
  return out.str();
}

// A test made at run time from recorded data, which is why it overrides TestBody itself instead of
// using the TEST macros. It holds its own copy of the run.
class Replay : public ::testing::Test {
 public:
  Replay(std::string folder, FixtureRun run) : folder_(std::move(folder)), run_(std::move(run)) {}

  void TestBody() override {
    namespace fs = std::filesystem;
    // Without this check an empty recording would pass with nothing compared.
    ASSERT_FALSE(run_.exchanges.empty()) << "no calls recorded for " << run_.folder;
    test::TempDir dir;
    std::error_code error;
    int dataFiles = 0;
    // If the folder cannot be opened the loop runs no rounds and the error is caught by the check
    // after it.
    for (const auto& entry : fs::directory_iterator(fs::path(folder_) / run_.folder, error)) {
      fs::copy_file(entry.path(), fs::path(dir.path()) / entry.path().filename(), error);
      ASSERT_FALSE(error) << error.message();
      ++dataFiles;
    }
    ASSERT_FALSE(error) << error.message();
    ASSERT_GT(dataFiles, 0) << "no data files for " << run_.folder;

    // Loaded after the files are in place, and declared after `dir` so that it is destroyed before
    // the folder is.
    test::LoadedLibrary library(dir.path());
    ASSERT_NE(library.search(), nullptr);
    int mismatches = 0;
    // One library answers the whole run in the recorded order, because an earlier call can affect
    // how a later one is served, as when a browsing list is reused.
    for (size_t i = 0; i < run_.exchanges.size(); ++i) {
      const Request& q = run_.exchanges[i].request;
      const Answer& want = run_.exchanges[i].answer;
      const test::Answer got = library.Call(q.source, q.mode, q.flags, q.size, q.sourceCapacity);
      if (got.result == want.result && got.text == want.text &&
          got.rewritten == want.rewritten && got.untouched == want.untouched)
        continue;
      // The count goes on past the limit: mismatch 25 is still printed, mismatch 26 is just
      // counted.
      if (++mismatches > kShownMismatches) continue;
      ADD_FAILURE() << "call " << i << ": " << Describe(q) << "\n  Linux:   result "
                    << want.result << ", " << Describe(want.text) << ", source "
                    << Describe(want.rewritten) << (want.untouched ? ", untouched" : "")
                    << "\n  Windows: result " << got.result << ", " << Describe(got.text)
                    << ", source " << Describe(got.rewritten)
                    << (got.untouched ? ", untouched" : "");
    }
    EXPECT_EQ(mismatches, 0) << "of " << run_.exchanges.size() << " calls";
  }

 private:
  std::string folder_;
  FixtureRun run_;
};

}  // namespace
}  // namespace vokadic::conformance

// GoogleTest takes its own flags out of argv first, so the count that follows sees the folder
// argument alone. A wrong command line gives status 2, an unreadable answers file 1.
int main(int argc, char** argv) {
  using namespace vokadic::conformance;
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ANSWERS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const std::string path = (std::filesystem::path(folder) / "answers.txt").string();
  const std::string text = vokadic::test::ReadFileBytes(path);
  std::vector<FixtureRun> runs;
  std::string error;
  // An empty text stands for a missing file as well, and is tested first because `error` is set by
  // the parser alone.
  if (text.empty() || !ParseAnswers(text, &runs, &error)) {
    std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(),
                 text.empty() ? "missing or empty" : error.c_str());
    return 1;
  }
  // Tests have to be registered before RUN_ALL_TESTS, so the file is read in main.
  for (const FixtureRun& run : runs) {
    ::testing::RegisterTest("Conformance", run.folder.c_str(), nullptr, nullptr, __FILE__,
                            __LINE__, [folder, run]() -> ::testing::Test* {
                              // The lambda keeps copies of its own and makes a new Replay at each
                              // call, so a repeated run starts afresh. GoogleTest deletes the
                              // object.
                              return new Replay(folder, run);
                            });
  }
  return RUN_ALL_TESTS();
}
