// Sizes of the work buffers that one SearchWords call lends its lookups.
#ifndef VOKADIC_LOOKUP_BUFFERS_H_
#define VOKADIC_LOOKUP_BUFFERS_H_

#include <cstdint>

namespace vokadic {

// First-word / query buffer: 255 bytes of text and a NUL.
inline constexpr int32_t kQueryBufferBytes = 256;
// Context buffer: a copy of the whole source.
inline constexpr int32_t kContextBufferBytes = 400;
// Cleaned copy of a query: at most 200 bytes and a NUL.
inline constexpr int32_t kMaxCleanedBytes = 200;

}  // namespace vokadic

#endif  // VOKADIC_LOOKUP_BUFFERS_H_
