// An engine opened while a build installs into its folder holds one
// dictionary whole, the old or the new, or refuses the folder: never some
// files of each. The install is frozen at each of its steps while the
// engine is held at each of its file opens, the race made as wide as it
// can be.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "platform/platform.h"
#include "store/format.h"
#include "engine/engine_words.h"
#include "engine/frozen_build.h"
#include "support/fixture.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"

namespace vokadic {
namespace {

namespace fs = std::filesystem;

using test::Edition;
using test::FrozenBuild;

constexpr int kOldWords = 40;
constexpr int kNewWords = 20;

std::string Translate(Engine& engine, const std::string& word) {
  return test::Ask(engine, word, VOKADIC_MODE_TRANSLATE).text;
}

std::string Next(Engine& engine, const std::string& word) {
  return test::Ask(engine, word, VOKADIC_MODE_NEXT).text;
}

// Which edition every answer comes from, or "mixed": texts (records) and
// the word table (the list's order) must agree.
std::string EditionAnswered(Engine& engine) {
  const bool oldText = Translate(engine, "wordab").find("old text") != std::string::npos &&
                       Translate(engine, "wordbl").find("old text") != std::string::npos;
  const bool newText = Translate(engine, "wordab").find("new text") != std::string::npos &&
                       Translate(engine, "wordat").find("new text") != std::string::npos &&
                       Translate(engine, "wordbl").find("new text") == std::string::npos;
  // wordat is the last of the new edition's twenty words.
  const std::string after = Next(engine, "wordat");
  if (oldText && after == "wordau") return "old";
  if (newText && after.empty()) return "new";
  return "mixed";
}

TEST(WholeDictionary, OpensDuringAnInstallHoldOneEditionWhole) {
  writer::DataFileSet newFiles;
  std::string error;
  ASSERT_TRUE(writer::EncodeDictionary(Edition("new", kNewWords), &newFiles, &error)) << error;
  Engine engine;
  bool opened = false;
  test::RaceEveryOpen(
      Edition("old", kOldWords), newFiles, [&](const std::string& folder) { opened = engine.Open(folder.c_str()); },
      [&](bool untouched) {
        ASSERT_TRUE(opened) << engine.refusal();
        const std::string edition = EditionAnswered(engine);
        EXPECT_NE(edition, "mixed");
        EXPECT_EQ(edition, untouched ? "old" : "new");
        engine.Close();
      });
}

// The marker of a build that died mid-install: the folder is a mix, and
// after waiting for the build to end the engine refuses it, saying why,
// and answers nothing.
TEST(WholeDictionary, ACutShortInstallIsRefusedWithItsCause) {
  test::TempDir dir, staging;
  test::WriteFixture(Edition("old", kOldWords), dir.path());
  test::WriteFixture(Edition("new", kNewWords), staging.path());
  for (size_t i = 0; i < kDataFileCount / 2; ++i)
    fs::rename(fs::path(staging.path()) / kDataFileNames[i], fs::path(dir.path()) / kDataFileNames[i]);
  test::WriteFileBytes(dir.File(kInstallMarkerFile), ".staging-1-0\n");
  Engine engine;
  EXPECT_FALSE(engine.Open(dir.path().c_str()));
  EXPECT_NE(std::string(engine.refusal()).find("install"), std::string::npos) << engine.refusal();
  EXPECT_EQ(Translate(engine, "wordab"), "");
  // Once the folder is whole again it opens.
  fs::remove(dir.File(kInstallMarkerFile));
  for (size_t i = kDataFileCount / 2; i < kDataFileCount; ++i)
    fs::rename(fs::path(staging.path()) / kDataFileNames[i], fs::path(dir.path()) / kDataFileNames[i]);
  ASSERT_TRUE(engine.Open(dir.path().c_str())) << engine.refusal();
  EXPECT_EQ(std::string(engine.refusal()), "");
  EXPECT_EQ(EditionAnswered(engine), "new");
}

}  // namespace
}  // namespace vokadic
