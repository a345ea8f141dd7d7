// Appending little-endian fields and scrambled texts to a file image.
#ifndef VOKADIC_WRITER_BYTE_SINK_H_
#define VOKADIC_WRITER_BYTE_SINK_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "store/format.h"

namespace vokadic::writer {

inline void AppendU16(std::string* out, uint16_t value) {
  uint8_t bytes[2];
  EncodeU16(bytes, value);
  out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline void AppendU32(std::string* out, uint32_t value) {
  uint8_t bytes[4];
  EncodeU32(bytes, value);
  out->append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

inline void AppendU8(std::string* out, uint8_t value) {
  out->push_back(static_cast<char>(value));
}

// Appends `text` scrambled by itself: the key restarts at its first byte.
// The caller has checked that the text fits an int32 length.
inline void AppendScrambled(std::string* out, std::string_view text) {
  const size_t at = out->size();
  out->append(text);
  Descramble(reinterpret_cast<uint8_t*>(out->data() + at),
             static_cast<int32_t>(text.size()));
}

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_BYTE_SINK_H_
