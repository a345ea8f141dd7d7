// The three GroupTables and the two bodies that every search scans, read
// once at attach.
#include <cstring>

#include "engine/engine_state.h"
#include "store/data_file.h"

namespace vokadic {
namespace {

platform::FileHandle OpenTable(const char* name) {
  char path[kDataPathCapacity];
  if (!BuildDataPath(name, path)) return platform::kInvalidFile;
  return platform::OpenFile(path);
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
bool ReadBody(platform::FileHandle file, uint8_t** body, int32_t* length) {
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
    if (view != nullptr && gEngine.scrambleSwitch) {
      DescrambleCopy(block, view, delivered);
    } else if (view != nullptr) {
      std::memcpy(block, view, static_cast<size_t>(delivered));
    } else {
      delivered = platform::ReadFile(file, block, wanted);
      if (delivered < 0) delivered = 0;
      if (gEngine.scrambleSwitch) Descramble(block, delivered);
    }
  }
  *body = block;
  // Only bytes that arrived count as body; searches never probe past them.
  *length = delivered;
  return true;
}

}  // namespace

int32_t LoadResidentTables() {
  if (gEngine.wordTableBody != nullptr || gEngine.chineseTableBody != nullptr)
    return 1;

  platform::FileHandle file = OpenTable(kWordTableFile);
  if (file == platform::kInvalidFile) return 0;
  ReadGroupTable(file, gEngine.wordGroups);
  const bool wordBody =
      ReadBody(file, &gEngine.wordTableBody, &gEngine.wordTableLength);
  platform::CloseFile(file);
  if (!wordBody) return 0;

  file = OpenTable(kPhraseTableFile);
  if (file == platform::kInvalidFile) return 0;
  ReadGroupTable(file, gEngine.phraseGroups);
  platform::CloseFile(file);

  file = OpenTable(kChineseTableFile);
  if (file == platform::kInvalidFile) return 0;
  ReadGroupTable(file, gEngine.chineseGroups);
  const bool chineseBody =
      ReadBody(file, &gEngine.chineseTableBody, &gEngine.chineseTableLength);
  platform::CloseFile(file);
  return chineseBody ? 1 : 0;
}

void FreeResidentTables() {
  if (gEngine.wordTableBody != nullptr) {
    platform::HeapRelease(gEngine.wordTableBody);
    gEngine.wordTableBody = nullptr;
    gEngine.wordTableLength = 0;
  }
  if (gEngine.chineseTableBody != nullptr) {
    platform::HeapRelease(gEngine.chineseTableBody);
    gEngine.chineseTableBody = nullptr;
    gEngine.chineseTableLength = 0;
  }
}

}  // namespace vokadic
