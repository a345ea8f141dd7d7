// The byte layout of the twelve dictionary files, described in
// docs/format.md. The reader (src/store) and the writer (src/writer) share
// these constants; nothing else knows a file offset.
#ifndef VOKADIC_STORE_FORMAT_H_
#define VOKADIC_STORE_FORMAT_H_

#include <cstddef>
#include <cstdint>

namespace vokadic {

// File names, appended to the data directory without a separator.
inline constexpr char kWordTableFile[] = "VOKADICS.DAT";
inline constexpr char kPhraseTableFile[] = "VOKADICZ.DAT";
inline constexpr char kChineseTableFile[] = "VOKADICE.DAT";
inline constexpr char kWordPointerFile[] = "VOKADICO.DAT";
inline constexpr char kWordDirectoryFile[] = "VOKADIC1.DAT";
inline constexpr char kWordTextFile[] = "VOKADIC9.DAT";
inline constexpr char kPhrasePointerFile[] = "VOKADICP.DAT";
inline constexpr char kPhraseDirectoryFile[] = "VOKADICY.DAT";
inline constexpr char kPhraseTextFile[] = "VOKADIC8.DAT";
inline constexpr char kChinesePointerFile[] = "VOKADICV.DAT";
inline constexpr char kChineseDirectoryFile[] = "VOKADICN.DAT";
inline constexpr char kChineseTextFile[] = "VOKADICX.DAT";
inline constexpr size_t kDataFileNameLength = 12;
// Beside the data files while an install replaces them (or after one was
// cut short): the folder then holds no one dictionary and is not read.
inline constexpr char kInstallMarkerFile[] = ".vokadic-install";
inline constexpr size_t kDataFileCount = 12;
extern const char* const kDataFileNames[kDataFileCount];

// GroupTable: 100 little-endian int32 body offsets heading each table file.
inline constexpr int32_t kGroupCount = 100;
inline constexpr int32_t kGroupTableBytes = 400;
using GroupTable = int32_t[kGroupCount];

// Entry widths. English words and phrases: 1..99 bytes; Chinese words:
// 1..49 two-byte characters.
inline constexpr int32_t kMaxEntryLength = 99;
inline constexpr int32_t kMaxChineseChars = 49;
inline constexpr int32_t kMaxChineseLength = 2 * kMaxChineseChars;
inline constexpr int32_t kChineseCharBytes = 2;
// First byte of a GB2312 double-byte character.
inline constexpr uint8_t kChineseLeadByte = 0xA0;

// PointerRecord: u16 count, u32 directoryOffset, at 6 * ordinal.
inline constexpr int32_t kPointerRecordBytes = 6;
inline constexpr int32_t kPointerCountAt = 0;
inline constexpr int32_t kPointerDirectoryAt = 2;
// DirectoryRecord: u16 textLength, u32 textOffset.
inline constexpr int32_t kDirectoryRecordBytes = 6;
inline constexpr int32_t kDirectoryLengthAt = 0;
inline constexpr int32_t kDirectoryOffsetAt = 2;
// PhraseLink: u8 headwordOffset, u8 phraseLength, u8 firstByte,
// u8 lastByte, u32 phraseOffset; the word's links follow its
// DirectoryRecord.
inline constexpr int32_t kPhraseLinkBytes = 8;

// Widest values the fields can carry.
inline constexpr uint32_t kMaxTextLength = 0xFFFF;
inline constexpr uint32_t kMaxLinkCount = 0xFFFF;

struct PointerRecord {
  uint16_t count;
  uint32_t directoryOffset;
};

struct DirectoryRecord {
  uint16_t textLength;
  uint32_t textOffset;
};

// In memory exactly as on disk (8 bytes, little-endian offset); read it
// with PhraseLinkOffset so the byte order holds on any host.
struct PhraseLink {
  uint8_t headwordOffset;
  uint8_t phraseLength;
  uint8_t firstByte;
  uint8_t lastByte;
  uint8_t phraseOffset[4];
};
static_assert(sizeof(PhraseLink) == kPhraseLinkBytes);

inline uint32_t PhraseLinkOffset(const PhraseLink& link) {
  return uint32_t{link.phraseOffset[0]} | uint32_t{link.phraseOffset[1]} << 8 |
         uint32_t{link.phraseOffset[2]} << 16 |
         uint32_t{link.phraseOffset[3]} << 24;
}

// Little-endian field codecs.
inline uint16_t DecodeU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t DecodeU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
         uint32_t{p[3]} << 24;
}
inline void EncodeU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void EncodeU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The scramble key, a build setting (VOKADIC_SCRAMBLE_KEY).
inline constexpr int32_t kScrambleKeyLength = 10;
extern const uint8_t kScrambleKey[kScrambleKeyLength];

// XORs `n` bytes with the key, its index restarting at 0 at buffer[0].
// Scrambling for writing is the same operation. n <= 0 does nothing.
void Descramble(uint8_t* buffer, int32_t n);
// Writes the `n` bytes of `from` descrambled to `to`, in one pass: what a
// copy followed by Descramble gives.
void DescrambleCopy(uint8_t* to, const uint8_t* from, int32_t n);
// Descramble for the `n` bytes of a body that begin at its byte `position`
// (the key's phase is the position's): Descramble(body + position, n) as
// part of Descramble(body, position + n).
void DescrambleFrom(uint8_t* buffer, int32_t n, int32_t position);

}  // namespace vokadic

#endif  // VOKADIC_STORE_FORMAT_H_
