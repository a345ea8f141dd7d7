// A build replaces a dictionary whole or not at all: the old files stay
// until all twelve new ones are written, and nothing is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "encoding/gb2312_encoder.h"
#include "support/fixture.h"
#include "writer/build_dictionary.h"
#include "writer/install.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;
using writer::DataFileSet;

// Encodes a dictionary whose one headword, take, carries the given text. Calls with different
// texts give sets that can be told apart, which is how the tests know whether a folder holds the
// old or the new build.
DataFileSet Files(const char* text) {
  writer::Dictionary d;
  d.words = {{"take", text, {}}};
  DataFileSet files;
  std::string error;
  EXPECT_TRUE(writer::EncodeDictionary(d, &files, &error)) << error;
  return files;
}

// Lists the names directly inside a folder, subfolders included but not entered, so a leftover
// staging folder or marker shows up as an extra name.
std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The data file names plus the given extras, for comparison with Entries() when a folder must hold
// these and nothing else.
std::set<std::string> DataFilesAnd(std::initializer_list<const char*> more) {
  std::set<std::string> names(std::begin(kDataFileNames), std::end(kDataFileNames));
  names.insert(more.begin(), more.end());
  return names;
}

// Compares the data files byte for byte and ignores anything else in the folder; tests pair it
// with Entries() to catch leftovers.
void ExpectHolds(const std::string& folder, const DataFileSet& files) {
  for (size_t i = 0; i < kDataFileCount; ++i) {
    EXPECT_EQ(ReadFileBytes(folder + "/" + kDataFileNames[i]), files.files[i])
        << kDataFileNames[i];
  }
}

// Covers a target that does not exist yet. The second install also has a missing parent and a
// trailing slash: "a/b/" must create a, then b, and leave nothing beside b.
TEST(Install, NewFolderAppearsWhole) {
  TempDir parent;
  const DataFileSet files = Files("new");
  std::string error;
  ASSERT_TRUE(writer::InstallDataFiles(files, parent.File("dict"), &error)) << error;
  ExpectHolds(parent.File("dict"), files);
  EXPECT_EQ(Entries(parent.path()), std::set<std::string>{"dict"});

  ASSERT_TRUE(writer::InstallDataFiles(files, parent.File("a/b/"), &error)) << error;
  ExpectHolds(parent.File("a/b"), files);
  EXPECT_EQ(Entries(parent.File("a")), std::set<std::string>{"b"});
}

// Installs twice into a folder that already holds an unrelated file. The second build must replace
// every data file of the first, while the library keeps its bytes and no temporary name remains in
// either folder.
TEST(Install, ExistingFolderKeepsItsOtherFiles) {
  TempDir parent;
  const std::string lib = parent.File("lib");
  fs::create_directory(lib);
  WriteFileBytes(lib + "/libvokadic.so", "library");
  std::string error;
  ASSERT_TRUE(writer::InstallDataFiles(Files("old"), lib, &error)) << error;
  const DataFileSet fresh = Files("fresh");
  ASSERT_TRUE(writer::InstallDataFiles(fresh, lib, &error)) << error;
  ExpectHolds(lib, fresh);
  EXPECT_EQ(ReadFileBytes(lib + "/libvokadic.so"), "library");
  EXPECT_EQ(Entries(lib), DataFilesAnd({"libvokadic.so"}));
  EXPECT_EQ(Entries(parent.path()), std::set<std::string>{"lib"});
}

// Provokes two refusals: a folder standing where a data file belongs, and a target that is a plain
// file. After each, what was there before must be unchanged.
TEST(Install, RefusalsChangeNothing) {
  TempDir parent;
  const std::string dict = parent.File("dict");
  const DataFileSet old = Files("old");
  std::string error;
  ASSERT_TRUE(writer::InstallDataFiles(old, dict, &error)) << error;
  // A folder where a data file should go would stop the moves half way;
  // it is found before anything moves.
  fs::remove(dict + "/" + kWordTextFile);
  fs::create_directory(dict + "/" + kWordTextFile);
  EXPECT_FALSE(writer::InstallDataFiles(Files("new"), dict, &error));
  EXPECT_NE(error.find("VOKADIC9.DAT is a folder"), std::string::npos) << error;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    // This name is now a folder, so there are no old bytes left to compare.
    if (std::string(kDataFileNames[i]) == kWordTextFile) continue;
    EXPECT_EQ(ReadFileBytes(dict + "/" + kDataFileNames[i]), old.files[i]) << kDataFileNames[i];
  }
  EXPECT_EQ(Entries(parent.path()), std::set<std::string>{"dict"});

  WriteFileBytes(parent.File("plain"), "not a folder");
  EXPECT_FALSE(writer::InstallDataFiles(old, parent.File("plain"), &error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(parent.File("plain")), "not a folder");
}

bool CanReadSources() { return encoding::Gb2312Encoder().available(); }

// Builds a good dictionary, keeps a copy of its bytes, then lets two builds into the same folder
// fail: one on a duplicate in the second source, one on a source that does not exist. The folder
// must still match the copy.
TEST(Build, BadSourceLeavesTheOldDictionary) {
  if (!CanReadSources()) GTEST_SKIP() << "no UTF-8 to GB2312 converter";
  TempDir parent;
  const std::string dict = parent.File("dict");
  WriteFileBytes(parent.File("good.src"), "[words]\ntake\tv. 拿\n[phrases]\ntake off\t脱下\n");
  WriteFileBytes(parent.File("bad.src"), "[words]\ngo\tv.\ngo\tn.\n");
  writer::BuildSummary summary;
  std::string error;
  ASSERT_TRUE(writer::BuildDictionary({parent.File("good.src")}, dict, &summary, &error))
      << error;
  EXPECT_EQ(summary.words, 1u);
  EXPECT_EQ(summary.phrases, 1u);
  // The source states no link, yet one is counted, between the headword take and the phrase take
  // off.
  EXPECT_EQ(summary.links, 1u);
  DataFileSet before;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    before.files[i] = ReadFileBytes(dict + "/" + kDataFileNames[i]);
  }

  EXPECT_FALSE(writer::BuildDictionary({parent.File("good.src"), parent.File("bad.src")}, dict,
                                       &summary, &error));
  EXPECT_NE(error.find("bad.src:3: duplicate headword 'go'"), std::string::npos) << error;
  EXPECT_FALSE(writer::BuildDictionary({parent.File("missing.src")}, dict, &summary, &error));
  EXPECT_NE(error.find("missing.src: cannot read the file"), std::string::npos) << error;
  ExpectHolds(dict, before);
  EXPECT_EQ(Entries(parent.path()), (std::set<std::string>{"bad.src", "dict", "good.src"}));
}

// Installs cut short by the end of the builder's process at each of their
// steps: the folder is then the old dictionary whole, the new one whole,
// or marked unfinished; the next build into it makes it whole and clears
// what the dead one left.
enum class Holds { kOld, kNew, kMixed };

// Counts, for each set, how many files in the folder match it. A file that is identical in both
// sets counts for both, so only the files that differ decide the answer. Neither count being
// complete means kMixed.
Holds WhatFolderHolds(const std::string& folder, const DataFileSet& old, const DataFileSet& fresh) {
  size_t olds = 0, news = 0;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    const std::string bytes = ReadFileBytes(folder + "/" + kDataFileNames[i]);
    olds += bytes == old.files[i];
    news += bytes == fresh.files[i];
  }
  if (olds == kDataFileCount) return Holds::kOld;
  if (news == kDataFileCount) return Holds::kNew;
  return Holds::kMixed;
}

// The step at which the hook ends the process; -1 matches no step. It is a global because the hook
// is a plain function that receives only the step number.
int gKillAtStep = -1;
void KillAtStep(int step) {
  // SIGKILL cannot be caught, so no destructor or cleanup code runs and the folder stays exactly
  // as the step left it.
  if (step == gKillAtStep) raise(SIGKILL);
}

// Installs `files` into `folder` in a child process that is killed just
// before step `step`; true when it died so.
bool InstallKilledAt(int step, const DataFileSet& files, const std::string& folder) {
  // Set before the fork, so the child starts with its own copy of the value.
  gKillAtStep = step;
  const pid_t child = fork();
  if (child == 0) {
    writer::OutputFolder output;
    std::string error;
    output.set_step_hook(KillAtStep);
    if (output.Open(folder, nullptr, &error)) output.Install(files, &error);
    // Reached only if the hook never fired. The child must not return into the test runner, and
    // _exit also skips the exit handlers and buffered output it inherited from the parent. The
    // parent then sees a normal exit and returns false.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KilledInstall : public ::testing::TestWithParam<int> {};

// Kills a build over an old dictionary at one step, checks what is left, lets FinishInstall repair
// it, then installs once more. A kill at step 0 comes before the marker, so the old dictionary
// stays; from step 1 on, FinishInstall must complete the new one from what the dead build left.
TEST_P(KilledInstall, LeavesAWholeOrMarkedFolderThatTheNextBuildFinishes) {
  const int step = GetParam();
  TempDir parent;
  const std::string dict = parent.File("dict");
  const DataFileSet old = Files("old"), fresh = Files("fresh");
  std::string error;
  ASSERT_TRUE(writer::InstallDataFiles(old, dict, &error)) << error;
  WriteFileBytes(dict + "/libvokadic.so", "library");

  ASSERT_TRUE(InstallKilledAt(step, fresh, dict));
  const bool marked = fs::exists(dict + "/" + writer::kInstallMarkerName);
  const Holds left = WhatFolderHolds(dict, old, fresh);
  // Between the first move and the marker's removal the folder is marked.
  EXPECT_EQ(marked, step >= 1 && step <= static_cast<int>(kDataFileCount) + 1);
  // Unmarked, it is one dictionary whole: the old before the marker, the
  // new after its removal.
  if (!marked) {
    EXPECT_EQ(left, step == 0 ? Holds::kOld : Holds::kNew);
  }

  std::vector<std::string> notes;
  ASSERT_TRUE(writer::FinishInstall(dict, {}, &notes, &error)) << error;
  EXPECT_EQ(WhatFolderHolds(dict, old, fresh), step == 0 ? Holds::kOld : Holds::kNew);
  std::set<std::string> expected(std::begin(kDataFileNames), std::end(kDataFileNames));
  expected.insert("libvokadic.so");
  // No marker and no staging folder of the dead build are left.
  EXPECT_EQ(Entries(dict), expected);
  // Cleaning up is reported even for step 0, where the data files themselves did not change.
  EXPECT_FALSE(notes.empty());

  ASSERT_TRUE(writer::InstallDataFiles(fresh, dict, &error)) << error;
  EXPECT_EQ(WhatFolderHolds(dict, old, fresh), Holds::kNew);
  EXPECT_EQ(Entries(dict), expected);
}

// Range leaves out its end, so the steps run from 0 to kInstallSteps - 1. A step added to the
// installer is covered once that constant grows, but the marked range tested above must be
// adjusted with it.
INSTANTIATE_TEST_SUITE_P(EveryStep, KilledInstall, ::testing::Range(0, writer::kInstallSteps));

// Here the target did not exist before the killed build, so there is no old dictionary to fall
// back on. A plain InstallDataFiles, without a separate FinishInstall, must clear the marker and
// staging folder: the entry count equals the number of data files.
TEST(KilledInstall, IntoANewFolderLeavesNothingHalfMade) {
  TempDir parent;
  const std::string dict = parent.File("dict");
  const DataFileSet fresh = Files("fresh");
  ASSERT_TRUE(InstallKilledAt(3, fresh, dict));
  EXPECT_TRUE(fs::exists(dict + "/" + writer::kInstallMarkerName));
  std::string error;
  ASSERT_TRUE(writer::InstallDataFiles(fresh, dict, &error)) << error;
  EXPECT_EQ(Entries(dict).size(), kDataFileCount);
}

// With the marker present but the staged files gone, the missing moves cannot be completed.
// FinishInstall still returns true, but it says so in a single note and leaves the marker, so the
// folder is not mistaken for a whole dictionary.
TEST(KilledInstall, MarkerWithoutItsStagingFolderKeepsTheFolderMarked) {
  TempDir parent;
  const std::string dict = parent.File("dict");
  std::string error;
  ASSERT_TRUE(InstallKilledAt(5, Files("fresh"), dict));
  // The staging folder lies inside the target and is the directory found there; the data files and
  // the marker are kept.
  for (const auto& entry : fs::directory_iterator(dict)) {
    if (entry.is_directory()) fs::remove_all(entry.path());
  }
  std::vector<std::string> notes;
  ASSERT_TRUE(writer::FinishInstall(dict, {}, &notes, &error)) << error;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("cannot be finished"), std::string::npos) << notes[0];
  EXPECT_TRUE(fs::exists(dict + "/" + writer::kInstallMarkerName));
  // A whole new install clears it.
  ASSERT_TRUE(writer::InstallDataFiles(Files("new"), dict, &error)) << error;
  EXPECT_EQ(Entries(dict).size(), kDataFileCount);
}

// Tries an empty file, one with only a comment, and one with section headings but no entries. Each
// must be refused with an error that names the option to allow it.
TEST(Build, SourcesWithoutEntriesAreRefusedUnlessAllowed) {
  TempDir parent;
  const std::string dict = parent.File("dict");
  const DataFileSet old = Files("old");
  std::string error;
  ASSERT_TRUE(writer::InstallDataFiles(old, dict, &error)) << error;
  for (const char* text : {"", "# nothing but a comment\n\n", "[words]\n[phrases]\n"}) {
    WriteFileBytes(parent.File("empty.src"), text);
    writer::BuildSummary summary;
    EXPECT_FALSE(writer::BuildDictionary({parent.File("empty.src")}, dict, &summary, &error))
        << text;
    EXPECT_NE(error.find("no entries"), std::string::npos) << error;
    EXPECT_NE(error.find("--allow-empty"), std::string::npos) << error;
    // The same set is passed as old and fresh, so the answer is kOld when every file still matches
    // and kMixed otherwise.
    EXPECT_EQ(WhatFolderHolds(dict, old, old), Holds::kOld);
  }
  // Nor does a refused build leave a folder it had to make.
  writer::BuildSummary summary;
  EXPECT_FALSE(writer::BuildDictionary({parent.File("empty.src")}, parent.File("new"), &summary,
                                       &error));
  EXPECT_FALSE(fs::exists(parent.File("new")));

  writer::BuildOptions allow;
  // With the option set, the same empty source builds and really replaces the old files.
  allow.allowEmpty = true;
  ASSERT_TRUE(
      writer::BuildDictionary({parent.File("empty.src")}, dict, allow, &summary, &error))
      << error;
  EXPECT_EQ(summary.words, 0u);
  EXPECT_NE(WhatFolderHolds(dict, old, old), Holds::kOld);
}

#ifdef VOKADIC_BUILD_TOOL
// The exit status within what std::system returns.
int ExitCode(int status) {
#if defined(_WIN32)
  // On Windows std::system hands back the command's own exit status.
  return status;
#else
  // On POSIX it returns a wait status with the exit code in bits 8 to 15: 0x0200 gives 2.
  return (status >> 8) & 0xFF;
#endif
}

// The tool as a build runs it; its exit status.
int RunTool(const std::string& arguments, const std::string& errorFile) {
  // Paths are quoted because they may contain spaces. Standard error goes to errorFile and
  // standard output to errorFile.out, so a test can check them separately.
  std::string command = std::string("\"") + VOKADIC_BUILD_TOOL + "\" " + arguments +
                        " > \"" + errorFile + ".out\" 2> \"" + errorFile + "\"";
#if defined(_WIN32)
  // cmd /c drops the first and last quote of a line that starts with one.
  command = "\"" + command + "\"";
#endif
  return ExitCode(std::system(command.c_str()));
}

// Runs the built tool three ways: success gives 0, a source with a bad entry 1, and a wrong
// command line or a missing source file 2. Only the first run may change the dictionary.
TEST(Tool, ExitStatusMessagesAndUntouchedOutput) {
  if (!CanReadSources()) GTEST_SKIP() << "no UTF-8 to GB2312 converter";
  TempDir parent;
  const std::string dict = parent.File("dict");
  const std::string log = parent.File("log");
  WriteFileBytes(parent.File("good.src"), "[words]\ntake\tv. 拿\n[chinese]\n拿\tv. take\n");
  WriteFileBytes(parent.File("bad.src"), "[chinese]\nx\ttext\n");

  ASSERT_EQ(RunTool("\"" + parent.File("good.src") + "\" -o \"" + dict + "\"", log), 0)
      << ReadFileBytes(log);
  EXPECT_NE(ReadFileBytes(log + ".out").find("1 headwords, 0 phrases, 1 Chinese words"),
            std::string::npos)
      << ReadFileBytes(log + ".out");
  // Kept to show that the failed build below leaves the word table as it was.
  const std::string table = ReadFileBytes(dict + "/" + kWordTableFile);
  ASSERT_FALSE(table.empty());

  EXPECT_EQ(RunTool("\"" + parent.File("bad.src") + "\" -o \"" + dict + "\"", log), 1);
  EXPECT_NE(ReadFileBytes(log).find("bad.src:2: Chinese word 'x'"), std::string::npos)
      << ReadFileBytes(log);
  EXPECT_TRUE(ReadFileBytes(log + ".out").empty());
  EXPECT_EQ(ReadFileBytes(dict + "/" + kWordTableFile), table);

  // A wrong command line is a usage error (2), as in every vokadic tool.
  EXPECT_EQ(RunTool("\"" + parent.File("good.src") + "\"", log), 2);  // no -o
  EXPECT_NE(ReadFileBytes(log).find("--output is required"), std::string::npos)
      << ReadFileBytes(log);
  EXPECT_EQ(RunTool("\"" + parent.File("none.src") + "\" -o \"" + dict + "\"", log), 2);
  EXPECT_EQ(Entries(parent.path()),
            (std::set<std::string>{"bad.src", "dict", "good.src", "log", "log.out"}));
}
#endif

}  // namespace
}  // namespace vokadic::test
