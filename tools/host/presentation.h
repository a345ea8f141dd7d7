// How a single answer reaches a person: coloured on a terminal, and through
// a pager when it is taller than the screen, as git does.
#ifndef VOKADIC_TOOLS_HOST_PRESENTATION_H_
#define VOKADIC_TOOLS_HOST_PRESENTATION_H_

#include <string>

#include "text/engine/host_config.h"
#include "text/output/colour.h"

namespace vokadic::host {

// Run when $PAGER is unset: quits at once for text that fits (-F), keeps
// the colours (-R) and leaves the text on the screen (-X).
inline constexpr char kDefaultPager[] = "less -FRX";

struct Presentation {
  bool colour = false;
  std::string pager;  // the shell command; empty for none
  int rows = 0;       // the terminal's height
  int columns = 0;
};

// Colour as UseColour says; a pager only when standard output is a
// terminal, `noPager` is false and $PAGER is not empty or "cat"
// ($PAGER, else kDefaultPager when less is on PATH).
Presentation ChoosePresentation(text::ColourWhen colour, bool noPager,
                                const text::Environment& environment);

// The rows `text` takes on a screen `columns` wide (a long line wraps,
// counted by its characters).
int ScreenRows(const std::string& text, int columns);

// Writes `text` to standard output, coloured or not, through the pager
// when it takes more rows than the terminal has. A pager that cannot be
// started leaves the text to standard output.
void Present(const Presentation& presentation, const std::string& text);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_PRESENTATION_H_
