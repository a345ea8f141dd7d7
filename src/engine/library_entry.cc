#include <cstring>

#include "engine/engine_state.h"
#include "store/data_file.h"

namespace vokadic {

int32_t LibraryEntry(platform::ModuleHandle module, uint32_t reason, void*) {
  gEngine.moduleHandle = module;
  if (reason == platform::kProcessAttach) {
    EngineAttach(module);
  } else if (reason == platform::kProcessDetach) {
    EngineDetach();
  }
  // The library's load never fails, not even without any data file.
  return 1;
}

void CutToDirectory(char* path) {
  for (size_t i = std::strlen(path); i-- > 1;) {
    if (path[i] == platform::kPathSeparator) {
      path[i + 1] = '\0';
      return;
    }
  }
}

void EngineAttach(platform::ModuleHandle module) {
  platform::ModuleFileName(module, gEngine.dataDirectory, kDataDirectoryCapacity);
  CutToDirectory(gEngine.dataDirectory);
  AttachDictionary(gEngine, module);
}

AttachOutcome AttachDictionary(EngineState& state, platform::ModuleHandle owner) {
  // Every data file is held before the tables are read, so tables and
  // records come from the same dictionary even if it is replaced later.
  const AttachOutcome outcome = HoldWholeDictionary(state);
  if (outcome == AttachOutcome::kWhole) LoadResidentTables(state);
  state.wordList = platform::CreateList(owner);
  return outcome;
}

void DetachDictionary(EngineState& state) {
  FreeResidentTables(state);
  platform::DestroyList(state.wordList);
  state.wordList = nullptr;
  ReleaseDataFiles(state);
}

void EngineDetach() { DetachDictionary(gEngine); }

}  // namespace vokadic
