// Other readings of a looked-up word that the engine's rules never try,
// for a host to ask when the word as it stands finds nothing: a possessive
// without its 's (user's -> user), a hyphenated compound written solid
// (e-mail -> email), then its last part, which in English is the head of
// the compound (color-mapped -> mapped), then its first part (color); and
// the word as running text writes it: a trademark or a parenthesised
// ending after it (LITE(tm), file(s)), an abbreviation with or without its
// dots (U.S -> U.S., US), the parts of a dotted word (non-free.pl,
// example.com). The engine's own prefix rule answers nonfree with free in
// the same way.
#ifndef VOKADIC_TOOLS_FRONTEND_WORD_READINGS_H_
#define VOKADIC_TOOLS_FRONTEND_WORD_READINGS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vokadic::text {

struct WordReading {
  std::string text;  // the whole text with its first word read otherwise
  std::string why;   // what was done, for the reader ("the possessive 's left out")
  // When set, the reading counts only when the engine answers it as this
  // very word, letter case and all: US for U.S. is no answer when the
  // engine finds only "us".
  std::string exact;
};

// The first word of a text and what surrounds it: `lead` and `trail`, the
// punctuation before and after it, up to the first space; `rest`, from
// that space on. `word` begins and ends with an ASCII letter, or is empty.
struct FirstWord {
  std::string_view lead, word, trail, rest;
};
FirstWord SplitFirstWord(std::string_view text);

// What was done to a text, `also`, and then `why`, for a reading made
// after another one ("the possessive 's left out; the compound written
// without its hyphens").
std::string AddWhy(const std::string& also, std::string why);

// The readings of the first word of `text` (up to its first space, without
// the punctuation around it), best first; the rest of the text follows
// each unchanged, so that a phrase can still be found after the word,
// except after a part of a compound or of a dotted word, which makes no
// phrase with the words after the whole. Empty when the word is none of
// the above.
std::vector<WordReading> OtherReadings(std::string_view text);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_WORD_READINGS_H_
