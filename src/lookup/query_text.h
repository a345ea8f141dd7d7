// Cleaning a query before it is looked up or browsed: what both the
// translation and the word list fill do to the text they are given.
#ifndef VOKADIC_LOOKUP_QUERY_TEXT_H_
#define VOKADIC_LOOKUP_QUERY_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "lookup/buffers.h"
#include "morphology/headword.h"
#include "store/format.h"

namespace vokadic {

inline bool IsChinese(const char* text) {
  return static_cast<uint8_t>(text[0]) >= kChineseLeadByte;
}

// Copies at most kMaxCleanedBytes of `query`, from its first letter on,
// into `cleaned` (kMaxCleanedBytes + 1 bytes); returns the copy's length.
inline size_t CopyFromFirstLetter(const char* query, char* cleaned) {
  while (*query != '\0' && !IsLetter(static_cast<uint8_t>(*query))) ++query;
  const size_t length = strnlen(query, kMaxCleanedBytes);
  std::memcpy(cleaned, query, length);
  cleaned[length] = '\0';
  return length;
}

// Drops trailing bytes until `keep` accepts one.
template <typename Keep>
void TrimEnd(char* text, size_t length, Keep keep) {
  while (length > 0 && !keep(static_cast<uint8_t>(text[length - 1]))) --length;
  text[length] = '\0';
}

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_QUERY_TEXT_H_
