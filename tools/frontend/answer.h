// The parts of an answer, for programs: a translation is a label line
// ("单词: apple" or "词组: take off"), then the entry text or gloss, then,
// when asked for, the related phrases under their heading; a page is one
// headword per line.
#ifndef VOKADIC_TOOLS_FRONTEND_ANSWER_H_
#define VOKADIC_TOOLS_FRONTEND_ANSWER_H_

#include <string>
#include <vector>

namespace vokadic::frontend {

struct RelatedPhrase {
  std::string phrase;
  std::string gloss;
};

struct Translation {
  std::string label;     // "单词" or "词组"; empty when the answer has no label line
  std::string headword;  // the headword, Chinese word or phrase of the label line
  std::string text;      // the entry text or gloss, without a final line break
  std::vector<RelatedPhrase> related;
};

// Splits a translation (UTF-8, lines ending in "\n"). The related-phrase
// appendix is looked for only when `related` was asked for, since an entry
// text could hold anything. A phrase line of the appendix begins with the
// headword and a tab ends the phrase; any other line continues the gloss
// before it, since glosses may run over several lines.
Translation ParseTranslation(const std::string& answer, bool related);

// Where the related-phrase lines of `answer` begin, after their heading,
// or npos.
size_t RelatedAppendixStart(const std::string& answer);

// The lines of `text`, without their "\n"; a last line without one too.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_ANSWER_H_
