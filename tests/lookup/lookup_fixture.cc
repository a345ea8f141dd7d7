/*
 * Gives the lookup tests an output buffer that exposes stray writes, and a dictionary on disk with
 * an engine attached. A GuardedBuffer snapshots its bytes once filled, and the Untouched checks
 * compare against that snapshot. Writes past the end surface only in the destructor, so the buffer
 * must outlive the call under test.
 */
#include "lookup_fixture.h"

#include <algorithm>
#include <cstring>

namespace vokadic::test {

GuardedBuffer::GuardedBuffer(int32_t size) : GuardedBuffer(size, {}, false) {}

GuardedBuffer::GuardedBuffer(int32_t size, const std::string& text,
                             bool terminated)
    : size_(size),
      bytes_(static_cast<size_t>(size) + kGuardBytes, kGuard) {
  std::fill(bytes_.begin(), bytes_.begin() + size, kUnwritten);
  const size_t take = std::min(text.size(), static_cast<size_t>(size));
  std::memcpy(bytes_.data(), text.data(), take);
  // Text that fills the buffer is cut to fit and gets no NUL: "take" in 4 bytes makes Text() fail
  // the test.
  if (terminated && take < static_cast<size_t>(size)) bytes_[take] = '\0';
  initial_ = bytes_;
}

GuardedBuffer::~GuardedBuffer() {
  for (size_t i = static_cast<size_t>(size_); i < bytes_.size(); ++i) {
    if (bytes_[i] != kGuard) {
      ADD_FAILURE() << "buffer of " << size_ << " bytes written at offset " << i;
      return;
    }
  }
}

std::string GuardedBuffer::Text() const {
  const char* end = static_cast<const char*>(
      std::memchr(bytes_.data(), '\0', static_cast<size_t>(size_)));
  if (end == nullptr) {
    ADD_FAILURE() << "no NUL within the buffer's " << size_ << " bytes";
    return {};
  }
  return std::string(bytes_.data(), end);
}

bool GuardedBuffer::Untouched() const {
  return std::equal(bytes_.begin(), bytes_.begin() + size_, initial_.begin());
}

bool GuardedBuffer::UntouchedFrom(int32_t from) const {
  return std::equal(bytes_.begin() + from, bytes_.begin() + size_,
                    initial_.begin() + from);
}

writer::WordEntry Word(const std::string& headword, const std::string& text,
                       std::vector<writer::LinkSpec> links) {
  return writer::WordEntry{headword, text, std::move(links)};
}

void LookupTest::Attach(const writer::Dictionary& dictionary) {
  // The old engine is destroyed before its folder is rewritten, so it never sees the new files.
  engine_.reset();
  WriteFixture(dictionary, dir_.path());
  engine_.emplace(dir_.path());
}

}  // namespace vokadic::test
