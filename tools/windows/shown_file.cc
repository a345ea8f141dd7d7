#include "windows/shown_file.h"

#include <cstdio>
#include <vector>

#include "windows/code_page.h"
#include "windows/dictionary_window.h"

namespace vokadic::windows {
namespace {

std::wstring ControlText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(control, text.data(), length + 1);
  return std::wstring(text.data());
}

std::wstring ListText(HWND list) {
  std::wstring out;
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  const LRESULT selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length == LB_ERR) continue;
    std::vector<wchar_t> item(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    out += (i == selected ? L"> " : L"  ") + std::wstring(item.data()) + L"\n";
  }
  return out;
}

std::wstring WithoutCarriageReturns(const std::wstring& text) {
  std::wstring out;
  for (const wchar_t c : text) {
    if (c != L'\r') out += c;
  }
  return out;
}

}  // namespace

bool WriteShownText(HWND window, const std::wstring& path) {
  const std::wstring back = IsWindowEnabled(GetDlgItem(window, kBackButton)) ? L"enabled" : L"disabled";
  const std::wstring shown =
      L"search:\n" + ControlText(GetDlgItem(window, kSearchBox)) + L"\n" +
      L"answer:\n" + WithoutCarriageReturns(ControlText(GetDlgItem(window, kAnswerPane))) + L"\n" +
      L"word list:\n" + ListText(GetDlgItem(window, kWordList)) +
      L"related:\n" + ListText(GetDlgItem(window, kRelatedList)) +
      L"back:\n" + back + L"\n";
  const std::string utf8 = Utf8FromWide(shown);
  const std::wstring temporary = path + L".part";
  FILE* file = _wfopen(temporary.c_str(), L"wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size();
  if (std::fclose(file) != 0 || !written) return false;
  return MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace vokadic::windows
