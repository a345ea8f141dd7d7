// A build replaces a dictionary whole or not at all: the old files stay
// until all twelve new ones are written, and nothing is left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "support/fixture.h"
#include "writer/build_dictionary.h"
#include "writer/gb2312.h"
#include "writer/install.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;
using writer::DataFileSet;

DataFileSet Files(const char* text) {
  writer::Dictionary d;
  d.words = {{"take", text, {}}};
  DataFileSet files;
  std::string error;
  EXPECT_TRUE(writer::EncodeDictionary(d, &files, &error)) << error;
  return files;
}

std::set<std::string> Entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::set<std::string> DataFilesAnd(std::initializer_list<const char*> more) {
  std::set<std::string> names(std::begin(kDataFileNames), std::end(kDataFileNames));
  names.insert(more.begin(), more.end());
  return names;
}

void ExpectHolds(const std::string& folder, const DataFileSet& files) {
  for (size_t i = 0; i < kDataFileCount; ++i) {
    EXPECT_EQ(ReadFileBytes(folder + "/" + kDataFileNames[i]), files.files[i])
        << kDataFileNames[i];
  }
}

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
    if (std::string(kDataFileNames[i]) == kWordTextFile) continue;
    EXPECT_EQ(ReadFileBytes(dict + "/" + kDataFileNames[i]), old.files[i]) << kDataFileNames[i];
  }
  EXPECT_EQ(Entries(parent.path()), std::set<std::string>{"dict"});

  WriteFileBytes(parent.File("plain"), "not a folder");
  EXPECT_FALSE(writer::InstallDataFiles(old, parent.File("plain"), &error));
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
  EXPECT_EQ(ReadFileBytes(parent.File("plain")), "not a folder");
}

bool CanReadSources() { return writer::Gb2312Encoder().available(); }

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

#ifdef VOKADIC_BUILD_TOOL
// The exit status within what std::system returns.
int ExitCode(int status) {
#if defined(_WIN32)
  return status;
#else
  return (status >> 8) & 0xFF;
#endif
}

// The tool as a build runs it; its exit status.
int RunTool(const std::string& arguments, const std::string& errorFile) {
  std::string command = std::string("\"") + VOKADIC_BUILD_TOOL + "\" " + arguments +
                        " > \"" + errorFile + ".out\" 2> \"" + errorFile + "\"";
#if defined(_WIN32)
  // cmd /c drops the first and last quote of a line that starts with one.
  command = "\"" + command + "\"";
#endif
  return ExitCode(std::system(command.c_str()));
}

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
  const std::string table = ReadFileBytes(dict + "/" + kWordTableFile);
  ASSERT_FALSE(table.empty());

  EXPECT_EQ(RunTool("\"" + parent.File("bad.src") + "\" -o \"" + dict + "\"", log), 1);
  EXPECT_NE(ReadFileBytes(log).find("bad.src:2: Chinese word 'x'"), std::string::npos)
      << ReadFileBytes(log);
  EXPECT_TRUE(ReadFileBytes(log + ".out").empty());
  EXPECT_EQ(ReadFileBytes(dict + "/" + kWordTableFile), table);

  EXPECT_EQ(RunTool("\"" + parent.File("good.src") + "\"", log), 1);  // no -o
  EXPECT_NE(ReadFileBytes(log).find("--output is required"), std::string::npos)
      << ReadFileBytes(log);
  EXPECT_EQ(RunTool("\"" + parent.File("none.src") + "\" -o \"" + dict + "\"", log), 1);
  EXPECT_EQ(Entries(parent.path()),
            (std::set<std::string>{"bad.src", "dict", "good.src", "log", "log.out"}));
}
#endif

}  // namespace
}  // namespace vokadic::test
