// A reply taken apart for a program: a translation's label, headword,
// phonetics and sense lines, its related phrases, a page's headwords; the
// strings a C caller reads through vokadic_text_answer_*.
#ifndef VOKADIC_TEXT_API_ANSWER_PARTS_H_
#define VOKADIC_TEXT_API_ANSWER_PARTS_H_

#include <string>
#include <vector>

#include "text/engine/request.h"
#include "text/output/answer.h"

namespace vokadic::text {

struct AnswerParts {
  Translation translation;          // label, headword, text, related
  std::vector<std::string> senses;  // the text's lines, the phonetics left out
  std::vector<std::string> entries; // a page's headwords
};

// The parts of `reply`: a translation (a lookup, or a neighbour with its
// entry) split as ReadTranslation splits it, with the IPA transcription
// at the head of its first line taken off the senses; a neighbour's
// headword alone; a page's lines. Empty for a reply that found nothing.
AnswerParts ReadAnswerParts(const Reply& reply);

// Whether `text` begins with a Chinese character (a CJK ideograph, of any
// block), as a Chinese lookup wants.
bool BeginsWithHan(const std::string& text);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_API_ANSWER_PARTS_H_
