#include "server/word_matches.h"

#include <algorithm>
#include <cstdint>

#include "frontend/answer.h"
#include "server/dict_command.h"

namespace vokadic::server {
namespace {

using frontend::Mode;
using frontend::Options;
using frontend::Reply;
using frontend::Session;

// Half-widths of the pages that candidates come from: the prefix page is
// as wide as the answer may be long; near misses stand close to the word.
constexpr int32_t kPrefixHalf = static_cast<int32_t>(kMaxMatches);
constexpr int32_t kNearMissHalf = 50;
constexpr size_t kNearMissDistance = 1;

// The code points of UTF-8 text, ASCII folded; a stray byte counts as one.
std::vector<uint32_t> CodePoints(std::string_view text) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 1;
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    length = std::min(length, text.size() - i);
    uint32_t point = 0;
    for (size_t k = 0; k < length; ++k) point = point << 8 | static_cast<uint8_t>(text[i + k]);
    if (point >= 'A' && point <= 'Z') point += 'a' - 'A';
    points.push_back(point);
    i += length;
  }
  return points;
}

std::vector<std::string> Page(Session* session, const std::string& word, int32_t half,
                              std::string* error) {
  Options options;
  options.half = half;
  const Reply reply = session->Run(Mode::kPage, options, word);
  if (!reply.error.empty()) *error = reply.error;
  return reply.found ? frontend::SplitLines(reply.answer) : std::vector<std::string>{};
}

Matches Exact(Session* session, const std::string& word) {
  Options options;
  options.whole = true;
  const Reply reply = session->Run(Mode::kLookup, options, word);
  Matches matches;
  matches.error = reply.error;
  if (!reply.found) return matches;
  const std::string headword = frontend::ParseTranslation(reply.answer, false).headword;
  if (AsciiLower(headword) == AsciiLower(word)) matches.words.push_back(headword);
  return matches;
}

Matches Filtered(Session* session, const std::string& word, int32_t half,
                 bool (*keep)(const std::string& candidate, const std::string& word)) {
  Matches matches;
  for (std::string& candidate : Page(session, word, half, &matches.error)) {
    if (matches.words.size() == kMaxMatches) break;
    if (keep(candidate, word)) matches.words.push_back(std::move(candidate));
  }
  return matches;
}

bool HasPrefix(const std::string& candidate, const std::string& word) {
  return AsciiLower(candidate).starts_with(AsciiLower(word));
}

bool IsNearMiss(const std::string& candidate, const std::string& word) {
  return EditDistance(candidate, word, kNearMissDistance) <= kNearMissDistance;
}

bool Any(const std::string&, const std::string&) { return true; }

}  // namespace

bool IsStrategy(std::string_view name) {
  if (name == kDefaultStrategy) return true;
  return std::any_of(std::begin(kStrategies), std::end(kStrategies),
                     [name](const Strategy& s) { return name == s.name; });
}

size_t EditDistance(std::string_view a, std::string_view b, size_t limit) {
  const std::vector<uint32_t> x = CodePoints(a), y = CodePoints(b);
  const size_t gap = x.size() > y.size() ? x.size() - y.size() : y.size() - x.size();
  if (gap > limit) return limit + 1;
  std::vector<size_t> previous(y.size() + 1), current(y.size() + 1);
  for (size_t j = 0; j <= y.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= x.size(); ++i) {
    current[0] = i;
    size_t rowBest = current[0];
    for (size_t j = 1; j <= y.size(); ++j) {
      const size_t substitute = previous[j - 1] + (x[i - 1] == y[j - 1] ? 0 : 1);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitute});
      rowBest = std::min(rowBest, current[j]);
    }
    if (rowBest > limit) return limit + 1;
    previous.swap(current);
  }
  return std::min(previous[y.size()], limit + 1);
}

Matches FindMatches(Session* session, std::string_view strategy, const std::string& word) {
  if (strategy == "exact") return Exact(session, word);
  if (strategy == "prefix") return Filtered(session, word, kPrefixHalf, HasPrefix);
  if (strategy == "nearest") return Filtered(session, word, frontend::kDefaultHalf, Any);
  Matches near = Filtered(session, word, kNearMissHalf, IsNearMiss);
  if (strategy == kDefaultStrategy && near.error.empty() && near.words.empty()) {
    return Filtered(session, word, frontend::kDefaultHalf, Any);
  }
  return near;
}

}  // namespace vokadic::server
