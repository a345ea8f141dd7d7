// What the dictionary window shows for one request: the answer pane's
// text, the related phrases to follow, and the page of headwords around
// the word, all read from the engine's GB2312 answers.
#ifndef VOKADIC_TOOLS_WINDOWS_WINDOW_ANSWER_H_
#define VOKADIC_TOOLS_WINDOWS_WINDOW_ANSWER_H_

#include <string>
#include <vector>

#include "windows/engine_module.h"

namespace vokadic::windows {

struct ShownPhrase {
  std::wstring phrase;  // what following it looks up
  std::wstring gloss;
};

struct ShownAnswer {
  bool found = false;
  std::wstring headword;  // of the label line; the request itself for a miss
  std::wstring text;      // the answer pane's text, "\r\n" line breaks
  std::vector<ShownPhrase> related;
  std::vector<std::wstring> wordList;  // the headwords around it
  int wordListSelection = -1;          // the headword's index there
};

// How the request is looked up: a typed word in its sentence, or a phrase
// or headword picked from a list, taken whole.
enum class Asked { kTyped, kPicked };

// Half the width of the word list's page.
inline constexpr int kWordListHalf = 8;

ShownAnswer LookUpForWindow(SearchFunction search, const std::wstring& request, Asked asked);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_WINDOW_ANSWER_H_
