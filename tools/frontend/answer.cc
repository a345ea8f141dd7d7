#include "frontend/answer.h"

#include <string_view>

namespace vokadic::frontend {
namespace {

// The engine's labels and appendix heading, in UTF-8 and with the "\r\n"
// line breaks turned into "\n".
constexpr std::string_view kWordLabel = "单词: ";
constexpr std::string_view kPhraseLabel = "词组: ";
constexpr std::string_view kRelatedHeading = "\n\n相关词组: \n";
constexpr std::string_view kLabelEnd = ": ";

std::string WithoutFinalBreak(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  return std::string(text);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

std::vector<RelatedPhrase> ParseRelated(std::string_view appendix, std::string_view word);

}  // namespace

size_t RelatedAppendixStart(const std::string& answer) {
  const size_t heading = answer.rfind(kRelatedHeading);
  return heading == std::string::npos ? heading : heading + kRelatedHeading.size();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

namespace {

// The appendix lines: each phrase the engine lists begins with the word
// and is followed by a tab and its gloss, and a gloss may run over several
// lines. A line that does not begin with the word and a tab-ended phrase
// continues the gloss before it.
std::vector<RelatedPhrase> ParseRelated(std::string_view appendix, std::string_view word) {
  std::vector<RelatedPhrase> related;
  for (const std::string& line : SplitLines(std::string(appendix))) {
    const size_t tab = line.find('\t');
    const bool startsPhrase = tab != std::string::npos && tab >= word.size() &&
                              StartsWith(line, word);
    if (startsPhrase || related.empty()) {
      related.push_back(tab == std::string::npos
                            ? RelatedPhrase{line, ""}
                            : RelatedPhrase{line.substr(0, tab), line.substr(tab + 1)});
    } else {
      related.back().gloss += "\n" + line;
    }
  }
  return related;
}

}  // namespace

Translation ParseTranslation(const std::string& answer, bool related) {
  Translation parsed;
  std::string_view rest = answer;
  std::string_view appendix;
  if (related) {
    const size_t start = RelatedAppendixStart(answer);
    if (start != std::string::npos) {
      appendix = rest.substr(start);
      rest = rest.substr(0, start - kRelatedHeading.size());
    }
  }
  for (const std::string_view label : {kWordLabel, kPhraseLabel}) {
    if (!StartsWith(rest, label)) continue;
    parsed.label = std::string(label.substr(0, label.size() - kLabelEnd.size()));
    rest.remove_prefix(label.size());
    const size_t lineEnd = rest.find('\n');
    parsed.headword = std::string(rest.substr(0, lineEnd));
    rest = lineEnd == std::string_view::npos ? std::string_view() : rest.substr(lineEnd + 1);
    break;
  }
  parsed.text = WithoutFinalBreak(rest);
  parsed.related = ParseRelated(appendix, parsed.headword);
  return parsed;
}

}  // namespace vokadic::frontend
