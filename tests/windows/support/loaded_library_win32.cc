// The real DLL, copied into a dictionary folder and loaded from there with
// LoadLibraryA, as a Windows host loads it: its own attach finds the data.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/loaded_library.h"

namespace vokadic::test {

LoadedLibrary::LoadedLibrary(const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(dir) / "vokadic.dll";
  std::error_code error;
  fs::copy_file(VOKADIC_LIBRARY_PATH, copy, fs::copy_options::overwrite_existing, error);
  if (error) {
    ADD_FAILURE() << "cannot copy the library: " << error.message();
    return;
  }
  // A copy at its own path is a module of its own, with its own state.
  HMODULE module = LoadLibraryA(copy.string().c_str());
  if (module == nullptr) {
    ADD_FAILURE() << "LoadLibraryA failed: error " << GetLastError();
    return;
  }
  handle_ = module;
  search_ = reinterpret_cast<SearchFunction>(
      reinterpret_cast<void*>(GetProcAddress(module, "SearchWords")));
  if (search_ == nullptr) ADD_FAILURE() << "SearchWords is not exported undecorated";
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

}  // namespace vokadic::test
