// The real shared library, copied into a dictionary folder and loaded from
// there with dlopen, as a host loads it: its own attach finds the data.
#ifndef VOKADIC_TESTS_SUPPORT_LOADED_LIBRARY_H_
#define VOKADIC_TESTS_SUPPORT_LOADED_LIBRARY_H_

#include <string>

#include "support/fixture.h"

namespace vokadic::test {

class LoadedLibrary {
 public:
  // Copies the built libvokadic.so into `dir` and loads it from there.
  explicit LoadedLibrary(const std::string& dir);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  SearchFunction search() const { return search_; }
  Answer Call(const std::string& source, int32_t mode, uint32_t flags,
              int32_t size = 1024, size_t sourceCapacity = 0) const {
    return test::Call(search_, source, mode, flags, size, sourceCapacity);
  }

 private:
  void* handle_ = nullptr;
  SearchFunction search_ = nullptr;
};

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_SUPPORT_LOADED_LIBRARY_H_
