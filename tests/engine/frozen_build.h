// A build into a folder frozen at one step of its install, for the tests
// that open a dictionary while it is installed into (engine attach, the
// tools' reader): started from a hold hook, let go from a later one.
#ifndef VOKADIC_TESTS_ENGINE_FROZEN_BUILD_H_
#define VOKADIC_TESTS_ENGINE_FROZEN_BUILD_H_

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "store/format.h"
#include "support/fixture.h"
#include "writer/dictionary_writer.h"
#include "writer/install.h"

namespace vokadic::test {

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

// Steps of the install (writer/install.h): 0 puts the marker in place,
// 1..12 move the files, 13 removes the marker.
inline constexpr int kFreezeSteps[] = {0, 1, 2, 6, 11, 12, 13};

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
inline OpenRace* gRace = nullptr;

// The hold hook (platform::SetHoldHook) that runs `gRace`.
inline void OnHold(const char*) {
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

// For every open of the twelve, every step the build freezes at and both
// release points: a folder holding `oldEdition`, and `open(folder)` run
// with a build of `newFiles` raced against it; then, the build let go and
// done, `check(untouched)`. Untouched: the build was held before its
// marker until the opener's first attempt was over, so it had changed
// nothing yet and that attempt held the old files whole; otherwise the
// first attempt saw the marker or a file moved away and tried again once
// the build was done.
template <class Open, class Check>
void RaceEveryOpen(const writer::Dictionary& oldEdition, const writer::DataFileSet& newFiles, Open open,
                   Check check) {
  for (int openAt = 1; openAt <= static_cast<int>(kDataFileCount); ++openAt) {
    for (int freezeAt : kFreezeSteps) {
      for (Release release : {Release::kNextOpen, Release::kNextAttempt}) {
        SCOPED_TRACE("open " + std::to_string(openAt) + ", build frozen at step " +
                     std::to_string(freezeAt) +
                     (release == Release::kNextOpen ? ", let go at the next open"
                                                    : ", let go at the next attempt"));
        TempDir dir;
        WriteFixture(oldEdition, dir.path());
        OpenRace race;
        race.openAt = openAt;
        race.freezeAt = freezeAt;
        race.release = release;
        race.folder = dir.path();
        race.files = &newFiles;
        gRace = &race;
        platform::SetHoldHook(&OnHold);
        open(dir.path());
        platform::SetHoldHook(nullptr);
        race.build.Finish();
        gRace = nullptr;
        ASSERT_TRUE(race.build.ok()) << race.build.error();
        check(freezeAt == 0 && (release == Release::kNextAttempt ||
                                openAt == static_cast<int>(kDataFileCount)));
      }
    }
  }
}

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_ENGINE_FROZEN_BUILD_H_
