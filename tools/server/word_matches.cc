#include "server/word_matches.h"

#include <algorithm>

#include "text/output/answer.h"
#include "text/suggest/suggestions.h"
#include "text/script/text_fold.h"
#include "server/dict_command.h"

namespace vokadic::server {
namespace {

using frontend::HeadwordIndex;

constexpr size_t kNearMissDistance = 1;

// The headwords within one edit: the nearest suggestions, which rank
// every headword one edit away before those further off.
std::vector<std::string> NearMisses(const HeadwordIndex& index, const std::string& word) {
  std::vector<std::string> near = frontend::Suggest(index, word, kMaxMatches);
  const std::string key = frontend::FoldKey(word);
  // Both sides are folded so that letter case costs no edit; erasing keeps the nearest-first
  // order.
  std::erase_if(near, [&key](const std::string& candidate) {
    return EditDistance(frontend::FoldKey(candidate), key, kNearMissDistance) > kNearMissDistance;
  });
  return near;
}

}  // namespace

bool IsStrategy(std::string_view name) {
  if (name == kDefaultStrategy) return true;
  return std::any_of(std::begin(kStrategies), std::end(kStrategies),
                     [name](const Strategy& s) { return name == s.name; });
}

size_t EditDistance(std::string_view a, std::string_view b, size_t limit) {
  const std::u32string x = frontend::CodePoints(a), y = frontend::CodePoints(b);
  const size_t gap = x.size() > y.size() ? x.size() - y.size() : y.size() - x.size();
  // The length gap is a lower bound on the distance: with limit 1, lengths 3 and 5 return 2
  // without filling a row.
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
    // Row minimums never fall from one row to the next, so no later cell can come back within the
    // limit.
    if (rowBest > limit) return limit + 1;
    previous.swap(current);
  }
  // The swap left the last finished row in `previous`; "ab" against "ba" ends on 2.
  return std::min(previous[y.size()], limit + 1);
}

Lookup ExactLookup(const std::string& word) {
  Lookup lookup{.mode = frontend::Mode::kLookup, .options = {}, .text = word};
  lookup.options.whole = true;
  return lookup;
}

Matches ExactMatches(const frontend::Reply& reply) {
  Matches matches;
  matches.error = reply.error;
  if (!reply.found) return matches;
  const std::string headword(frontend::ReadTranslation(reply.answer, false).headword);
  if (AsciiLower(headword) == AsciiLower(reply.request)) matches.words.push_back(headword);
  return matches;
}

Matches PhraseMatches(const frontend::Reply& reply) {
  Matches matches;
  matches.error = reply.error;
  if (!reply.found) return matches;
  for (const frontend::RelatedPhraseView& p : frontend::ReadTranslation(reply.answer, true).related) {
    matches.words.emplace_back(p.phrase);
  }
  return matches;
}

Matches ListMatches(frontend::LazyHeadwordIndex* headwords, std::string_view strategy,
                    const std::string& word) {
  Matches matches;
  const HeadwordIndex* index = headwords->Get(&matches.error);
  if (index == nullptr) return matches;
  if (strategy == "prefix") {
    // What DEFINE could not find is no match (a Chinese word of more than
    // five characters); the other strategies rank suggestions, which
    // hold none.
    matches.words = index->WithPrefix(word, kMaxMatches, frontend::FoundByLookup);
  } else if (strategy == "nearest") {
    matches.words = frontend::Suggest(*index, word, frontend::kDefaultSuggestions);
  } else {
    matches.words = NearMisses(*index, word);
    if (strategy == kDefaultStrategy && matches.words.empty()) {
      matches.words = frontend::Suggest(*index, word, frontend::kDefaultSuggestions);
    }
  }
  return matches;
}

}  // namespace vokadic::server
