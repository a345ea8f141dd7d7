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

}  // namespace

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

Translation ParseTranslation(const std::string& answer, bool related) {
  Translation parsed;
  std::string_view rest = answer;
  if (related) {
    const size_t heading = rest.rfind(kRelatedHeading);
    if (heading != std::string_view::npos) {
      for (const std::string& line :
           SplitLines(std::string(rest.substr(heading + kRelatedHeading.size())))) {
        const size_t tab = line.find('\t');
        parsed.related.push_back(tab == std::string::npos
                                     ? RelatedPhrase{line, ""}
                                     : RelatedPhrase{line.substr(0, tab), line.substr(tab + 1)});
      }
      rest = rest.substr(0, heading);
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
  return parsed;
}

}  // namespace vokadic::frontend
