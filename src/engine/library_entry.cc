#include <cstring>

#include "engine/engine_state.h"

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

void EngineAttach(platform::ModuleHandle module) {
  char* directory = gEngine.dataDirectory;
  const size_t length =
      platform::ModuleFileName(module, directory, kDataDirectoryCapacity);
  // Cut behind the last separator; the first byte is never examined.
  for (size_t i = length; i-- > 1;) {
    if (directory[i] == platform::kPathSeparator) {
      directory[i + 1] = '\0';
      break;
    }
  }
  LoadResidentTables();
  gEngine.wordList = platform::CreateList(module);
}

void EngineDetach() {
  FreeResidentTables();
  platform::DestroyList(gEngine.wordList);
  gEngine.wordList = nullptr;
}

}  // namespace vokadic
