// vokadic-build as a user meets it: sources that hold nothing, builds
// killed at each rename of their install, two builds into one folder, and
// the hosts and checker that meet a folder whose install was cut short.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/format.h"
#include "tool_fixture.h"
#include "writer/durable_file.h"
#include "writer/install.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBuilt = 0;
constexpr int kNotBuilt = 1;
constexpr int kHostTrouble = 2;
constexpr int kCheckFaulty = 1;
constexpr char kStrace[] = "/usr/bin/strace";
// The renames of one install: the marker, then the twelve files.
constexpr int kInstallRenames = static_cast<int>(kDataFileCount) + 1;

std::vector<std::string> DataFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const char* name : kDataFileNames) files.push_back(ReadFileBytes(folder + "/" + name));
  return files;
}

std::vector<std::string> HiddenEntries(const std::string& folder) {
  std::vector<std::string> hidden;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] == '.') hidden.push_back(name);
  }
  return hidden;
}

// The sample dictionary, built once into a folder of its own.
class Builds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sample_ = new TempDir;
    const Finished run = RunTool(BuildProgram(), {"-q", SampleSource(), "-o", sample_->path()});
    ASSERT_EQ(run.status, kBuilt) << run.err;
  }
  static void TearDownTestSuite() {
    delete sample_;
    sample_ = nullptr;
  }
  static TempDir* sample_;
};
TempDir* Builds::sample_ = nullptr;

TEST_F(Builds, SourcesWithoutEntriesLeaveTheDictionary) {
  DictionaryFolder dict;
  const std::vector<std::string> before = DataFiles(dict.path());
  TempDir scratch;
  WriteFileBytes(scratch.File("comments.src"), "# nothing yet\n\n# still nothing\n");
  for (const std::string& source : {std::string("/dev/null"), scratch.File("comments.src")}) {
    const Finished run = RunTool(BuildProgram(), {source, "-o", dict.path()});
    EXPECT_EQ(run.status, kNotBuilt) << source;
    EXPECT_NE(run.err.find("no entries"), std::string::npos) << run.err;
    EXPECT_EQ(DataFiles(dict.path()), before) << source;
  }
  EXPECT_EQ(RunTool(BuildProgram(), {"-q", "--allow-empty", "/dev/null", "-o", dict.path()}).status,
            kBuilt);
  EXPECT_NE(DataFiles(dict.path()), before);
}

// Data files that cannot be written (here: past a file size limit, with
// SIGXFSZ ignored so that write fails with EFBIG) end the build with the
// write-error status, and the folder keeps its dictionary.
TEST_F(Builds, DataFilesThatCannotBeWrittenLeaveTheDictionary) {
  constexpr int kWriteError = 3;
  DictionaryFolder dict;
  const std::vector<std::string> before = DataFiles(dict.path());
  const Finished run =
      RunProgram({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 4; exec \"$@\"", "sh",
                  BuildProgram(), "-q", SampleSource(), "-o", dict.path()});
  EXPECT_EQ(run.status, kWriteError) << run.err;
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_EQ(DataFiles(dict.path()), before);
  EXPECT_EQ(HiddenEntries(dict.path()), std::vector<std::string>{});
}

// A folder holding the marker is refused by every reader, each naming
// the command that finishes the install.
TEST_F(Builds, ReadersRefuseAFolderMarkedUnfinished) {
  DictionaryFolder dict;
  WriteFileBytes(dict.File(writer::kInstallMarkerName), ".staging-1-0\n");
  const std::string fix = std::string(writer::kFinishInstallCommand) + " " + dict.path();
  const Finished host = RunTool(HostProgram(), {"--dict", dict.path(), "apple"});
  EXPECT_EQ(host.status, kHostTrouble);
  EXPECT_EQ(host.out, "");
  EXPECT_NE(host.err.find(fix), std::string::npos) << host.err;
  const Finished check = RunTool(CheckProgram(), {dict.path()});
  EXPECT_EQ(check.status, kCheckFaulty);
  EXPECT_NE(check.err.find(fix), std::string::npos) << check.err;
  const Finished dump = RunTool(DumpProgram(), {dict.path()});
  EXPECT_EQ(dump.status, kNotBuilt);
  EXPECT_EQ(dump.out, "");
  EXPECT_NE(dump.err.find(fix), std::string::npos) << dump.err;
}

// The real program, killed by the system at its n-th rename (strace's
// fault injection), over a whole small dictionary.
class KilledBuild : public Builds, public ::testing::WithParamInterface<int> {};

TEST_P(KilledBuild, LeavesAFolderThatIsWholeOrRefusedAndTheNextBuildFinishes) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs " << kStrace;
  DictionaryFolder dict;
  const std::vector<std::string> old = DataFiles(dict.path());
  const std::string when = "when=" + std::to_string(GetParam());
  const Finished killed = RunProgram({kStrace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename",
                                      "-e", "inject=rename:signal=SIGKILL:" + when, BuildProgram(),
                                      "-q", SampleSource(), "-o", dict.path()});
  ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err;

  const Finished host = RunTool(HostProgram(), {"--dict", dict.path(), "acanthisittidae"});
  const Finished check = RunTool(CheckProgram(), {"-q", dict.path()});
  if (fs::exists(dict.File(writer::kInstallMarkerName))) {
    EXPECT_EQ(host.status, kHostTrouble) << host.out;
    EXPECT_EQ(host.out, "");
    EXPECT_EQ(check.status, kCheckFaulty);
  } else {
    // Unmarked, it is the old dictionary whole.
    EXPECT_EQ(DataFiles(dict.path()), old);
    EXPECT_EQ(check.status, 0) << check.out;
  }

  const Finished finish = RunTool(BuildProgram(), {"--finish", "-o", dict.path()});
  EXPECT_EQ(finish.status, kBuilt) << finish.err;
  const std::vector<std::string> now = DataFiles(dict.path());
  EXPECT_TRUE(now == old || now == DataFiles(sample_->path()));
  EXPECT_EQ(HiddenEntries(dict.path()), std::vector<std::string>{}) << finish.err;
  EXPECT_EQ(RunTool(CheckProgram(), {"-q", dict.path()}).status, 0);
}

INSTANTIATE_TEST_SUITE_P(AtEveryRename, KilledBuild,
                         ::testing::Range(1, kInstallRenames + 1));

// Ended by SIGTERM while it stages its files, a build removes them; ended
// once they have begun to move, it leaves them for the next build.
TEST_F(Builds, InterruptedBuildLeavesNoStagingUnlessItsFilesMoved) {
  if (access(kStrace, X_OK) != 0) GTEST_SKIP() << "needs " << kStrace;
  struct Interruption {
    const char* fault;  // strace's injection: the call and its count
    bool marked;
  };
  for (const Interruption& at : {Interruption{"fsync:signal=SIGTERM:when=3", false},
                                 Interruption{"rename:signal=SIGTERM:when=4", true}}) {
    DictionaryFolder dict;
    const std::vector<std::string> old = DataFiles(dict.path());
    const Finished run =
        RunProgram({kStrace, "-f", "-qq", "-o", "/dev/null", "-e", "inject=" + std::string(at.fault),
                    BuildProgram(), "-q", SampleSource(), "-o", dict.path()});
    EXPECT_EQ(run.status, 128 + SIGTERM) << at.fault << run.err;
    if (at.marked) {
      EXPECT_EQ(HiddenEntries(dict.path()).size(), 2u) << at.fault;  // marker and staging
      EXPECT_EQ(RunTool(BuildProgram(), {"--finish", "-o", dict.path()}).status, kBuilt);
      EXPECT_EQ(DataFiles(dict.path()), DataFiles(sample_->path()));
    } else {
      EXPECT_EQ(DataFiles(dict.path()), old) << at.fault;
    }
    EXPECT_EQ(HiddenEntries(dict.path()), std::vector<std::string>{}) << at.fault;
  }
}

TEST_F(Builds, WaitsWhileAnotherBuildHoldsTheFolder) {
  DictionaryFolder dict;
  const std::vector<std::string> old = DataFiles(dict.path());
  writer::FolderLock held;
  std::string error;
  ASSERT_TRUE(held.Lock(dict.path(), nullptr, &error)) << error;
  ChildProcess build({BuildProgram(), "-q", SampleSource(), "-o", dict.path()});
  // Once it says so it is blocked on the lock, before reading its sources.
  EXPECT_TRUE(build.WaitForError("waiting for another build into " + dict.path(), 10));
  EXPECT_EQ(DataFiles(dict.path()), old);
  held.Release();
  const Finished done = build.Wait();
  EXPECT_EQ(done.status, kBuilt) << done.err;
  EXPECT_EQ(DataFiles(dict.path()), DataFiles(sample_->path()));
}

TEST_F(Builds, TwoAtOnceLeaveOneOfTheirDictionariesWhole) {
  TempDir scratch;
  WriteFileBytes(scratch.File("small.src"), "[words]\ntake\tv. 拿\n[phrases]\ntake off\t脱下\n");
  const std::string small = scratch.File("small");
  ASSERT_EQ(RunTool(BuildProgram(), {"-q", scratch.File("small.src"), "-o", small}).status, kBuilt);
  const std::vector<std::string> a = DataFiles(sample_->path()), b = DataFiles(small);
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    const std::string dict = scratch.File("dict" + std::to_string(round));
    ChildProcess first({BuildProgram(), "-q", SampleSource(), "-o", dict});
    ChildProcess second({BuildProgram(), "-q", scratch.File("small.src"), "-o", dict});
    EXPECT_EQ(first.Wait().status, kBuilt);
    EXPECT_EQ(second.Wait().status, kBuilt);
    const std::vector<std::string> now = DataFiles(dict);
    EXPECT_TRUE(now == a || now == b) << "round " << round;
    EXPECT_EQ(RunTool(CheckProgram(), {"-q", dict}).status, 0) << "round " << round;
    EXPECT_EQ(HiddenEntries(dict), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vokadic::test
