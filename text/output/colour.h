// Colours for a text answer on a terminal: the headword, phonetics, parts
// of speech, field marks and the English definitions each told apart by
// SGR escapes. Applied to TextReport's lines after they are made, so the
// text itself stays what every other output shows.
#ifndef VOKADIC_TEXT_OUTPUT_COLOUR_H_
#define VOKADIC_TEXT_OUTPUT_COLOUR_H_

#include <optional>
#include <string>
#include <string_view>

namespace vokadic::text {

enum class ColourWhen { kAuto, kAlways, kNever };

// "auto", "always" or "never"; nullopt for anything else.
std::optional<ColourWhen> ParseColourWhen(std::string_view text);

// Whether to colour: kAuto colours a terminal unless NO_COLOR is set to
// anything but the empty string (no-color.org), or TERM is "dumb".
bool UseColour(ColourWhen when, bool outputIsTerminal, const char* noColor, const char* term);

// `text` (TextReport's form: lines ending in "\n") with escapes added. A
// line "单词: KEY" or "词组: KEY" shows KEY bold; "[...]" without Han
// characters (phonetics) cyan and with them (field marks such as [计])
// magenta; a part-of-speech tag ("vt.", "n.") green; a line of English
// definition (no Han character) blue; the related phrases' heading bold
// and each phrase yellow. Every escape is closed on its line.
std::string Colourize(std::string_view text);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_OUTPUT_COLOUR_H_
