#include "windows/console_output.h"

#include <windows.h>

#include <climits>
#include <cstdio>

#include "windows/code_page.h"

namespace vokadic::windows {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

bool WriteAll(HANDLE handle, const char* bytes, size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const DWORD chunk = size > INT_MAX ? INT_MAX : static_cast<DWORD>(size);
    if (!WriteFile(handle, bytes, chunk, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

}  // namespace

bool WriteUtf8(Stream stream, const std::string& utf8) {
  HANDLE handle = GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return false;
  if (!IsConsole(handle)) return WriteAll(handle, utf8.data(), utf8.size());
  SetConsoleOutputCP(CP_UTF8);
  const std::wstring wide = WithCarriageReturns(WideFromUtf8(utf8));
  DWORD written = 0;
  return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
}

bool ReadLineUtf8(std::string* line) {
  static bool prepared = false;
  if (!prepared) {
    // Typed lines arrive in the console's input code page.
    if (IsConsole(GetStdHandle(STD_INPUT_HANDLE))) SetConsoleCP(CP_UTF8);
    prepared = true;
  }
  line->clear();
  int c = 0;
  bool any = false;
  while ((c = std::getchar()) != EOF) {
    any = true;
    if (c == '\n') break;
    *line += static_cast<char>(c);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return any;
}

}  // namespace vokadic::windows
