#include "frontend/word_readings.h"

#include <algorithm>

namespace vokadic::frontend {
namespace {

constexpr std::string_view kPossessive = "'s";
// A possessive needs a word before its 's: "I's" is not one.
constexpr size_t kMinPossessiveLength = kPossessive.size() + 2;
// Single letters joined by hyphens are ranges or keys (a-z, Ctrl-M), not
// compounds: a compound needs a part this long, and so does its head.
constexpr size_t kMinHeadLength = 2;

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsCompoundPart(std::string_view part) {
  if (part.empty()) return false;
  for (const char c : part) {
    if (!IsAsciiLetter(c)) return false;
  }
  return true;
}

}  // namespace

std::vector<WordReading> OtherReadings(std::string_view text) {
  const size_t space = text.find(' ');
  const std::string_view first = text.substr(0, space);
  size_t begin = 0, end = first.size();
  while (begin < end && !IsAsciiLetter(first[begin])) ++begin;
  while (end > begin && !IsAsciiLetter(first[end - 1])) --end;
  // The possessive's s is a letter, so the word itself ends after it.
  const std::string_view before = text.substr(0, begin);
  const std::string_view after = text.substr(end);
  std::string_view word = first.substr(begin, end - begin);

  std::vector<WordReading> readings;
  const auto add = [&](std::string_view reading, std::string why) {
    readings.push_back({std::string(before) + std::string(reading) + std::string(after), std::move(why)});
  };
  // The head is bound to the part before it, so the words after the
  // compound make no phrase with it alone (multi-line block is no "line
  // block"): it is looked up without them.
  const auto add_head = [&](std::string_view head, std::string why) {
    readings.push_back({std::string(before) + std::string(head) + std::string(first.substr(end)),
                        std::move(why)});
  };
  std::string possessive;
  if (word.size() >= kMinPossessiveLength && word.ends_with(kPossessive)) {
    word.remove_suffix(kPossessive.size());
    possessive = "the possessive 's left out";
    add(word, possessive);
  }
  const size_t hyphen = word.rfind('-');
  if (hyphen == std::string_view::npos) return readings;
  // Only words of letters joined by single hyphens: not 3-4, not a--b.
  std::string solid;
  size_t longest = 0;
  for (size_t from = 0; from <= word.size();) {
    const size_t to = std::min(word.find('-', from), word.size());
    if (!IsCompoundPart(word.substr(from, to - from))) return readings;
    solid += word.substr(from, to - from);
    longest = std::max(longest, to - from);
    from = to + 1;
  }
  if (longest < kMinHeadLength) return readings;
  const std::string also = possessive.empty() ? "" : possessive + "; ";
  add(solid, also + "the compound written without its hyphens");
  const std::string_view head = word.substr(hyphen + 1);
  if (head.size() >= kMinHeadLength) add_head(head, also + "the last part of the compound, its head");
  return readings;
}

}  // namespace vokadic::frontend
