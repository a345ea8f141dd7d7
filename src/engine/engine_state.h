// The engine's one process-wide record, owned from attach to detach.
#ifndef VOKADIC_ENGINE_ENGINE_STATE_H_
#define VOKADIC_ENGINE_ENGINE_STATE_H_

#include <cstdint>

#include "platform/platform.h"
#include "store/format.h"

namespace vokadic {

// A data file's path is the data directory followed by its 12-byte name.
inline constexpr size_t kDataDirectoryCapacity = platform::kModulePathCapacity;
inline constexpr size_t kDataPathCapacity =
    kDataDirectoryCapacity + kDataFileNameLength;

struct EngineState {
  // The library's own folder, ending with its separator.
  char dataDirectory[kDataDirectoryCapacity];
  GroupTable wordGroups;
  GroupTable phraseGroups;
  GroupTable chineseGroups;
  // Descrambled table bodies (file bytes from offset 400 on), or nullptr.
  // The lengths are kept so that no search probes outside a body, whatever
  // a GroupTable says.
  uint8_t* wordTableBody;
  int32_t wordTableLength;
  uint8_t* chineseTableBody;
  int32_t chineseTableLength;
  platform::ListHandle wordList;
  platform::ModuleHandle moduleHandle;
  uint32_t previousBrowseFlags;
  // Fixed settings: both on from load, never changed.
  int32_t scrambleSwitch;
  uint8_t phraseDetectionSwitch;
};

extern EngineState gEngine;

// Loader entry: stores the module handle, attaches on process attach and
// detaches on process detach. Always returns 1.
int32_t LibraryEntry(platform::ModuleHandle module, uint32_t reason,
                     void* reserved);
// Takes the data directory from the module's path, holds the data files
// (platform.h), loads the resident tables and creates the empty word list.
void EngineAttach(platform::ModuleHandle module);
// Cuts a module path behind its last separator, so that it names the
// library's folder; the first byte is never examined, and a path without a
// separator after it stays whole.
void CutToDirectory(char* path);
// Frees the resident tables, destroys the word list and lets the data
// files go.
void EngineDetach();
// 1 when the three GroupTables and both bodies are in place (or a body was
// already present), 0 when a step failed; stops at the first failure.
int32_t LoadResidentTables();
void FreeResidentTables();

// Puts the state back as the loader maps it: everything zero, both
// switches on, no data file held. For tests that attach more than once in one process.
void ResetEngineState();

}  // namespace vokadic

#endif  // VOKADIC_ENGINE_ENGINE_STATE_H_
