// The user's own text as it may be shown back on a terminal: control
// characters (which could move the cursor, retitle the window or worse)
// are written as visible escapes.
#ifndef VOKADIC_TOOLS_FRONTEND_SHOWN_TEXT_H_
#define VOKADIC_TOOLS_FRONTEND_SHOWN_TEXT_H_

#include <string>

namespace vokadic::text {

// `utf8` with each C0 control and DEL written as \xHH and each C1 control
// (U+0080..U+009F) as \uHHHH; everything else as it is.
std::string ShownText(const std::string& utf8);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_SHOWN_TEXT_H_
