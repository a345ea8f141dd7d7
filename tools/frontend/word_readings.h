// Other readings of a looked-up word that the engine's rules never try,
// for a host to ask when the word as it stands finds nothing: a possessive
// without its 's (user's -> user), a hyphenated compound written solid
// (e-mail -> email) and then its last part, which in English is the head
// of the compound (color-mapped -> mapped, non-free -> free). The engine's
// own prefix rule answers nonfree with free in the same way.
#ifndef VOKADIC_TOOLS_FRONTEND_WORD_READINGS_H_
#define VOKADIC_TOOLS_FRONTEND_WORD_READINGS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vokadic::frontend {

struct WordReading {
  std::string text;  // the whole text with its first word read otherwise
  std::string why;   // what was done, for the reader ("the possessive 's left out")
};

// The readings of the first word of `text` (up to its first space, without
// the punctuation around it), best first; the rest of the text follows
// each unchanged, so that a phrase can still be found after the word,
// except after a compound's last part, which makes no phrase with the
// words after the compound. Empty when the word is neither possessive nor
// hyphenated.
std::vector<WordReading> OtherReadings(std::string_view text);

}  // namespace vokadic::frontend

#endif  // VOKADIC_TOOLS_FRONTEND_WORD_READINGS_H_
