// The tools' reader (vokadic-check, vokadic-dump) run while a build
// installs into the folder reads one dictionary whole, the old or the new,
// or refuses the folder naming the cause: never some files of each. The
// install is frozen at each of its steps while the reader is held at each
// of its file opens, as the engine's attach is tested.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data_files/data_files.h"
#include "engine/engine_words.h"
#include "engine/frozen_build.h"
#include "platform/platform.h"
#include "store/format.h"
#include "support/fixture.h"
#include "writer/dictionary_writer.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr int kOldWords = 40;
constexpr int kNewWords = 20;

writer::DataFileSet Encoded(const writer::Dictionary& dictionary) {
  writer::DataFileSet files;
  std::string error;
  EXPECT_TRUE(writer::EncodeDictionary(dictionary, &files, &error)) << error;
  return files;
}

// Which edition all twelve files read are, byte for byte, or "mixed".
std::string EditionRead(const data_files::DataFiles& read, const writer::DataFileSet& oldFiles,
                        const writer::DataFileSet& newFiles) {
  bool old = true, fresh = true;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (!read.present[i]) return "mixed";
    old = old && read.bytes[i] == oldFiles.files[i];
    fresh = fresh && read.bytes[i] == newFiles.files[i];
  }
  return old ? "old" : fresh ? "new" : "mixed";
}

TEST(WholeRead, ReadsDuringAnInstallHoldOneEditionWhole) {
  const writer::DataFileSet oldFiles = Encoded(Edition("old", kOldWords));
  const writer::DataFileSet newFiles = Encoded(Edition("new", kNewWords));
  data_files::DataFiles read;
  data_files::Loaded loaded = data_files::Loaded::kNoFolder;
  std::string error;
  RaceEveryOpen(
      Edition("old", kOldWords), newFiles,
      [&](const std::string& folder) { loaded = data_files::LoadDataFiles(folder, &read, &error); },
      [&](bool untouched) {
        ASSERT_EQ(loaded, data_files::Loaded::kRead) << error;
        const std::string edition = EditionRead(read, oldFiles, newFiles);
        EXPECT_NE(edition, "mixed");
        EXPECT_EQ(edition, untouched ? "old" : "new");
      });
}

// The marker of a build that died mid-install: half the files are new.
// After waiting for the install to end the reader refuses the folder,
// naming the cause and the command that finishes the install, and gives
// no file's bytes.
TEST(WholeRead, ACutShortInstallIsRefusedWithItsCause) {
  TempDir dir, staging;
  WriteFixture(Edition("old", kOldWords), dir.path());
  WriteFixture(Edition("new", kNewWords), staging.path());
  for (size_t i = 0; i < kDataFileCount / 2; ++i)
    fs::rename(fs::path(staging.path()) / kDataFileNames[i], fs::path(dir.path()) / kDataFileNames[i]);
  WriteFileBytes(dir.File(kInstallMarkerFile), ".staging-1-0\n");
  data_files::DataFiles read;
  std::string error;
  EXPECT_EQ(data_files::LoadDataFiles(dir.path(), &read, &error), data_files::Loaded::kNotWhole);
  EXPECT_NE(error.find("unfinished install"), std::string::npos) << error;
  EXPECT_NE(error.find(writer::kFinishInstallCommand), std::string::npos) << error;
  for (size_t i = 0; i < kDataFileCount; ++i) EXPECT_TRUE(read.bytes[i].empty()) << kDataFileNames[i];

  fs::remove(dir.File(kInstallMarkerFile));
  for (size_t i = kDataFileCount / 2; i < kDataFileCount; ++i)
    fs::rename(fs::path(staging.path()) / kDataFileNames[i], fs::path(dir.path()) / kDataFileNames[i]);
  ASSERT_EQ(data_files::LoadDataFiles(dir.path(), &read, &error), data_files::Loaded::kRead) << error;
  EXPECT_EQ(EditionRead(read, Encoded(Edition("old", kOldWords)), Encoded(Edition("new", kNewWords))),
            "new");
}

// Files that are not there, or not regular files, are named as such, and
// the rest are read.
TEST(WholeRead, SaysWhyAFileIsNotRead) {
  TempDir dir;
  WriteFixture(Edition("old", kOldWords), dir.path());
  fs::remove(dir.File(kWordTextFile));
  fs::remove(dir.File(kPhraseTextFile));
  fs::create_directory(dir.File(kPhraseTextFile));
  data_files::DataFiles read;
  std::string error;
  ASSERT_EQ(data_files::LoadDataFiles(dir.path(), &read, &error), data_files::Loaded::kRead) << error;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    const std::string name = kDataFileNames[i];
    const char* expected = name == kWordTextFile ? "missing" : name == kPhraseTextFile ? "not a regular file" : "";
    EXPECT_EQ(read.absence[i], expected) << name;
    EXPECT_EQ(read.present[i], *expected == '\0') << name;
  }
  EXPECT_EQ(data_files::LoadDataFiles(dir.File(kWordTableFile), &read, &error), data_files::Loaded::kNoFolder);
  EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

}  // namespace
}  // namespace vokadic::test
