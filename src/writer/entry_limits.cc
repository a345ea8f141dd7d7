/*
 * Tests a single key, text or file size against what the format can hold, and on failure puts a
 * phrase in `why` that the caller joins to the entry's name. On success `why` keeps its old
 * contents, so it means something only after a false result.
 */
#include "writer/entry_limits.h"

#include "store/format.h"

namespace vokadic::writer {
namespace {

// Lowest trail byte of a double-byte character, as the engine tells one.
constexpr uint8_t kLowestTrailByte = 0x40;

}  // namespace

bool CheckEnglishKey(std::string_view key, std::string* why) {
  if (key.empty()) {
    *why = "is empty";
    return false;
  }
  if (key.size() > static_cast<size_t>(kMaxEntryLength)) {
    *why = "is " + std::to_string(key.size()) + " bytes long; at most " +
           std::to_string(kMaxEntryLength) + " fit";
    return false;
  }
  if (key.find('\0') != std::string_view::npos) {
    *why = "holds a NUL byte";
    return false;
  }
  return true;
}

bool CheckChineseKey(std::string_view key, std::string* why) {
  if (key.empty()) {
    *why = "is empty";
    return false;
  }
  // Steps by whole characters, so an odd length shows up as a lead byte with no partner: a 3-byte
  // key whose first pair is good fails at byte 2.
  for (size_t i = 0; i < key.size(); i += kChineseCharBytes) {
    const auto lead = static_cast<uint8_t>(key[i]);
    if (lead < kChineseLeadByte || i + 1 >= key.size() ||
        static_cast<uint8_t>(key[i + 1]) < kLowestTrailByte) {
      *why = "is not made of two-byte GB2312 characters only (byte " +
             std::to_string(i) + ")";
      return false;
    }
  }
  // The division is exact, since the loop has accepted only complete pairs.
  const size_t characters = key.size() / kChineseCharBytes;
  if (characters > static_cast<size_t>(kMaxChineseChars)) {
    *why = "is " + std::to_string(characters) + " characters long; at most " +
           std::to_string(kMaxChineseChars) + " fit";
    return false;
  }
  return true;
}

// An empty text passes.
bool CheckText(std::string_view text, std::string* why) {
  if (text.size() > kMaxTextLength) {
    *why = "is " + std::to_string(text.size()) + " bytes long; at most " +
           std::to_string(kMaxTextLength) + " fit";
    return false;
  }
  return true;
}

bool CheckFileSize(const char* name, uint64_t bytes, std::string* why) {
  // 2,147,483,647 bytes still pass; one more is refused.
  if (bytes > kMaxDataFileBytes) {
    *why = std::string(name) + " would be " + std::to_string(bytes) +
           " bytes; offsets must stay below 2^31";
    return false;
  }
  return true;
}

}  // namespace vokadic::writer
