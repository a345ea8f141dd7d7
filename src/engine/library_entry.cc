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
  // Every data file is held before the tables are read, so tables and
  // records come from the same dictionary even if it is replaced later.
  HoldDataFiles();
  LoadResidentTables();
  gEngine.wordList = platform::CreateList(module);
}

void EngineDetach() {
  FreeResidentTables();
  platform::DestroyList(gEngine.wordList);
  gEngine.wordList = nullptr;
  platform::ReleaseFiles();
}

}  // namespace vokadic
