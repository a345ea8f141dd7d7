// Holding one installed dictionary whole: every data file from the same
// build, never some from before an install and some from after it.
//
// An install (src/writer/install.h) puts its marker in place, renames the
// twelve new files over the old ones one by one, and removes the marker.
// The files are held first and checked after: when the marker is absent
// then and each held file is still the one at its path, they are one
// dictionary. A held mix would need a rename after one of its opens; if
// that install is still under way its marker is there, and if it has
// ended every path names a file of the new build, which a held older file
// is not (an open file's inode cannot be reused while it is held). A
// failed check lets the files go and opens again once the install is over.
#include "store/whole_dictionary.h"

#include "platform/platform.h"
#include "store/data_file.h"
#include "store/format.h"

namespace vokadic {
namespace {

// An install moves its files in milliseconds; a marker still there after
// about two seconds is that of an install cut short.
constexpr int kWholeAttempts = 100;
constexpr uint32_t kRetryPauseMilliseconds = 20;

bool InstallUnderWay(const Dictionary& dictionary) {
  char marker[kDataPathCapacity];
  return BuildDataPath(dictionary, kInstallMarkerFile, marker) && platform::PathExists(marker);
}

}  // namespace

WholeOutcome HoldWholeDictionary(Dictionary& dictionary, ReadHeldFiles read, void* context) {
  WholeOutcome outcome = WholeOutcome::kWhole;
  for (int attempt = 0; attempt < kWholeAttempts; ++attempt) {
    if (attempt > 0) platform::PauseMilliseconds(kRetryPauseMilliseconds);
    HoldDataFiles(dictionary);
    // Read before the check: a file missing at the hold and opened by the
    // read is held by then, and checked with the others.
    if (read != nullptr) read(dictionary, context);
    // Without held files (Windows, or no memory for the set) each read
    // opens its file by path, and there is nothing to check.
    if (dictionary.heldFiles == nullptr) return WholeOutcome::kWhole;
    if (InstallUnderWay(dictionary)) {
      outcome = WholeOutcome::kInstallUnderWay;
    } else if (!platform::HeldFilesAreCurrent(dictionary.heldFiles)) {
      outcome = WholeOutcome::kReplacedWhileOpening;
    } else {
      return WholeOutcome::kWhole;
    }
    ReleaseDataFiles(dictionary);
  }
  // Refused: with no data directory every read finds nothing, so that a
  // read can never reach the folder's mix by path.
  dictionary.dataDirectory[0] = '\0';
  return outcome;
}

const char* WholeRefusal(WholeOutcome outcome) {
  switch (outcome) {
    case WholeOutcome::kWhole:
      return "";
    case WholeOutcome::kInstallUnderWay:
      return "an install into the folder is under way or was cut short (its marker "
             ".vokadic-install stays): its files may be a mix of two dictionaries";
    case WholeOutcome::kReplacedWhileOpening:
      return "its data files kept being replaced while they were opened, so they are not "
             "known to be one dictionary";
  }
  return "";
}

}  // namespace vokadic
