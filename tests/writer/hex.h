// Byte strings written as hex in tests, and shown as hex in failures.
#ifndef VOKADIC_TESTS_WRITER_HEX_H_
#define VOKADIC_TESTS_WRITER_HEX_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vokadic::test {

// "0A 1b ff" -> the three bytes; spaces are ignored.
inline std::string Bytes(std::string_view hex) {
  auto nibble = [](char c) {
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
  };
  std::string bytes;
  for (size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    bytes.push_back(static_cast<char>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    i += 2;
  }
  return bytes;
}

inline std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const char c : bytes) {
    if (!hex.empty()) hex += ' ';
    hex += kDigits[static_cast<uint8_t>(c) >> 4];
    hex += kDigits[static_cast<uint8_t>(c) & 0xF];
  }
  return hex;
}

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_WRITER_HEX_H_
