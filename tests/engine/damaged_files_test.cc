// A data file cut short or written over in place under an open engine:
// the process goes on, the engine says its files are damaged, and the
// lookups that reach the lost bytes answer nothing rather than fault.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"
#include "store/format.h"
#include "engine/engine_words.h"
#include "support/fixture.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"

namespace vokadic {
namespace {

namespace fs = std::filesystem;

// Texts long enough that the last words' lie pages past the first: a cut
// to a few bytes leaves their pages wholly past the end.
constexpr int kWords = 300;
constexpr size_t kTextBytes = 120;
constexpr off_t kShortLength = 1000;

writer::Dictionary LongTexts() { return test::Edition("the", kWords, kTextBytes); }

std::string Translate(Engine& engine, const std::string& word) {
  return test::Ask(engine, word, VOKADIC_MODE_TRANSLATE).text;
}

enum class Damage { kTruncateToZero, kTruncateShort, kOverwriteSameSize };

struct Case {
  const char* name;
  const char* file;
  Damage damage;
};

const Case kCases[] = {
    {"text cut to nothing", kWordTextFile, Damage::kTruncateToZero},
    {"text cut short", kWordTextFile, Damage::kTruncateShort},
    {"text written over in place", kWordTextFile, Damage::kOverwriteSameSize},
    {"pointers cut to nothing", kWordPointerFile, Damage::kTruncateToZero},
    {"directory cut short", kWordDirectoryFile, Damage::kTruncateShort},
};

void DoDamage(const std::string& path, Damage damage) {
  switch (damage) {
    case Damage::kTruncateToZero:
      ASSERT_EQ(::truncate(path.c_str(), 0), 0);
      break;
    case Damage::kTruncateShort:
      ASSERT_EQ(::truncate(path.c_str(), kShortLength), 0);
      break;
    case Damage::kOverwriteSameSize: {
      // As cp over it does: the same file, opened for writing and cut,
      // then written again at its old length.
      const auto size = fs::file_size(path);
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << std::string(size, '\0');
      break;
    }
  }
}

TEST(DamagedFiles, AnEngineSurvivesItsFilesAndSaysTheyAreDamaged) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::WriteFixture(LongTexts(), dir.path());
    Engine engine;
    ASSERT_TRUE(engine.Open(dir.path().c_str()));
    const std::string last = "wordkn";  // the 300th word
    ASSERT_NE(Translate(engine, last).find("text of " + last), std::string::npos);
    EXPECT_FALSE(engine.Damaged());
    DoDamage(dir.File(c.file), c.damage);
    EXPECT_TRUE(engine.Damaged());
    // Every word, so that reads reach the lost pages; none may fault.
    int wrong = 0;
    for (int i = 0; i < kWords; ++i) {
      const std::string word = test::NumberedWord(i);
      const std::string answer = Translate(engine, word);
      // A miss answers the word alone; a text must be the word's own.
      if (answer.find("text of ") != std::string::npos &&
          answer.find("text of " + word) == std::string::npos) {
        if (wrong == 0) ADD_FAILURE() << word << ": " << answer;
        ++wrong;
      }
    }
    // What comes back is the word's own text (bytes still there) or none.
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Translate(engine, last).find("text of " + last), std::string::npos);
    EXPECT_TRUE(engine.Damaged());
    // Reopened on the folder as it now is, the engine no longer reports
    // damage it has not met.
    test::WriteFixture(LongTexts(), dir.path());
    ASSERT_TRUE(engine.Open(dir.path().c_str()));
    EXPECT_FALSE(engine.Damaged());
    EXPECT_NE(Translate(engine, last).find("text of " + last), std::string::npos);
  }
}

}  // namespace
}  // namespace vokadic
