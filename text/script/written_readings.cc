#include "text/script/written_readings.h"

#include <algorithm>
#include <array>

#include "text/script/ascii_letters.h"

namespace vokadic::text {
namespace {

// The signs in UTF-8, as they are named to the reader.
constexpr std::array<std::string_view, 4> kSigns = {
    "\xE2\x84\xA2",  // U+2122 TRADE MARK SIGN
    "\xE2\x84\xA0",  // U+2120 SERVICE MARK
    "\xC2\xAE",      // U+00AE REGISTERED SIGN
    "\xC2\xA9",      // U+00A9 COPYRIGHT SIGN
};

// What may stand in parentheses after a word, in lower case: the marks
// written in ASCII, and the plural that a manual adds to a noun.
constexpr std::array<std::string_view, 6> kTails = {"tm", "r", "c", "sm", "s", "es"};
constexpr size_t kLongestTail = 2;
// A mark may stand before a possessive: Foo(R)'s.
constexpr std::string_view kPossessiveEnding = "'s";

// Letters with single hyphens inside (non-free), not at an end.
bool IsHyphenatedWord(std::string_view part) {
  if (part.empty() || !IsAsciiLetter(part.front()) || !IsAsciiLetter(part.back())) return false;
  for (size_t i = 0; i < part.size(); ++i) {
    if (part[i] == '-' && part[i + 1] != '-') continue;
    if (!IsAsciiLetter(part[i])) return false;
  }
  return true;
}

bool IsTail(std::string_view inside) {
  if (inside.size() > kLongestTail || !AllAsciiLetters(inside)) return false;
  return std::find(kTails.begin(), kTails.end(), AsciiLowered(inside)) != kTails.end();
}

}  // namespace

bool WithoutSigns(std::string_view text, std::string* out, std::string* why) {
  std::vector<std::string_view> found;
  std::string kept;
  kept.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto sign = std::find_if(kSigns.begin(), kSigns.end(),
                                   [&](std::string_view s) { return text.substr(at).starts_with(s); });
    if (sign == kSigns.end()) {
      kept += text[at++];
      continue;
    }
    if (std::find(found.begin(), found.end(), *sign) == found.end()) found.push_back(*sign);
    at += sign->size();
  }
  if (found.empty()) return false;
  std::string named(found.front());
  for (size_t i = 1; i < found.size(); ++i) {
    named += (i + 1 == found.size() ? " and " : ", ") + std::string(found[i]);
  }
  *out = std::move(kept);
  *why = "the " + named + (found.size() == 1 ? " sign" : " signs") + " left out";
  return true;
}

bool WithoutMarkTail(std::string_view text, WordReading* reading) {
  const FirstWord first = SplitFirstWord(text);
  // The word and its trail are one run of the text: "LITE(tm" and ")",
  // or "LITE(tm)'s" with a possessive after the mark.
  const std::string_view token(first.word.data(), first.word.size() + first.trail.size());
  const size_t open = first.word.find('(');
  if (open == std::string_view::npos || open == 0 || !IsAsciiLetter(token[open - 1])) return false;
  const size_t close = token.find(')', open);
  if (close == std::string_view::npos) return false;
  const std::string_view inside = token.substr(open + 1, close - open - 1);
  std::string_view after = token.substr(close + 1);
  if (after.starts_with(kPossessiveEnding)) after.remove_prefix(kPossessiveEnding.size());
  if (!IsTail(inside) || std::any_of(after.begin(), after.end(), IsAsciiLetter)) return false;
  reading->text = std::string(first.lead) + std::string(token.substr(0, open)) +
                  std::string(token.substr(close + 1)) + std::string(first.rest);
  reading->why = "the \"(" + std::string(inside) + ")\" after it left out";
  reading->exact.clear();
  return true;
}

std::vector<std::string_view> DottedParts(std::string_view word) {
  std::vector<std::string_view> parts;
  if (word.find('.') == std::string_view::npos) return parts;
  for (size_t from = 0; from <= word.size();) {
    const size_t to = std::min(word.find('.', from), word.size());
    const std::string_view part = word.substr(from, to - from);
    if (!IsHyphenatedWord(part)) return {};
    parts.push_back(part);
    from = to + 1;
  }
  return parts;
}

bool IsAbbreviation(const std::vector<std::string_view>& parts) {
  return parts.size() >= 2 && std::all_of(parts.begin(), parts.end(), [](std::string_view part) {
           return part.size() <= kMaxAbbreviationPart && AllAsciiLetters(part);
         });
}

std::vector<WordReading> LineEndJoins(std::string_view text) {
  const FirstWord first = SplitFirstWord(text);
  if (first.trail != "-" || !IsHyphenatedWord(first.word)) return {};
  const size_t start = first.rest.find_first_not_of(' ');
  if (start == std::string_view::npos || !IsAsciiLower(first.rest[start])) return {};
  const FirstWord next = SplitFirstWord(first.rest.substr(start));
  const std::string after = std::string(next.trail) + std::string(next.rest);
  const std::string lead(first.lead), head(first.word), tail(next.word);
  return {
      {lead + head + tail + after, "the word broken at the line end joined", head + tail},
      {lead + head + "-" + tail + after, "the compound broken at the line end joined",
       head + "-" + tail},
  };
}

}  // namespace vokadic::text
