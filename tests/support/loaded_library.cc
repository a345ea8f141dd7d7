#include "support/loaded_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace vokadic::test {

LoadedLibrary::LoadedLibrary(const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path copy = fs::path(dir) / "libvokadic.so";
  std::error_code error;
  fs::copy_file(VOKADIC_LIBRARY_PATH, copy, fs::copy_options::overwrite_existing, error);
  if (error) {
    ADD_FAILURE() << "cannot copy the library: " << error.message();
    return;
  }
  // A private copy at its own path is a separate instance with its own
  // state, attached to the dictionary beside it.
  handle_ = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    ADD_FAILURE() << "dlopen: " << dlerror();
    return;
  }
  search_ = reinterpret_cast<SearchFunction>(dlsym(handle_, "SearchWords"));
  if (search_ == nullptr) ADD_FAILURE() << "SearchWords is not exported";
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

}  // namespace vokadic::test
