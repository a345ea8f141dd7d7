// Putting a compiled dictionary into its folder so that a reader finds the
// old dictionary whole, the new one whole, or a marker saying that an
// install was cut short, never an unmarked mix.
#ifndef VOKADIC_WRITER_INSTALL_H_
#define VOKADIC_WRITER_INSTALL_H_

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "store/format.h"
#include "writer/dictionary_writer.h"
#include "writer/durable_file.h"

namespace vokadic::writer {

// The file in a dictionary folder that says an install is under way or was
// cut short: written before the first data file is moved into place and
// removed after the last. A folder holding it must not be read.
// The engine's openers look for it by this name (store/format.h).
inline constexpr const char* kInstallMarkerName = kInstallMarkerFile;
// What removes the marker: the next build into the folder, or this.
inline constexpr char kFinishInstallCommand[] = "vokadic-build --finish -o";

// A file built beside the twelve from the same sources (the search index):
// written into the staging folder by `write` and moved in with the data
// files, so a folder never pairs it with other data files.
struct CompanionFile {
  const char* name;
  std::function<bool(const std::string& path, std::string* error)> write;
};
// Every companion a build may write. An install without one removes the
// one the folder holds, which would describe the dictionary replaced.
inline constexpr const char* kCompanionFileNames[] = {"search.sqlite"};

// Called with each step of an install just before it is taken (tests end
// the process there): 0 is putting the marker in place, 1..12 move the
// twelve files, 13 removes the marker, 14 removes the staging folder.
using InstallStepHook = void (*)(int step);
inline constexpr int kInstallSteps = kDataFileCount + 3;

// A dictionary folder about to receive a dictionary, locked against other
// builds for as long as this object lives.
class OutputFolder {
 public:
  OutputFolder() = default;
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Refuses a `directory` that is not a folder or that has a folder where a
  // data file goes (changing nothing). Otherwise creates it when missing,
  // locks it (calling `onWait` once if another build holds it, then
  // waiting), finishes an install that a dead build cut short, and removes
  // the staging folders of dead builds. What it did is in notes().
  bool Open(const std::string& directory, void (*onWait)(const std::string& path),
            std::string* error);

  // Writes the twelve files into a staging folder inside the folder and
  // flushes them to disk; then puts the marker in place, moves the files
  // over their old versions one by one, flushes the folder, and removes the
  // marker. A failure while staging changes nothing; a failure while
  // moving leaves the marker, and the message says how to finish.
  // With a `companion` (may be null), it is staged and moved in too.
  bool Install(const DataFileSet& files, const CompanionFile* companion, std::string* error);
  bool Install(const DataFileSet& files, std::string* error) {
    return Install(files, nullptr, error);
  }

  const std::vector<std::string>& notes() const { return notes_; }
  void set_step_hook(InstallStepHook hook) { hook_ = hook; }

 private:
  bool FinishInterruptedInstall(std::string* error);
  void RemoveDeadStaging();
  void Step(int step) const {
    if (hook_ != nullptr) hook_(step);
  }

  std::filesystem::path target_;
  FolderLock lock_;
  bool created_ = false;
  bool installed_ = false;
  InstallStepHook hook_ = nullptr;
  std::vector<std::string> notes_;
};

// For a handler of the signals that end a build: removes the staging
// folder of an install under way while none of its files has moved (after
// that it is left, for the next build to finish the install with).
// Async-signal-safe.
void RemoveStagingOnSignal();

// Installs a dictionary built earlier: the twelve data files of the
// folder `from` read (each must be a regular file) and installed into
// `directory` as a build installs its own (Open, then Install: staged,
// flushed, moved under the marker); then each text file beside them
// (*.txt: notices, the phrase order, a supplement's marker) written
// durably and renamed over its old version. `notes` receives what Open
// did; `onWait` as for Open.
bool InstallBuiltFolder(const std::string& from, const std::string& directory,
                        void (*onWait)(const std::string& path), std::vector<std::string>* notes,
                        std::string* error);

// Open, then Install, without waiting notices.
bool InstallDataFiles(const DataFileSet& files, const std::string& directory,
                      std::string* error);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_INSTALL_H_
