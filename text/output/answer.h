// The parts of an answer, for programs: a translation is a label line
// ("单词: apple" or "词组: take off"), then the entry text or gloss, then,
// when asked for, the related phrases under their heading; a page is one
// headword per line.
#ifndef VOKADIC_TOOLS_FRONTEND_ANSWER_H_
#define VOKADIC_TOOLS_FRONTEND_ANSWER_H_

#include <string>
#include <string_view>
#include <vector>

namespace vokadic::text {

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

// The same parts as views into the answer they were read from (the label
// into a constant), for a caller that writes them out at once: no part is
// copied. Every part is cut from the answer at a line break, a tab or the
// label's ": ", all ASCII, so each part of UTF-8 text is UTF-8 too.
struct RelatedPhraseView {
  std::string_view phrase;
  std::string_view gloss;
};

struct TranslationView {
  std::string_view label;
  std::string_view headword;
  std::string_view text;
  std::vector<RelatedPhraseView> related;
};

// Splits a translation (UTF-8, lines ending in "\n"). The related-phrase
// appendix is looked for only when `related` was asked for, since an entry
// text could hold anything. A phrase line of the appendix begins with the
// headword and a tab ends the phrase; any other line continues the gloss
// before it, since glosses may run over several lines.
TranslationView ReadTranslation(std::string_view answer, bool related);
// ReadTranslation's parts as strings of their own.
Translation ParseTranslation(const std::string& answer, bool related);

// The bytes of one related phrase in the answer it was read from: its line
// and the lines its gloss runs on to, without the last line's "\n".
std::string_view RelatedEntryBytes(const RelatedPhraseView& entry);

// Where the related-phrase lines of `answer` begin, after their heading,
// or npos.
size_t RelatedAppendixStart(std::string_view answer);

// Calls `line` with each line of `text`, without its "\n"; a last line
// without one too.
template <class LineFunction>
void ForEachLine(std::string_view text, LineFunction line) {
  while (!text.empty()) {
    const size_t end = text.find('\n');
    line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The lines of `text`, without their "\n"; a last line without one too.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_ANSWER_H_
