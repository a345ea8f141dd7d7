// Small helpers for writing the pieces of an answer into an output buffer.
// The callers have checked that each piece fits; these only copy.
#ifndef VOKADIC_LOOKUP_ANSWER_TEXT_H_
#define VOKADIC_LOOKUP_ANSWER_TEXT_H_

#include <cstdint>
#include <cstring>

namespace vokadic {

// Copies `length` bytes of `text` to `output + at`; returns the offset
// just past them.
inline int32_t PutBytes(char* output, int32_t at, const char* text,
                        int32_t length) {
  if (length > 0) std::memcpy(output + at, text, static_cast<size_t>(length));
  return at + length;
}

// Length of `text`, looking at no more than `capacity` bytes.
inline int32_t BoundedLength(const char* text, int32_t capacity) {
  return static_cast<int32_t>(strnlen(text, static_cast<size_t>(capacity)));
}

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_ANSWER_TEXT_H_
