#include "text/suggest/suggestions.h"

#include <algorithm>
#include <string_view>

#include "text/script/text_fold.h"
#include "text/suggest/ranker.h"

namespace vokadic::text {
namespace {

// The most characters of a Chinese text that the engine looks up whole
// (ten GB2312 bytes).
constexpr size_t kLongestWholeChinese = 5;
constexpr unsigned char kLastAscii = 0x7F;
// A UTF-8 byte that continues a character is 10xxxxxx.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;

}  // namespace

bool FoundByLookup(std::string_view headword) {
  if (headword.empty() || static_cast<unsigned char>(headword.front()) <= kLastAscii) return true;
  // Characters counted by their first UTF-8 bytes.
  const size_t characters = std::count_if(headword.begin(), headword.end(), [](char c) {
    return (static_cast<unsigned char>(c) & kContinuationMask) != kContinuationBits;
  });
  return characters <= kLongestWholeChinese;
}

std::vector<std::string> Suggest(const HeadwordIndex& index, std::string_view text, size_t limit) {
  const std::u32string chars = CodePoints(FoldKey(text));
  if (chars.empty() || limit == 0) return {};
  Ranker ranker(index, chars, limit);
  ranker.AddNearInSpelling();
  ranker.AddCompletions();
  ranker.AddLeadingWords();
  return ranker.InOrder();
}

}  // namespace vokadic::text
