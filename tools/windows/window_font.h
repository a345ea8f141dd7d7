// The font the window's controls use: one that holds the GB2312
// characters, since the system's default dialog font may not.
#ifndef VOKADIC_TOOLS_WINDOWS_WINDOW_FONT_H_
#define VOKADIC_TOOLS_WINDOWS_WINDOW_FONT_H_

#include <windows.h>

namespace vokadic::windows {

// The first installed of the usual Chinese faces, else whatever face the
// font mapper gives for the GB2312 character set. The caller deletes it.
HFONT CreateChineseFont(HWND window, int points);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_WINDOW_FONT_H_
