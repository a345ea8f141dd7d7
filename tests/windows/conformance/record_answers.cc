// Records the Linux library's answers for the Windows check:
//   vokadic_record_answers OUTPUT_FOLDER SAMPLE_SOURCE
// writes each fixture dictionary into OUTPUT_FOLDER/<fixture>/ and the calls
// with their answers into OUTPUT_FOLDER/answers.txt.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "conformance/answers_file.h"
#include "conformance/plans.h"
#include "support/fixture.h"
#include "support/loaded_library.h"
#include "writer/build_dictionary.h"

namespace vokadic::conformance {
namespace {

std::string gOutput;
std::string gSample;

TEST(Conformance, RecordsTheLinuxLibrarysAnswers) {
  namespace fs = std::filesystem;
  writer::Dictionary sample;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(writer::CompileSources({gSample}, &sample, &warnings, &error)) << error;

  std::vector<FixtureRun> runs;
  for (const FixturePlan& plan : ConformancePlans(sample)) {
    const fs::path folder = fs::path(gOutput) / plan.folder;
    fs::remove_all(folder);
    fs::create_directories(folder);
    test::WriteFixture(plan.dictionary, folder.string());
    ASSERT_FALSE(HasFatalFailure());

    FixtureRun run;
    run.folder = plan.folder;
    {
      test::LoadedLibrary library(folder.string());
      ASSERT_NE(library.search(), nullptr);
      for (const Request& q : plan.requests) {
        const test::Answer a = library.Call(q.source, q.mode, q.flags, q.size, q.sourceCapacity);
        run.exchanges.push_back({q, {a.result, a.text, a.rewritten, a.untouched}});
      }
    }
    // Only the data files go to the other build; the library copy stays out.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() != ".DAT") fs::remove(entry.path());
    runs.push_back(std::move(run));
  }
  test::WriteFileBytes((fs::path(gOutput) / "answers.txt").string(), FormatAnswers(runs));
}

}  // namespace
}  // namespace vokadic::conformance

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    fprintf(stderr, "usage: %s OUTPUT_FOLDER SAMPLE_SOURCE\n", argv[0]);
    return 2;
  }
  vokadic::conformance::gOutput = argv[1];
  vokadic::conformance::gSample = argv[2];
  return RUN_ALL_TESTS();
}
