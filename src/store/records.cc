#include "store/records.h"

#include <cstring>

#include "store/data_file.h"
#include "store/ordinals.h"

namespace vokadic {
namespace {

// Reads one record with its fields cleared first: whatever the file does
// not hold stays 0, as if each field had been read on its own.
template <int32_t kBytes>
void ReadRecord(const Dictionary& dictionary, const char* file, int64_t offset,
                uint8_t (&record)[kBytes]) {
  std::memset(record, 0, kBytes);
  if (offset < 0 || offset > INT32_MAX) return;
  ReadDataFile(dictionary, file, static_cast<int32_t>(offset), record, kBytes);
}

PointerRecord ReadPointer(const Dictionary& dictionary, const char* file,
                          int32_t ordinal) {
  uint8_t record[kPointerRecordBytes];
  ReadRecord(dictionary, file, int64_t{kPointerRecordBytes} * ordinal, record);
  return {DecodeU16(record + kPointerCountAt),
          DecodeU32(record + kPointerDirectoryAt)};
}

DirectoryRecord ReadDirectory(const Dictionary& dictionary, const char* file,
                              uint32_t directoryOffset) {
  uint8_t record[kDirectoryRecordBytes];
  ReadRecord(dictionary, file, directoryOffset, record);
  return {DecodeU16(record + kDirectoryLengthAt),
          DecodeU32(record + kDirectoryOffsetAt)};
}

// Exactly `length` bytes land in the destination: the text as far as the
// file holds it, descrambled, and NUL for whatever did not arrive.
void ReadText(const Dictionary& dictionary, const char* file,
              uint32_t textOffset, int32_t length, char* destination) {
  if (length <= 0) return;
  std::memset(destination, 0, static_cast<size_t>(length));
  if (textOffset > INT32_MAX) return;
  const int32_t delivered = ReadDataFile(
      dictionary, file, static_cast<int32_t>(textOffset), destination, length);
  Descramble(reinterpret_cast<uint8_t*>(destination), delivered);
}

}  // namespace

PointerRecord ReadWordPointer(const Dictionary& dictionary, int32_t ordinal) {
  return ReadPointer(dictionary, kWordPointerFile, ordinal);
}

DirectoryRecord ReadWordDirectory(const Dictionary& dictionary,
                                  uint32_t directoryOffset) {
  return ReadDirectory(dictionary, kWordDirectoryFile, directoryOffset);
}

int32_t ReadPhraseLinks(const Dictionary& dictionary, uint32_t directoryOffset,
                        int32_t n, PhraseLink* links) {
  if (n <= 0) return 0;
  const size_t bytes = static_cast<size_t>(n) * kPhraseLinkBytes;
  const int64_t at = int64_t{directoryOffset} + kDirectoryRecordBytes;
  if (at > INT32_MAX || bytes > INT32_MAX) {
    std::memset(links, 0, bytes);
    return 0;
  }
  const int32_t delivered =
      ReadDataFile(dictionary, kWordDirectoryFile, static_cast<int32_t>(at),
                   links, static_cast<int32_t>(bytes));
  const int32_t whole = delivered / kPhraseLinkBytes;
  // A link cut off by the end of the file is no link. The read wrote the
  // links before it, so only the rest is cleared: clearing the whole array
  // first cost a pass over every link of a common word.
  std::memset(reinterpret_cast<uint8_t*>(links) + int64_t{whole} * kPhraseLinkBytes, 0,
              bytes - static_cast<size_t>(whole) * kPhraseLinkBytes);
  return whole;
}

void ReadWordText(const Dictionary& dictionary, uint32_t textOffset,
                  int32_t length, char* destination) {
  ReadText(dictionary, kWordTextFile, textOffset, length, destination);
}

uint32_t ReadPhrasePointer(const Dictionary& dictionary, int32_t ordinal) {
  return ReadPointer(dictionary, kPhrasePointerFile, ordinal).directoryOffset;
}

DirectoryRecord ReadPhraseDirectory(const Dictionary& dictionary,
                                    uint32_t directoryOffset) {
  return ReadDirectory(dictionary, kPhraseDirectoryFile, directoryOffset);
}

void ReadPhraseText(const Dictionary& dictionary, uint32_t textOffset,
                    int32_t length, char* destination) {
  ReadText(dictionary, kPhraseTextFile, textOffset, length, destination);
}

uint32_t ReadChinesePointer(const Dictionary& dictionary, int32_t ordinal) {
  return ReadPointer(dictionary, kChinesePointerFile, ordinal).directoryOffset;
}

DirectoryRecord ReadChineseDirectory(const Dictionary& dictionary,
                                     uint32_t directoryOffset) {
  return ReadDirectory(dictionary, kChineseDirectoryFile, directoryOffset);
}

void ReadChineseText(const Dictionary& dictionary, uint32_t textOffset,
                     int32_t length, char* destination) {
  ReadText(dictionary, kChineseTextFile, textOffset, length, destination);
}

namespace {

// The phrase entry of length m at phrase offset p into the cleared
// 100-byte phrase buffer; cut where the file ends.
void ReadPhraseEntry(const Dictionary& dictionary, int32_t phraseOffset,
                     int32_t length, char* phrase) {
  const int64_t at = int64_t{kGroupTableBytes} + phraseOffset;
  if (at < kGroupTableBytes || at > INT32_MAX) return;
  ReadDataFile(dictionary, kPhraseTableFile, static_cast<int32_t>(at), phrase,
               length);
}

}  // namespace

void ReadPhraseAt(const Dictionary& dictionary, int32_t phraseOffset,
                  char* phrase) {
  const PhraseLocation where = LocatePhraseOffset(dictionary, phraseOffset);
  phrase[0] = '\0';
  if (!where.found) return;
  std::memset(phrase, 0, kPhraseBufferBytes);
  ReadPhraseEntry(dictionary, phraseOffset, where.length, phrase);
}

void ReadPhraseGloss(const Dictionary& dictionary, int32_t phraseOffset,
                     char* phrase, char* gloss) {
  const PhraseLocation where = LocatePhraseOffset(dictionary, phraseOffset);
  phrase[0] = '\0';
  gloss[0] = '\0';
  if (!where.found) return;
  std::memset(gloss, 0, kGlossBufferBytes);
  std::memset(phrase, 0, kPhraseBufferBytes);
  ReadPhraseEntry(dictionary, phraseOffset, where.length, phrase);
  const uint32_t directoryOffset = ReadPhrasePointer(dictionary, where.ordinal);
  const DirectoryRecord directory =
      ReadPhraseDirectory(dictionary, directoryOffset);
  int32_t length = directory.textLength;
  if (length > kMaxGlossRead) length = kMaxGlossRead;
  ReadPhraseText(dictionary, directory.textOffset, length, gloss);
}

}  // namespace vokadic
