#include "full_dictionary.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "store/format.h"
#include "vokadic.h"
#include "encoding/gb2312_encoder.h"

namespace vokadic::bench {
namespace {

namespace fs = std::filesystem;

// Room for any answer: an entry text of 65,535 bytes and more.
constexpr size_t kDestinationBytes = 1 << 17;
// The prefix fill lists headwords of up to this many bytes.
constexpr int32_t kListedHeadwordBytes = 19;

std::string DefaultFolder() {
  // An empty VOKADIC_DICT counts as unset, so the path is not empty when its last character is
  // examined.
  if (const char* folder = std::getenv("VOKADIC_DICT"); folder && *folder) return folder;
  return VOKADIC_SOURCE_DIR "/out/open-dictionary";
}

}  // namespace

const std::string& DictionaryFolder() {
  static const std::string folder = [] {
    std::string path = DefaultFolder();
    if (path.back() != '/') path += '/';
    return path;
  }();
  return folder;
}

bool AttachFullDictionary(std::string* why) {
  static int attached = -1;
  static std::string reason;
  if (attached < 0) {
    const std::string& folder = DictionaryFolder();
    attached = 0;
    if (!fs::exists(folder + kWordTableFile)) {
      reason = "no dictionary in " + folder +
               " (run scripts/open-dictionary.sh, or set VOKADIC_DICT)";
    } else if (folder.size() >= kDataDirectoryCapacity) {
      reason = "dictionary path too long";
    } else {
      ResetEngineState();
      std::memcpy(gEngine.dataDirectory, folder.c_str(), folder.size() + 1);
      gEngine.heldFiles = platform::CreateHeldFiles();
      attached = LoadResidentTables(gEngine);
      gEngine.wordList = platform::CreateList(nullptr);
      if (!attached) reason = "the resident tables of " + folder + " did not load";
    }
  }
  if (why) *why = reason;
  return attached == 1;
}

std::string ToGb2312(const std::string& utf8) {
  static encoding::Gb2312Encoder encoder;
  std::string gb2312, why;
  if (!encoder.Encode(utf8, &gb2312, &why)) return {};
  return gb2312;
}

Answer Search(const std::string& source, int32_t mode, uint32_t flags) {
  static std::vector<char> destination(kDestinationBytes);
  std::array<char, 512> buffer{};
  const size_t length = std::min(source.size(), buffer.size() - 1);
  // At most 511 bytes go into the zero-filled buffer, so the text stays terminated.
  std::memcpy(buffer.data(), source.data(), length);
  const int32_t result = SearchWords(buffer.data(), destination.data(),
                                     static_cast<int32_t>(destination.size()), mode, flags);
  return {result, destination.data()};
}

LetterGroup LargestFirstLetterGroup() {
  std::array<int32_t, 256> counts{};
  const GroupTable& groups = gEngine.wordGroups;
  for (int32_t length = 1; length <= kListedHeadwordBytes; ++length) {
    const int32_t start = groups[length - 1];
    const int32_t end = std::min(groups[length], gEngine.wordTableLength);
    // Headwords of one length lie end to end: length 3, start 100 and end 109 visit 100, 103 and
    // 106.
    for (int32_t at = start; at >= 0 && at + length <= end; at += length)
      ++counts[gEngine.wordTableBody[at]];
  }
  LetterGroup largest{'a', 0};
  for (int byte = 0; byte < 256; ++byte) {
    // On a tie the lower byte value stays.
    if (counts[byte] > largest.headwords) largest = {static_cast<char>(byte), counts[byte]};
  }
  return largest;
}

int64_t WordTableFileBytes() {
  std::error_code ignored;
  return static_cast<int64_t>(fs::file_size(DictionaryFolder() + kWordTableFile, ignored));
}

int64_t ChineseTableFileBytes() {
  std::error_code ignored;
  return static_cast<int64_t>(fs::file_size(DictionaryFolder() + kChineseTableFile, ignored));
}

}  // namespace vokadic::bench
