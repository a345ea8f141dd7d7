// The text the window's controls show, written to a file in UTF-8, read
// back from the controls themselves (what a person sees, not what the
// program meant to put there), for the tests under Wine.
#ifndef VOKADIC_TOOLS_WINDOWS_SHOWN_FILE_H_
#define VOKADIC_TOOLS_WINDOWS_SHOWN_FILE_H_

#include <windows.h>

#include <string>

namespace vokadic::windows {

// Sections "search:", "answer:", "word list:" (the selected item marked
// with "> "), "related:" and "back:" (enabled or not), each followed by its
// lines. Written to a temporary file and moved over `path`, so a reader
// never sees half of it. False when it could not be written.
bool WriteShownText(HWND window, const std::wstring& path);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_SHOWN_FILE_H_
