#include "text/engine/fresh_browsing.h"

#include "lookup/buffers.h"
#include "store/format.h"
#include "vokadic.h"

namespace vokadic::text {
namespace {

constexpr size_t kChineseCharacterBytes = 2;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsChinese(std::string_view word) {
  return !word.empty() && static_cast<uint8_t>(word.front()) >= kChineseLeadByte;
}

// The word the engine browses by: the source up to its first space.
std::string_view FirstWord(std::string_view source) {
  return source.substr(0, source.find(' '));
}

// What a fresh fill for `word` starts from: its first two bytes when it is
// Chinese (nothing under two), else its first ASCII letter (nothing
// without one).
std::string FillKey(std::string_view word) {
  if (IsChinese(word)) {
    return word.size() < kChineseCharacterBytes ? std::string()
                                                : std::string(word.substr(0, kChineseCharacterBytes));
  }
  for (const char c : word) {
    if (IsAsciiLetter(c)) return std::string(1, c);
  }
  return {};
}

// Whether a fresh fill looks the word up as it stands: a Chinese word
// always, an English one when cleaning it takes nothing off.
bool FillKeepsWord(std::string_view word) {
  if (IsChinese(word)) return true;
  return !word.empty() && word.size() <= static_cast<size_t>(kMaxCleanedBytes) &&
         IsAsciiLetter(word.front()) && IsAsciiLetter(word.back());
}

}  // namespace

bool FreshBrowsing::NeedsEmptyList(uint32_t flags, std::string_view source) const {
  // An empty list is filled anew by any browse; an empty source is no
  // browse at all.
  if (list_ == List::kEmpty || source.empty()) return false;
  if ((flags & VOKADIC_PHRASE_LIST) != 0 || list_ == List::kUnknown) return true;
  const std::string_view word = FirstWord(source);
  return flags != previousFlags_ || FillKey(word) != key_ || !FillKeepsWord(word);
}

uint32_t FreshBrowsing::EmptyingFlags(uint32_t flags) const {
  const uint32_t code = flags & VOKADIC_CALLER_CODE_MASK;
  for (const uint32_t option : {VOKADIC_TRANSLATE_NEIGHBOUR, VOKADIC_RELATED_PHRASES,
                                VOKADIC_TRANSLATE_NEIGHBOUR | VOKADIC_RELATED_PHRASES}) {
    const uint32_t candidate = code | option;
    if (candidate != flags && candidate != previousFlags_) return candidate;
  }
  return code;  // not reached: three candidates, two taken at most
}

void FreshBrowsing::Emptied(uint32_t flags) {
  list_ = List::kEmpty;
  key_.clear();
  previousFlags_ = flags;
}

void FreshBrowsing::Browsed(uint32_t flags, std::string_view source) {
  // The engine answers an empty source at once, its list and flags as
  // they were.
  if (source.empty()) return;
  previousFlags_ = flags;
  if ((flags & VOKADIC_PHRASE_LIST) != 0) {
    list_ = List::kUnknown;
    key_.clear();
    return;
  }
  key_ = FillKey(FirstWord(source));
  list_ = key_.empty() ? List::kEmpty : List::kKeyed;
}

}  // namespace vokadic::text
