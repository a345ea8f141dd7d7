// The three GroupTables and the two bodies that every search scans, read
// once at attach.
#include <algorithm>
#include <cstring>

#include "store/data_file.h"
#include "store/dictionary.h"

namespace vokadic {
namespace {

platform::FileHandle OpenTable(const Dictionary& dictionary, const char* name) {
  char path[kDataPathCapacity];
  if (!BuildDataPath(dictionary, name, path)) return platform::kInvalidFile;
  return platform::OpenFile(dictionary.heldFiles, path);
}

// Bytes 0..399 as 100 little-endian int32; what the file lacks stays 0.
void ReadGroupTable(platform::FileHandle file, GroupTable& groups) {
  uint8_t bytes[kGroupTableBytes] = {};
  platform::SeekFile(file, 0);
  platform::ReadFile(file, bytes, kGroupTableBytes);
  for (int32_t i = 0; i < kGroupCount; ++i)
    groups[i] = static_cast<int32_t>(DecodeU32(bytes + 4 * i));
}

// Reads the body (file offset 400 to the end) into a block as long as the
// whole file, descrambled. False when the block cannot be had.
bool ReadBody(platform::FileHandle file, int32_t scramble, uint8_t** body,
              int32_t* length) {
  const int32_t fileLength = platform::FileLength(file);
  if (fileLength < 0) return false;
  auto* block = static_cast<uint8_t*>(
      platform::HeapAllocate(static_cast<size_t>(fileLength)));
  if (block == nullptr) return false;
  int32_t delivered = 0;
  if (fileLength > kGroupTableBytes &&
      platform::SeekFile(file, kGroupTableBytes) == kGroupTableBytes) {
    const int32_t wanted = fileLength - kGroupTableBytes;
    // Read in place where the platform can, so that the body is copied
    // and descrambled in one pass over it.
    const uint8_t* view = platform::ReadInPlace(file, wanted, &delivered);
    if (view != nullptr && scramble) {
      DescrambleCopy(block, view, delivered);
    } else if (view != nullptr) {
      std::memcpy(block, view, static_cast<size_t>(delivered));
    } else {
      delivered = platform::ReadFile(file, block, wanted);
      if (delivered < 0) delivered = 0;
      if (scramble) Descramble(block, delivered);
    }
  }
  *body = block;
  // Only bytes that arrived count as body; searches never probe past them.
  *length = delivered;
  return true;
}

int32_t PagesOf(int32_t bodyLength) {
  return (bodyLength + kBodyPageBytes - 1) / kBodyPageBytes;
}

// A block for a body whose groups are read on demand: as long as the
// file, none of it read yet, then a flag a page of the body (none read).
// Its pages are touched only as groups and pages arrive.
bool ReserveBody(platform::FileHandle file, uint8_t** body, int32_t* length) {
  const int32_t fileLength = platform::FileLength(file);
  if (fileLength < 0) return false;
  const int32_t bodyLength = fileLength > kGroupTableBytes ? fileLength - kGroupTableBytes : 0;
  const size_t flags = static_cast<size_t>(PagesOf(bodyLength));
  auto* block = static_cast<uint8_t*>(
      platform::HeapAllocate(static_cast<size_t>(fileLength) + flags));
  if (block == nullptr) return false;
  std::memset(block + fileLength, 0, flags);
  *body = block;
  *length = bodyLength;
  return true;
}

// Reads the body's bytes [start, end) from its file into the block,
// descrambled. False when they cannot all be had.
bool ReadBodyRange(const Dictionary& dictionary, bool word, int32_t start, int32_t end) {
  uint8_t* block = word ? dictionary.wordTableBody : dictionary.chineseTableBody;
  platform::FileHandle file =
      OpenTable(dictionary, word ? kWordTableFile : kChineseTableFile);
  if (file == platform::kInvalidFile) return false;
  const int32_t wanted = end - start;
  const bool whole =
      platform::SeekFile(file, kGroupTableBytes + start) == kGroupTableBytes + start &&
      platform::ReadFile(file, block + start, wanted) == wanted;
  platform::CloseFile(file);
  if (!whole) return false;
  if (dictionary.scrambleSwitch) DescrambleFrom(block + start, wanted, start);
  return true;
}

bool ReadBodyOf(platform::FileHandle file, const Dictionary& dictionary,
                uint8_t** body, int32_t* length) {
  return dictionary.bodiesOnDemand ? ReserveBody(file, body, length)
                                   : ReadBody(file, dictionary.scrambleSwitch, body, length);
}

}  // namespace

bool ResidentGroupBytes(const Dictionary& dictionary, ResidentBody body,
                        int32_t group, int32_t start, int32_t end) {
  if (!dictionary.bodiesOnDemand) return true;
  const bool word = body == ResidentBody::kWord;
  uint8_t* read = word ? dictionary.wordGroupRead : dictionary.chineseGroupRead;
  if (group < 0 || group >= kGroupCount) return false;
  if (read[group] != 0) return true;
  if (!ReadBodyRange(dictionary, word, start, end)) return false;
  read[group] = 1;
  return true;
}

bool ResidentEntryBytes(const Dictionary& dictionary, ResidentBody body, int32_t start,
                        int32_t count) {
  if (!dictionary.bodiesOnDemand) return true;
  const bool word = body == ResidentBody::kWord;
  const int32_t bodyLength = word ? dictionary.wordTableLength : dictionary.chineseTableLength;
  if (start < 0 || count <= 0 || start > bodyLength - count) return false;
  // The flags follow the block's file-long room (ReserveBody).
  uint8_t* read = (word ? dictionary.wordTableBody : dictionary.chineseTableBody) +
                  kGroupTableBytes + bodyLength;
  for (int32_t page = start / kBodyPageBytes; page <= (start + count - 1) / kBodyPageBytes;
       ++page) {
    if (read[page] != 0) continue;
    const int32_t from = page * kBodyPageBytes;
    if (!ReadBodyRange(dictionary, word, from, std::min(from + kBodyPageBytes, bodyLength)))
      return false;
    read[page] = 1;
  }
  return true;
}

int32_t LoadResidentTables(Dictionary& dictionary) {
  if (dictionary.wordTableBody != nullptr ||
      dictionary.chineseTableBody != nullptr)
    return 1;

  platform::FileHandle file = OpenTable(dictionary, kWordTableFile);
  if (file == platform::kInvalidFile) return 0;
  ReadGroupTable(file, dictionary.wordGroups);
  const bool wordBody =
      ReadBodyOf(file, dictionary, &dictionary.wordTableBody, &dictionary.wordTableLength);
  platform::CloseFile(file);
  if (!wordBody) return 0;

  file = OpenTable(dictionary, kPhraseTableFile);
  if (file == platform::kInvalidFile) return 0;
  ReadGroupTable(file, dictionary.phraseGroups);
  platform::CloseFile(file);

  file = OpenTable(dictionary, kChineseTableFile);
  if (file == platform::kInvalidFile) return 0;
  ReadGroupTable(file, dictionary.chineseGroups);
  const bool chineseBody =
      ReadBodyOf(file, dictionary, &dictionary.chineseTableBody, &dictionary.chineseTableLength);
  platform::CloseFile(file);
  return chineseBody ? 1 : 0;
}

void FreeResidentTables(Dictionary& dictionary) {
  std::memset(dictionary.wordGroupRead, 0, sizeof dictionary.wordGroupRead);
  std::memset(dictionary.chineseGroupRead, 0, sizeof dictionary.chineseGroupRead);
  if (dictionary.wordTableBody != nullptr) {
    platform::HeapRelease(dictionary.wordTableBody);
    dictionary.wordTableBody = nullptr;
    dictionary.wordTableLength = 0;
  }
  if (dictionary.chineseTableBody != nullptr) {
    platform::HeapRelease(dictionary.chineseTableBody);
    dictionary.chineseTableBody = nullptr;
    dictionary.chineseTableLength = 0;
  }
}

}  // namespace vokadic
