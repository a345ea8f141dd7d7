// The bytes of GB2312 text as the data files and the engine's answers hold
// them: ASCII as it is, every other character as a pair of bytes, row then
// cell, each in A1..FE.
#ifndef VOKADIC_ENCODING_GB2312_H_
#define VOKADIC_ENCODING_GB2312_H_

#include <cstddef>
#include <string_view>

namespace vokadic::encoding {

inline constexpr unsigned char kFirstRowByte = 0xA1;
inline constexpr unsigned char kLastRowByte = 0xFE;
inline constexpr unsigned kRowCount = kLastRowByte - kFirstRowByte + 1;
inline constexpr size_t kPairBytes = 2;

// What a decoder shows in place of bytes that are not GB2312: U+FFFD.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// True for a byte that may stand in a pair, as its row or its cell.
constexpr bool IsRowByte(unsigned char byte) { return byte >= kFirstRowByte && byte <= kLastRowByte; }

}  // namespace vokadic::encoding

#endif  // VOKADIC_ENCODING_GB2312_H_
