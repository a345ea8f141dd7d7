// What a supplement of a stack (kSupplementFileName) may answer: the word
// it holds, or a regular inflection of one (gamesters: gamester), never a
// reduction by the engine's other rules to a rare headword (goverment:
// gover), which would hide a misspelling of a common word from the
// suggestions of the dictionaries before it.
#ifndef VOKADIC_TOOLS_FRONTEND_SUPPLEMENT_ANSWERS_H_
#define VOKADIC_TOOLS_FRONTEND_SUPPLEMENT_ANSWERS_H_

#include <string_view>

namespace vokadic::text {

// True when `word` is `headword` or, for a headword of five letters or
// more, `headword` with a regular ending (-s, -es, -ed, -ing, -er, -est;
// -d, -r, -st after an e; y to -ies/-ied/-ier/-iest; a silent e dropped
// before -ing, -ed, -er, -est; a last consonant doubled), letter case
// aside.
bool IsRegularInflection(std::string_view word, std::string_view headword);

// True when the engine `answer` (GB2312, its label line first) may stand
// as a supplement's answer for `word`, the first word of the source.
bool SupplementMayAnswer(std::string_view answer, std::string_view word);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_SUPPLEMENT_ANSWERS_H_
