// vokadic-window.exe: a dictionary window over vokadic.dll, loaded from the
// program's own folder.
//
// For tests, the command line can name a file that receives the text the
// window's controls show after each answer (--shown-file PATH), and a
// script of what a person would do, run in order once the window is up:
//   --look-up TEXT       type TEXT into the search box and press Look up
//   --follow-related N   click the Nth related phrase (from 0)
//   --pick-word N        click the Nth headword of the word list
//   --back               press Back
//   --close              close the window

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "windows/code_page.h"
#include "windows/dictionary_window.h"
#include "windows/engine_module.h"

namespace {

using namespace vokadic::windows;

constexpr int kBadUsage = 2;

struct Action {
  std::wstring name;
  std::wstring value;
};

// Lets the window handle everything that is waiting, as it would between
// one thing a person does and the next.
void Settle() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the main loop, which ends on it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A click on a list item: the selection moves and the list tells its
// parent, as it does for the mouse.
void ClickListItem(HWND window, int id, const std::wstring& value) {
  HWND list = GetDlgItem(window, id);
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(_wtoi(value.c_str())), 0);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void Run(HWND window, const Action& action) {
  if (action.name == L"--look-up") {
    SetWindowTextW(GetDlgItem(window, kSearchBox), action.value.c_str());
    SendMessageW(GetDlgItem(window, kLookUpButton), BM_CLICK, 0, 0);
  } else if (action.name == L"--follow-related") {
    ClickListItem(window, kRelatedList, action.value);
  } else if (action.name == L"--pick-word") {
    ClickListItem(window, kWordList, action.value);
  } else if (action.name == L"--back") {
    SendMessageW(GetDlgItem(window, kBackButton), BM_CLICK, 0, 0);
  } else if (action.name == L"--close") {
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  Settle();
}

bool TakesValue(const std::wstring& name) {
  return name == L"--look-up" || name == L"--follow-related" || name == L"--pick-word" ||
         name == L"--shown-file";
}

bool ReadArguments(WindowSetup* setup, std::vector<Action>* actions) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  bool ok = args != nullptr;
  for (int i = 1; ok && i < count; ++i) {
    const std::wstring name = args[i];
    const bool valued = TakesValue(name);
    if (valued && i + 1 == count) ok = false;
    if (!ok) break;
    const std::wstring value = valued ? args[++i] : L"";
    if (name == L"--shown-file") {
      setup->shownFile = value;
    } else if (valued || name == L"--back" || name == L"--close") {
      actions->push_back({name, value});
    } else {
      ok = false;
    }
  }
  LocalFree(args);
  return ok;
}

void Tell(const WindowSetup& setup, const std::string& message) {
  if (setup.shownFile.empty()) {
    MessageBoxW(nullptr, WideFromUtf8(message).c_str(), L"vokadic", MB_ICONERROR | MB_OK);
    return;
  }
  // A test has no one to read a message box.
  FILE* file = _wfopen(setup.shownFile.c_str(), L"wb");
  if (file == nullptr) return;
  const std::string text = "error:\n" + message + "\n";
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  WindowSetup setup;
  std::vector<Action> actions;
  if (!ReadArguments(&setup, &actions)) {
    Tell(setup, "usage: vokadic-window [--shown-file PATH] [--look-up TEXT] [--follow-related N] "
                "[--pick-word N] [--back] [--close]");
    return kBadUsage;
  }
  std::string error;
  setup.search = LoadEngineBesideProgram(&error);
  if (setup.search == nullptr) {
    Tell(setup, error);
    return kBadUsage;
  }
  HWND window = CreateDictionaryWindow(instance, &setup, show);
  if (window == nullptr) {
    Tell(setup, "cannot create the window");
    return kBadUsage;
  }
  Settle();
  for (const Action& action : actions) Run(window, action);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;  // Tab and Enter, as in a dialog
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}
