#include "store/records.h"

#include <cstring>

#include "store/data_file.h"
#include "store/ordinals.h"

namespace vokadic {
namespace {

// Reads one record with its fields cleared first: whatever the file does
// not hold stays 0, as if each field had been read on its own.
template <int32_t kBytes>
void ReadRecord(const char* file, int64_t offset, uint8_t (&record)[kBytes]) {
  std::memset(record, 0, kBytes);
  if (offset < 0 || offset > INT32_MAX) return;
  ReadDataFile(file, static_cast<int32_t>(offset), record, kBytes);
}

PointerRecord ReadPointer(const char* file, int32_t ordinal) {
  uint8_t record[kPointerRecordBytes];
  ReadRecord(file, int64_t{kPointerRecordBytes} * ordinal, record);
  return {DecodeU16(record + kPointerCountAt),
          DecodeU32(record + kPointerDirectoryAt)};
}

DirectoryRecord ReadDirectory(const char* file, uint32_t directoryOffset) {
  uint8_t record[kDirectoryRecordBytes];
  ReadRecord(file, directoryOffset, record);
  return {DecodeU16(record + kDirectoryLengthAt),
          DecodeU32(record + kDirectoryOffsetAt)};
}

// Exactly `length` bytes land in the destination: the text as far as the
// file holds it, descrambled, and NUL for whatever did not arrive.
void ReadText(const char* file, uint32_t textOffset, int32_t length,
              char* destination) {
  if (length <= 0) return;
  std::memset(destination, 0, static_cast<size_t>(length));
  if (textOffset > INT32_MAX) return;
  const int32_t delivered = ReadDataFile(file, static_cast<int32_t>(textOffset),
                                         destination, length);
  Descramble(reinterpret_cast<uint8_t*>(destination), delivered);
}

}  // namespace

PointerRecord ReadWordPointer(int32_t ordinal) {
  return ReadPointer(kWordPointerFile, ordinal);
}

DirectoryRecord ReadWordDirectory(uint32_t directoryOffset) {
  return ReadDirectory(kWordDirectoryFile, directoryOffset);
}

int32_t ReadPhraseLinks(uint32_t directoryOffset, int32_t n, PhraseLink* links) {
  if (n <= 0) return 0;
  const size_t bytes = static_cast<size_t>(n) * kPhraseLinkBytes;
  const int64_t at = int64_t{directoryOffset} + kDirectoryRecordBytes;
  if (at > INT32_MAX || bytes > INT32_MAX) {
    std::memset(links, 0, bytes);
    return 0;
  }
  const int32_t delivered = ReadDataFile(kWordDirectoryFile, static_cast<int32_t>(at),
                                         links, static_cast<int32_t>(bytes));
  const int32_t whole = delivered / kPhraseLinkBytes;
  // A link cut off by the end of the file is no link. The read wrote the
  // links before it, so only the rest is cleared: clearing the whole array
  // first cost a pass over every link of a common word.
  std::memset(reinterpret_cast<uint8_t*>(links) + int64_t{whole} * kPhraseLinkBytes, 0,
              bytes - static_cast<size_t>(whole) * kPhraseLinkBytes);
  return whole;
}

void ReadWordText(uint32_t textOffset, int32_t length, char* destination) {
  ReadText(kWordTextFile, textOffset, length, destination);
}

uint32_t ReadPhrasePointer(int32_t ordinal) {
  return ReadPointer(kPhrasePointerFile, ordinal).directoryOffset;
}

DirectoryRecord ReadPhraseDirectory(uint32_t directoryOffset) {
  return ReadDirectory(kPhraseDirectoryFile, directoryOffset);
}

void ReadPhraseText(uint32_t textOffset, int32_t length, char* destination) {
  ReadText(kPhraseTextFile, textOffset, length, destination);
}

uint32_t ReadChinesePointer(int32_t ordinal) {
  return ReadPointer(kChinesePointerFile, ordinal).directoryOffset;
}

DirectoryRecord ReadChineseDirectory(uint32_t directoryOffset) {
  return ReadDirectory(kChineseDirectoryFile, directoryOffset);
}

void ReadChineseText(uint32_t textOffset, int32_t length, char* destination) {
  ReadText(kChineseTextFile, textOffset, length, destination);
}

namespace {

// The phrase entry of length m at phrase offset p into the cleared
// 100-byte phrase buffer; cut where the file ends.
void ReadPhraseEntry(int32_t phraseOffset, int32_t length, char* phrase) {
  const int64_t at = int64_t{kGroupTableBytes} + phraseOffset;
  if (at < kGroupTableBytes || at > INT32_MAX) return;
  ReadDataFile(kPhraseTableFile, static_cast<int32_t>(at), phrase, length);
}

}  // namespace

void ReadPhraseAt(int32_t phraseOffset, char* phrase) {
  const PhraseLocation where = LocatePhraseOffset(phraseOffset);
  phrase[0] = '\0';
  if (!where.found) return;
  std::memset(phrase, 0, kPhraseBufferBytes);
  ReadPhraseEntry(phraseOffset, where.length, phrase);
}

void ReadPhraseGloss(int32_t phraseOffset, char* phrase, char* gloss) {
  const PhraseLocation where = LocatePhraseOffset(phraseOffset);
  phrase[0] = '\0';
  gloss[0] = '\0';
  if (!where.found) return;
  std::memset(gloss, 0, kGlossBufferBytes);
  std::memset(phrase, 0, kPhraseBufferBytes);
  ReadPhraseEntry(phraseOffset, where.length, phrase);
  const uint32_t directoryOffset = ReadPhrasePointer(where.ordinal);
  const DirectoryRecord directory = ReadPhraseDirectory(directoryOffset);
  int32_t length = directory.textLength;
  if (length > kMaxGlossRead) length = kMaxGlossRead;
  ReadPhraseText(directory.textOffset, length, gloss);
}

}  // namespace vokadic
