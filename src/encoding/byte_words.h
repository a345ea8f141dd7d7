// Eight bytes of text looked at together in a 64-bit word, for scans that
// pass over long runs of bytes that need nothing (ASCII in UTF-8 checks,
// text that JSON leaves unescaped, ASCII that GB2312 holds as it is) and
// stop at the first that does.
#ifndef VOKADIC_ENCODING_BYTE_WORDS_H_
#define VOKADIC_ENCODING_BYTE_WORDS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vokadic::byte_words {

// The first byte of the text is the word's lowest: its mark is the
// lowest set bit.
static_assert(std::endian::native == std::endian::little, "byte marks are read from the low end");

inline constexpr size_t kBytes = sizeof(uint64_t);
inline constexpr uint64_t kOnes = 0x0101010101010101;
inline constexpr uint64_t kTops = 0x8080808080808080;

inline uint64_t Load(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The top bit of each byte below `limit` (at most 0x80). Exact for the
// lowest such byte; above it a borrow may mark others, so read only the
// first mark (FirstMarked).
inline uint64_t BytesBelow(uint64_t word, uint8_t limit) {
  return (word - kOnes * limit) & ~word & kTops;
}

// The top bit of each byte equal to `value`, with BytesBelow's caveat.
inline uint64_t BytesEqual(uint64_t word, uint8_t value) {
  return BytesBelow(word ^ (kOnes * value), 1);
}

// The top bit of each byte that is not ASCII, and of each that is: exact.
inline uint64_t NonAscii(uint64_t word) { return word & kTops; }
inline uint64_t Ascii(uint64_t word) { return ~word & kTops; }

// The index in the word of the first marked byte; `marks` is not zero.
inline size_t FirstMarked(uint64_t marks) { return static_cast<size_t>(std::countr_zero(marks)) / 8; }

// Where the first byte at or after `at` that `kMarks` marks stands, or
// the text's end; the tail, fewer than eight bytes, is looked at a byte at
// a time with `kMarked`, which must agree with it.
template <uint64_t (*kMarks)(uint64_t), bool (*kMarked)(unsigned char)>
size_t NextMarked(std::string_view text, size_t at) {
  for (; text.size() - at >= kBytes; at += kBytes) {
    const uint64_t found = kMarks(Load(text.data() + at));
    if (found != 0) return at + FirstMarked(found);
  }
  while (at < text.size() && !kMarked(static_cast<unsigned char>(text[at]))) ++at;
  return at;
}

inline constexpr unsigned char kFirstNonAscii = 0x80;
inline bool IsNonAscii(unsigned char byte) { return byte >= kFirstNonAscii; }
inline bool IsAscii(unsigned char byte) { return byte < kFirstNonAscii; }

// Where the next byte that is not ASCII, or that is, stands (from `at`).
inline size_t NextNonAscii(std::string_view text, size_t at) {
  return NextMarked<NonAscii, IsNonAscii>(text, at);
}
inline size_t NextAscii(std::string_view text, size_t at) { return NextMarked<Ascii, IsAscii>(text, at); }

}  // namespace vokadic::byte_words

#endif  // VOKADIC_ENCODING_BYTE_WORDS_H_
