// The letter case a dictionary holds names, abbreviations and the pronoun
// I in. A word that running text writes in lower case (god, japan, nasa,
// i) and that the engine finds nothing for, or only another word for (god
// as a form of go, japan of jape), is asked capitalised and then in
// capitals; each counts only when the engine answers it as that very
// word, so polished, which it answers as a form of polish, stays itself.
#ifndef VOKADIC_TOOLS_FRONTEND_CASE_READINGS_H_
#define VOKADIC_TOOLS_FRONTEND_CASE_READINGS_H_

#include <string_view>
#include <vector>

#include "text/script/word_readings.h"

namespace vokadic::text {

// The first word of `text` capitalised (god: God) and in capitals (nasa,
// Unix: NASA, UNIX), each with `exact` set. None for a word the writer
// put in capitals or in mixed case (GOD, APIs), for a single letter other
// than i, for a word with anything but ASCII letters and inner hyphens,
// apostrophes and dots, and for one glued to digits or code's signs
// (2nd, i=0).
std::vector<WordReading> CasedReadings(std::string_view text);

// The first word of the headword an engine answer is for, without the
// punctuation around it: "go" in "单词: go" (GB2312, as the engine writes
// it), "take" in a phrase's "词组: take off". Empty when the answer has no
// label line.
std::string_view AnsweredWord(std::string_view answer);

// True when `a` and `b` are the same ASCII text, letter case aside.
bool EqualAsideCase(std::string_view a, std::string_view b);

// True when the answer is for `word`: its AnsweredWord is `word`, letter
// case and all when `exactCase`, else in any case (March answered as
// march).
bool AnswersWord(std::string_view answer, std::string_view word, bool exactCase);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_CASE_READINGS_H_
