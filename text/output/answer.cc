#include "text/output/answer.h"

#include <algorithm>
#include <functional>

namespace vokadic::text {
namespace {

// The engine's labels and appendix heading, in UTF-8 and with the "\r\n"
// line breaks turned into "\n".
constexpr std::string_view kWordLabel = "单词: ";
constexpr std::string_view kPhraseLabel = "词组: ";
constexpr std::string_view kRelatedHeading = "\n\n相关词组: \n";
constexpr std::string_view kLabelEnd = ": ";

std::string_view WithoutFinalBreak(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return text;
}

// The view from the start of `first` to the end of `last`, two views into
// the same text.
std::string_view Spanning(std::string_view first, std::string_view last) {
  return std::string_view(first.data(), static_cast<size_t>(last.data() + last.size() - first.data()));
}

// The appendix lines: each phrase the engine lists begins with the word
// and is followed by a tab and its gloss, and a gloss may run over several
// lines. A line that does not begin with the word and a tab-ended phrase
// continues the gloss before it, which then spans the lines between, their
// line breaks included.
std::vector<RelatedPhraseView> ReadRelated(std::string_view appendix, std::string_view word) {
  std::vector<RelatedPhraseView> related;
  ForEachLine(appendix, [&](std::string_view line) {
    const size_t tab = line.find('\t');
    const bool startsPhrase = tab != std::string_view::npos && tab >= word.size() &&
                              line.starts_with(word);
    if (startsPhrase || related.empty()) {
      // A line with no tab is all phrase; its gloss, empty, begins where
      // the line ends, so that a continuation line extends it.
      const size_t phraseEnd = tab == std::string_view::npos ? line.size() : tab;
      const size_t glossStart = tab == std::string_view::npos ? line.size() : tab + 1;
      related.push_back({line.substr(0, phraseEnd), line.substr(glossStart)});
    } else {
      related.back().gloss = Spanning(related.back().gloss, line);
    }
  });
  return related;
}

}  // namespace

std::string_view RelatedEntryBytes(const RelatedPhraseView& entry) {
  const char* end = std::max(entry.phrase.data() + entry.phrase.size(),
                             entry.gloss.data() + entry.gloss.size());
  return std::string_view(entry.phrase.data(), static_cast<size_t>(end - entry.phrase.data()));
}

size_t RelatedAppendixStart(std::string_view answer) {
  // The last heading, found from the end with the heading reversed: the
  // search skips ahead by up to its length where rfind compares at every
  // byte of the appendix, which for a common word is many kilobytes long.
  static const std::boyer_moore_horspool_searcher reversedHeading(kRelatedHeading.rbegin(),
                                                                   kRelatedHeading.rend());
  const auto found = std::search(answer.rbegin(), answer.rend(), reversedHeading);
  if (found == answer.rend()) return std::string_view::npos;
  // The heading ends where the reversed match begins.
  return answer.size() - static_cast<size_t>(found - answer.rbegin());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

TranslationView ReadTranslation(std::string_view answer, bool related) {
  TranslationView parsed;
  std::string_view rest = answer;
  std::string_view appendix;
  if (related) {
    const size_t start = RelatedAppendixStart(answer);
    if (start != std::string_view::npos) {
      appendix = rest.substr(start);
      rest = rest.substr(0, start - kRelatedHeading.size());
    }
  }
  for (const std::string_view label : {kWordLabel, kPhraseLabel}) {
    if (!rest.starts_with(label)) continue;
    parsed.label = label.substr(0, label.size() - kLabelEnd.size());
    rest.remove_prefix(label.size());
    const size_t lineEnd = rest.find('\n');
    parsed.headword = rest.substr(0, lineEnd);
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
    break;
  }
  parsed.text = WithoutFinalBreak(rest);
  parsed.related = ReadRelated(appendix, parsed.headword);
  return parsed;
}

Translation ParseTranslation(const std::string& answer, bool related) {
  const TranslationView view = ReadTranslation(answer, related);
  Translation parsed{.label = std::string(view.label),
                     .headword = std::string(view.headword),
                     .text = std::string(view.text),
                     .related = {}};
  parsed.related.reserve(view.related.size());
  for (const RelatedPhraseView& p : view.related) {
    parsed.related.push_back({std::string(p.phrase), std::string(p.gloss)});
  }
  return parsed;
}

}  // namespace vokadic::text
