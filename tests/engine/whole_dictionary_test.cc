// An engine opened while a build installs into its folder holds one
// dictionary whole, the old or the new, or refuses the folder: never some
// files of each. The install is frozen at each of its steps while the
// engine is held at each of its file opens, the race made as wide as it
// can be.
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "platform/platform.h"
#include "store/format.h"
#include "engine/engine_words.h"
#include "support/fixture.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"
#include "writer/install.h"

namespace vokadic {
namespace {

namespace fs = std::filesystem;

using test::Edition;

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

// A build frozen at one step of its install, on a thread of its own.
class FrozenBuild {
 public:
  void Start(const std::string& folder, const writer::DataFileSet* files, int freezeAt) {
    gBuild = this;
    freezeAt_ = freezeAt;
    thread_ = std::thread([this, folder, files] {
      writer::OutputFolder output;
      std::string error;
      ok_ = output.Open(folder, nullptr, &error);
      output.set_step_hook(&FrozenBuild::OnStep);
      ok_ = ok_ && output.Install(*files, &error);
      error_ = error;
      std::lock_guard<std::mutex> hold(lock_);
      ended_ = true;
      changed_.notify_all();
    });
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return frozen_ || ended_; });
  }
  void Finish() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      thawed_ = true;
      changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }
  bool started() const { return thread_.joinable(); }
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  static void OnStep(int step) {
    FrozenBuild& build = *gBuild;
    if (step != build.freezeAt_) return;
    std::unique_lock<std::mutex> hold(build.lock_);
    build.frozen_ = true;
    build.changed_.notify_all();
    build.changed_.wait(hold, [&] { return build.thawed_; });
  }

  static inline FrozenBuild* gBuild = nullptr;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  int freezeAt_ = 0;
  bool frozen_ = false, thawed_ = false, ended_ = false, ok_ = false;
  std::string error_;
};

// When the frozen build is let go: at the engine's next open (so that it
// installs whole between two opens of one attempt), or at the first open
// of the engine's next attempt.
enum class Release { kNextOpen, kNextAttempt };

// The engine's opens: at the chosen one the build starts and freezes, and
// it is let go as `release` says (or once the engine's Open is over).
struct OpenRace {
  int openAt = 0;
  int opens = 0;
  Release release = Release::kNextOpen;
  int freezeAt = 0;
  std::string folder;
  const writer::DataFileSet* files = nullptr;
  FrozenBuild build;
};
OpenRace* gRace = nullptr;

void OnHold(const char*) {
  OpenRace& race = *gRace;
  ++race.opens;
  if (race.opens == race.openAt) {
    race.build.Start(race.folder, race.files, race.freezeAt);
    return;
  }
  const bool nextAttempt = race.opens > static_cast<int>(kDataFileCount);
  if (race.build.started() && (race.release == Release::kNextOpen || nextAttempt)) {
    race.build.Finish();
  }
}

// Steps of the install (writer/install.h): 0 puts the marker in place,
// 1..12 move the files, 13 removes the marker.
constexpr int kFreezeSteps[] = {0, 1, 2, 6, 11, 12, 13};

TEST(WholeDictionary, OpensDuringAnInstallHoldOneEditionWhole) {
  writer::DataFileSet newFiles;
  std::string error;
  ASSERT_TRUE(writer::EncodeDictionary(Edition("new", kNewWords), &newFiles, &error)) << error;
  for (int openAt = 1; openAt <= static_cast<int>(kDataFileCount); ++openAt) {
    for (int freezeAt : kFreezeSteps) {
     for (Release release : {Release::kNextOpen, Release::kNextAttempt}) {
      SCOPED_TRACE("open " + std::to_string(openAt) + ", build frozen at step " +
                   std::to_string(freezeAt) +
                   (release == Release::kNextOpen ? ", let go at the next open"
                                                  : ", let go at the next attempt"));
      test::TempDir dir;
      test::WriteFixture(Edition("old", kOldWords), dir.path());
      OpenRace race;
      race.openAt = openAt;
      race.freezeAt = freezeAt;
      race.release = release;
      race.folder = dir.path();
      race.files = &newFiles;
      gRace = &race;
      platform::SetHoldHook(&OnHold);
      Engine engine;
      const bool opened = engine.Open(dir.path().c_str());
      platform::SetHoldHook(nullptr);
      race.build.Finish();
      ASSERT_TRUE(race.build.ok()) << race.build.error();
      ASSERT_TRUE(opened) << engine.refusal();
      const std::string edition = EditionAnswered(engine);
      EXPECT_NE(edition, "mixed");
      // Held before its marker until the engine's first attempt was over,
      // the build had changed nothing yet: that attempt held the old files
      // whole. Otherwise the first attempt saw the marker or a file moved
      // away and tried again once the build was done.
      const bool untouched = freezeAt == 0 && (release == Release::kNextAttempt ||
                                               openAt == static_cast<int>(kDataFileCount));
      EXPECT_EQ(edition, untouched ? "old" : "new");
     }
    }
  }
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
