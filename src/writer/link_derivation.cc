#include "writer/link_derivation.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "morphology/headword.h"
#include "writer/table_layout.h"

namespace vokadic::writer {
namespace {

bool LinkPrecedes(const LinkSpec& a, const LinkSpec& b) {
  const bool aInside = a.headwordOffset != 0;
  const bool bInside = b.headwordOffset != 0;
  if (aInside != bInside) return !aInside;
  if (aInside) {
    if (a.phrase.size() != b.phrase.size()) return a.phrase.size() < b.phrase.size();
    if (a.headwordOffset != b.headwordOffset) return a.headwordOffset < b.headwordOffset;
  }
  return UnsignedLess(a.phrase, b.phrase);
}

// The same boundary as the engine's link tests: any byte but an ASCII
// letter, or the end of the phrase.
bool StartsWord(std::string_view phrase, size_t at) {
  return at == 0 || !IsLetter(static_cast<uint8_t>(phrase[at - 1]));
}
bool EndsWord(std::string_view phrase, size_t at) {
  return at == phrase.size() || !IsLetter(static_cast<uint8_t>(phrase[at]));
}

}  // namespace

void OrderLinks(std::vector<LinkSpec>* links) {
  std::stable_sort(links->begin(), links->end(), LinkPrecedes);
}

void DeriveLinks(Dictionary* dictionary) {
  std::unordered_map<std::string_view, size_t> wordIndex;
  for (size_t i = 0; i < dictionary->words.size(); ++i) {
    dictionary->words[i].links.clear();
    wordIndex.emplace(dictionary->words[i].headword, i);
  }
  std::vector<size_t> linkedHere;
  for (const PhraseEntry& entry : dictionary->phrases) {
    const std::string_view phrase = entry.phrase;
    linkedHere.clear();
    // Every stretch between a word start and a word end that is not the
    // whole phrase; starts ascending, so a word is linked where it first
    // stands.
    for (size_t start = 0; start < phrase.size(); ++start) {
      if (!StartsWord(phrase, start)) continue;
      for (size_t end = start + 1; end <= phrase.size(); ++end) {
        if (!EndsWord(phrase, end) || end - start == phrase.size()) continue;
        const auto found = wordIndex.find(phrase.substr(start, end - start));
        if (found == wordIndex.end()) continue;
        if (std::find(linkedHere.begin(), linkedHere.end(), found->second) !=
            linkedHere.end()) {
          continue;
        }
        linkedHere.push_back(found->second);
        dictionary->words[found->second].links.push_back(
            LinkSpec{entry.phrase, static_cast<uint8_t>(start)});
      }
    }
  }
  for (WordEntry& word : dictionary->words) OrderLinks(&word.links);
}

}  // namespace vokadic::writer
