// Shared pieces of the lookup tests: buffers with guard bytes behind them,
// and a fixture that writes a small dictionary and attaches to it.
#ifndef VOKADIC_TESTS_LOOKUP_LOOKUP_FIXTURE_H_
#define VOKADIC_TESTS_LOOKUP_LOOKUP_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "writer/dictionary_writer.h"

namespace vokadic::test {

// GB2312 texts used across the tests.
inline const std::string kWordLabelText = "\xB5\xA5\xB4\xCA: ";     // 单词:
inline const std::string kPhraseLabelText = "\xB4\xCA\xD7\xE9: ";   // 词组:
inline const std::string kRelatedLabelText =
    "\r\n\r\n\xCF\xE0\xB9\xD8\xB4\xCA\xD7\xE9: \r\n";  // 相关词组:

// A caller's buffer of `size` bytes holding `text` and its NUL (or
// nothing), the rest filled with kUnwritten, followed by guard bytes that the code under test
// must never touch; the destructor fails the test if one changed.
class GuardedBuffer {
 public:
  static constexpr char kUnwritten = '\x7E';
  static constexpr char kGuard = '\x5A';
  static constexpr size_t kGuardBytes = 64;

  // Every byte unwritten, as a caller's output arrives.
  explicit GuardedBuffer(int32_t size);
  GuardedBuffer(int32_t size, const std::string& text, bool terminated = true);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  char* data() { return bytes_.data(); }
  int32_t size() const { return size_; }
  // The text up to its NUL; fails the test when the buffer holds no NUL.
  std::string Text() const;
  // True when no byte of the buffer was written.
  bool Untouched() const;
  // True when bytes [from, size) were not written.
  bool UntouchedFrom(int32_t from) const;

 private:
  int32_t size_;
  std::vector<char> bytes_;
  std::vector<char> initial_;
};

writer::WordEntry Word(const std::string& headword, const std::string& text,
                       std::vector<writer::LinkSpec> links = {});

// Writes a dictionary into a fresh folder and attaches the in-process
// engine to it; attaching again replaces the dictionary.
class LookupTest : public ::testing::Test {
 protected:
  void Attach(const writer::Dictionary& dictionary);
  const std::string& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::optional<AttachedEngine> engine_;
};

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_LOOKUP_LOOKUP_FIXTURE_H_
