// The Chinese ANSI code page (936, whose double-byte half is GB2312) that the
// engine's hosts run under, as far as the POSIX backend needs it: which
// bytes begin a double-byte character, and the letter case of the GB2312
// rows that hold letters. The Win32 backend gets all of this from the system.
#ifndef VOKADIC_PLATFORM_POSIX_CODE_PAGE_H_
#define VOKADIC_PLATFORM_POSIX_CODE_PAGE_H_

#include <cstdint>

namespace vokadic::platform {

inline constexpr uint8_t kFirstLeadByte = 0x81;
inline constexpr uint8_t kLastLeadByte = 0xFE;
inline constexpr uint8_t kFirstTrailByte = 0x40;

// True when `byte` followed by `next` is one double-byte character.
constexpr bool IsDoubleByte(uint8_t byte, uint8_t next) {
  return byte >= kFirstLeadByte && byte <= kLastLeadByte && next >= kFirstTrailByte;
}

constexpr uint8_t LowerAscii(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

// The trail byte of the small letter for the double-byte character
// (lead, trail): GB2312's full-width Latin (row 3), Greek (row 6) and
// Cyrillic (row 7) capitals map to their small letters; every other
// character is returned as it is.
constexpr uint8_t LowerTrail(uint8_t lead, uint8_t trail) {
  struct Row {
    uint8_t lead, firstCapital, lastCapital, toSmall;
  };
  constexpr Row kRows[] = {
      {0xA3, 0xC1, 0xDA, 0x20},  // Ａ..Ｚ → ａ..ｚ
      {0xA6, 0xA1, 0xB8, 0x20},  // Α..Ω → α..ω
      {0xA7, 0xA1, 0xC1, 0x30},  // А..Я → а..я
  };
  for (const Row& row : kRows)
    if (lead == row.lead && trail >= row.firstCapital && trail <= row.lastCapital)
      return static_cast<uint8_t>(trail + row.toSmall);
  return trail;
}

}  // namespace vokadic::platform

#endif  // VOKADIC_PLATFORM_POSIX_CODE_PAGE_H_
