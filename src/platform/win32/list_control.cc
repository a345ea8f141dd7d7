// The hidden sorted list behind the word list: a real list control that is
// never shown, created with exactly the styles the engine relies on.
#include <cstring>

#include "platform/platform.h"
#include "platform/win32/windows_api.h"

namespace vokadic::platform {
namespace {

constexpr DWORD kListStyle = WS_POPUP | LBS_SORT;
constexpr int kListSide = 1;  // width and height of the invisible window

HWND AsWindow(ListHandle list) { return static_cast<HWND>(list); }

LRESULT Send(ListHandle list, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(AsWindow(list), message, wParam, lParam);
}

}  // namespace

ListHandle CreateList(ModuleHandle owner) {
  ++Counters().listsCreated;
  return ::CreateWindowExA(0, "LISTBOX", "", kListStyle, 0, 0, kListSide, kListSide,
                           nullptr, nullptr, static_cast<HINSTANCE>(owner), nullptr);
}

void DestroyList(ListHandle list) {
  if (list != nullptr) ::DestroyWindow(AsWindow(list));
}

int32_t ListCount(ListHandle list) {
  if (list == nullptr) return 0;
  const LRESULT count = Send(list, LB_GETCOUNT, 0, 0);
  return count < 0 ? 0 : static_cast<int32_t>(count);
}

int32_t ListFindExact(ListHandle list, const char* text) {
  if (list == nullptr) return -1;
  // From index 0: the control searches from index 1 and wraps to 0 last.
  return static_cast<int32_t>(
      Send(list, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>(text)));
}

int32_t ListAdd(ListHandle list, const char* text) {
  if (list == nullptr) return -1;
  const LRESULT index = Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  if (index < 0) return -1;
  ++Counters().entriesAdded;
  return static_cast<int32_t>(index);
}

void ListAddMany(ListHandle list, const char* const* texts, int32_t count) {
  // The control has no batch insert; each add finds its place at once.
  for (int32_t i = 0; i < count; ++i) ListAdd(list, texts[i]);
}

void ListDelete(ListHandle list, int32_t index) {
  if (list == nullptr || index < 0) return;
  Send(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

int32_t ListGetText(ListHandle list, int32_t index, char* buffer, size_t capacity) {
  if (capacity > 0) buffer[0] = '\0';
  if (list == nullptr || index < 0) return -1;
  const LRESULT bound = Send(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (bound < 0) return -1;
  // LB_GETTEXT writes the whole text with no size given. The length the
  // control reports may exceed the real one under a double-byte code page,
  // so a text that might not fit is fetched into a block of that length
  // and copied only when it really fits.
  const size_t room = static_cast<size_t>(bound) + 1;
  if (room <= capacity) {
    const LRESULT length =
        Send(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    if (length < 0) {
      buffer[0] = '\0';
      return -1;
    }
    return static_cast<int32_t>(length);
  }
  // Straight from the process heap: this block is the list's own business
  // and must not count against failures that tests inject.
  char* whole = static_cast<char*>(::HeapAlloc(::GetProcessHeap(), 0, room));
  if (whole == nullptr) return -1;
  const LRESULT length =
      Send(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(whole));
  int32_t result = -1;
  if (length >= 0 && static_cast<size_t>(length) < capacity) {
    std::memcpy(buffer, whole, static_cast<size_t>(length) + 1);
    result = static_cast<int32_t>(length);
  }
  ::HeapFree(::GetProcessHeap(), 0, whole);
  return result;
}

}  // namespace vokadic::platform
