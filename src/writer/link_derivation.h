// A headword's phrase links, derived from the phrases that hold the word.
#ifndef VOKADIC_WRITER_LINK_DERIVATION_H_
#define VOKADIC_WRITER_LINK_DERIVATION_H_

#include <vector>

#include "writer/dictionary_writer.h"

namespace vokadic::writer {

// Replaces every headword's links with one link per phrase that holds the
// headword as a whole word: its bytes exactly, with no ASCII letter right
// before or after them. A phrase that holds the word twice is linked at the
// first place. A headword is not linked to a phrase equal to itself.
// The links are in the order of OrderLinks.
void DeriveLinks(Dictionary* dictionary);

// Puts one word's links in the order the data files hold them:
//  1. phrases that begin with the word, ascending by unsigned bytes; then
//  2. phrases in which the word stands further in, shortest first (ties:
//     by the word's offset, then by bytes).
// The related lists read links first to last, so they list the phrases of
// the word alphabetically. Phrase detection tries links last to first and
// takes the first that fits the context; two phrases that begin with the
// word and both fit at one place of the context are one a prefix of the
// other, so the longer sorts later and is met first. Among the phrases of
// part 2 the scan likewise meets the longest first.
void OrderLinks(std::vector<LinkSpec>* links);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_LINK_DERIVATION_H_
