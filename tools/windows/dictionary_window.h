// The dictionary window: a search box with Back and Look up, the engine's
// word list around the word, the answer pane, and the related phrases,
// each of which a click follows.
#ifndef VOKADIC_TOOLS_WINDOWS_DICTIONARY_WINDOW_H_
#define VOKADIC_TOOLS_WINDOWS_DICTIONARY_WINDOW_H_

#include <windows.h>

#include <string>

#include "windows/engine_module.h"

namespace vokadic::windows {

// Control identifiers; the Look up button is IDOK so that Enter in the
// search box presses it.
enum ControlId : int {
  kSearchBox = 101,
  kBackButton = 102,
  kWordList = 103,
  kAnswerPane = 104,
  kRelatedList = 105,
};
inline constexpr int kLookUpButton = IDOK;

// Sent to the window to ask for its shown text to be written to the file
// named at creation (see window_main.cc); also written after each answer.
inline constexpr UINT kWriteShownMessage = WM_APP + 1;

struct WindowSetup {
  SearchFunction search = nullptr;
  std::wstring shownFile;  // where the shown text is written; empty: nowhere
};

// Registers the class and creates the window, shown; nullptr on failure.
// `setup` must outlive the window.
HWND CreateDictionaryWindow(HINSTANCE instance, const WindowSetup* setup, int show);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_DICTIONARY_WINDOW_H_
