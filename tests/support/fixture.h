// Small dictionaries for tests: written with the project's writer into a
// temporary folder, then attached in this process or loaded as a library.
#ifndef VOKADIC_TESTS_SUPPORT_FIXTURE_H_
#define VOKADIC_TESTS_SUPPORT_FIXTURE_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vokadic.h"
#include "writer/dictionary_writer.h"

namespace vokadic::test {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string File(const std::string& name) const;

 private:
  std::string path_;
};

// Writes `dictionary` into `dir` and fails the test on a writer error.
void WriteFixture(const writer::Dictionary& dictionary, const std::string& dir);

// Attaches the in-process engine to the dictionary in `dir` the way the
// loader does, as if the library's file stood in that folder; detaches on
// destruction. Only one may exist at a time.
class AttachedEngine {
 public:
  explicit AttachedEngine(const std::string& dir);
  ~AttachedEngine();
  AttachedEngine(const AttachedEngine&) = delete;
  AttachedEngine& operator=(const AttachedEngine&) = delete;
};

// File helpers for damaging fixtures.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The caller code this build expects in the low 15 bits of flags.
uint32_t CallerCode();

// Calls SearchWords on `source` with a destination of `size` bytes followed
// by guard bytes, failing the test if any guard byte changed. `source` is
// copied into a buffer of `sourceCapacity` bytes (at least its length + 1)
// and `rewritten` receives what the call left there.
struct Answer {
  int32_t result;
  std::string text;       // the destination up to its NUL
  std::string rewritten;  // the source buffer afterwards, up to its NUL
  bool untouched;         // no byte of the destination was written
};
// With the library's calling convention: __stdcall on 32-bit Windows.
using SearchFunction = int32_t(VOKADIC_CALL*)(char*, char*, int32_t, int32_t, uint32_t);
// The library's function or anything called as it is (an Engine's Search).
using SearchCall = std::function<int32_t(char*, char*, int32_t, int32_t, uint32_t)>;
Answer Call(const SearchCall& search, const std::string& source, int32_t mode,
            uint32_t flags, int32_t size = 1024, size_t sourceCapacity = 0);

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_SUPPORT_FIXTURE_H_
