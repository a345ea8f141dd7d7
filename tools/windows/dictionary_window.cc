#include "windows/dictionary_window.h"

#include <vector>

#include "windows/shown_file.h"
#include "windows/window_answer.h"
#include "windows/window_font.h"

namespace vokadic::windows {
namespace {

constexpr wchar_t kClassName[] = L"VokadicDictionaryWindow";
constexpr wchar_t kTitle[] = L"vokadic";
constexpr int kFontPoints = 11;
constexpr int kInitialWidth = 760;
constexpr int kInitialHeight = 520;
// Layout, in pixels.
constexpr int kMargin = 8;
constexpr int kRowHeight = 28;
constexpr int kLabelHeight = 20;
constexpr int kBackWidth = 72;
constexpr int kLookUpWidth = 96;
constexpr int kWordListWidth = 210;
constexpr int kAnswerPercent = 62;  // of the right column's height
constexpr int kPercent = 100;
constexpr int kLabelWordList = 201;
constexpr int kLabelRelated = 202;
// Enough for a phrase the engine reads; the box takes no more.
constexpr int kSearchLimit = 255;

struct Step {
  std::wstring request;
  Asked asked;
};

struct State {
  const WindowSetup* setup = nullptr;
  std::vector<Step> history;
  ShownAnswer shown;
  HFONT font = nullptr;
};

State* StateOf(HWND window) { return reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

HWND Item(HWND window, int id) { return GetDlgItem(window, id); }

void AddControl(HWND window, const wchar_t* cls, const wchar_t* text, DWORD style, int id, HFONT font) {
  HWND control = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)),
                                 nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CreateControls(HWND window, HFONT font) {
  AddControl(window, L"BUTTON", L"< Back", BS_PUSHBUTTON | WS_TABSTOP, kBackButton, font);
  AddControl(window, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kSearchBox, font);
  AddControl(window, L"BUTTON", L"Look up", BS_DEFPUSHBUTTON | WS_TABSTOP, kLookUpButton, font);
  AddControl(window, L"STATIC", L"Word list", SS_LEFT, kLabelWordList, font);
  AddControl(window, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, kWordList, font);
  AddControl(window, L"EDIT", L"",
             WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
             kAnswerPane, font);
  AddControl(window, L"STATIC", L"Related phrases", SS_LEFT, kLabelRelated, font);
  AddControl(window, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, kRelatedList, font);
  SendMessageW(Item(window, kSearchBox), EM_SETLIMITTEXT, kSearchLimit, 0);
  EnableWindow(Item(window, kBackButton), FALSE);
}

void Place(HWND window, int id, int x, int y, int width, int height) {
  MoveWindow(Item(window, id), x, y, width > 0 ? width : 0, height > 0 ? height : 0, TRUE);
}

void Layout(HWND window, int width, int height) {
  const int searchX = kMargin + kBackWidth + kMargin;
  const int lookUpX = width - kMargin - kLookUpWidth;
  Place(window, kBackButton, kMargin, kMargin, kBackWidth, kRowHeight);
  Place(window, kSearchBox, searchX, kMargin, lookUpX - kMargin - searchX, kRowHeight);
  Place(window, kLookUpButton, lookUpX, kMargin, kLookUpWidth, kRowHeight);
  const int top = kMargin + kRowHeight + kMargin;
  const int bottom = height - kMargin;
  Place(window, kLabelWordList, kMargin, top, kWordListWidth, kLabelHeight);
  Place(window, kWordList, kMargin, top + kLabelHeight, kWordListWidth, bottom - top - kLabelHeight);
  const int rightX = kMargin + kWordListWidth + kMargin;
  const int rightWidth = width - kMargin - rightX;
  const int answerHeight = (bottom - top) * kAnswerPercent / kPercent;
  Place(window, kAnswerPane, rightX, top, rightWidth, answerHeight);
  const int relatedTop = top + answerHeight + kMargin;
  Place(window, kLabelRelated, rightX, relatedTop, rightWidth, kLabelHeight);
  Place(window, kRelatedList, rightX, relatedTop + kLabelHeight, rightWidth,
        bottom - relatedTop - kLabelHeight);
}

void FillList(HWND list, const std::vector<std::wstring>& items, int selection) {
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& item : items) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

// Shows the answer to `step`; the new step goes on the history unless it
// is Back's.
void Show(HWND window, State* state, const Step& step, bool remember) {
  state->shown = LookUpForWindow(state->setup->search, step.request, step.asked);
  if (remember) state->history.push_back(step);
  SetWindowTextW(Item(window, kSearchBox), step.request.c_str());
  SetWindowTextW(Item(window, kAnswerPane), state->shown.text.c_str());
  FillList(Item(window, kWordList), state->shown.wordList, state->shown.wordListSelection);
  std::vector<std::wstring> related;
  for (const ShownPhrase& p : state->shown.related) related.push_back(p.phrase + L"    " + p.gloss);
  FillList(Item(window, kRelatedList), related, -1);
  EnableWindow(Item(window, kBackButton), state->history.size() > 1);
  const std::wstring title = std::wstring(kTitle) + L" - " + state->shown.headword;
  SetWindowTextW(window, title.c_str());
  if (!state->setup->shownFile.empty()) PostMessageW(window, kWriteShownMessage, 0, 0);
}

std::wstring SearchText(HWND window) {
  const int length = GetWindowTextLengthW(Item(window, kSearchBox));
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(Item(window, kSearchBox), text.data(), length + 1);
  return std::wstring(text.data());
}

void OnCommand(HWND window, State* state, int id, int code) {
  if (id == kLookUpButton && code == BN_CLICKED) {
    const std::wstring request = SearchText(window);
    if (!request.empty()) Show(window, state, {request, Asked::kTyped}, true);
  } else if (id == kBackButton && code == BN_CLICKED && state->history.size() > 1) {
    state->history.pop_back();
    Show(window, state, state->history.back(), false);
  } else if (id == kWordList && code == LBN_SELCHANGE) {
    const auto index = SendMessageW(Item(window, kWordList), LB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<size_t>(index) < state->shown.wordList.size()) {
      Show(window, state, {state->shown.wordList[static_cast<size_t>(index)], Asked::kPicked}, true);
    }
  } else if (id == kRelatedList && code == LBN_SELCHANGE) {
    const auto index = SendMessageW(Item(window, kRelatedList), LB_GETCURSEL, 0, 0);
    if (index >= 0 && static_cast<size_t>(index) < state->shown.related.size()) {
      Show(window, state, {state->shown.related[static_cast<size_t>(index)].phrase, Asked::kPicked}, true);
    }
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  State* state = StateOf(window);
  switch (message) {
    case WM_CREATE: {
      auto* created = new State;
      created->setup = static_cast<const WindowSetup*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
      created->font = CreateChineseFont(window, kFontPoints);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
      CreateControls(window, created->font);
      return 0;
    }
    case WM_SIZE:
      Layout(window, LOWORD(l), HIWORD(l));
      return 0;
    case WM_COMMAND:
      if (state != nullptr) OnCommand(window, state, LOWORD(w), HIWORD(w));
      return 0;
    case kWriteShownMessage:
      if (state != nullptr) WriteShownText(window, state->setup->shownFile);
      return 0;
    case WM_DESTROY:
      if (state != nullptr) {
        DeleteObject(state->font);
        delete state;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      }
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

}  // namespace

HWND CreateDictionaryWindow(HINSTANCE instance, const WindowSetup* setup, int show) {
  WNDCLASSEXW cls = {};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = WindowProcedure;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kClassName;
  if (!RegisterClassExW(&cls)) return nullptr;
  HWND window = CreateWindowExW(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                CW_USEDEFAULT, CW_USEDEFAULT, kInitialWidth, kInitialHeight, nullptr,
                                nullptr, instance, const_cast<WindowSetup*>(setup));
  if (window == nullptr) return nullptr;
  ShowWindow(window, show);
  UpdateWindow(window);
  SetFocus(Item(window, kSearchBox));
  return window;
}

}  // namespace vokadic::windows
