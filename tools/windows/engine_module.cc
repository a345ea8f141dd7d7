#include "windows/engine_module.h"

#include <windows.h>

#include <vector>

#include "windows/code_page.h"

namespace vokadic::windows {
namespace {

constexpr wchar_t kLibraryName[] = L"vokadic.dll";
constexpr char kExportName[] = "SearchWords";
// Long paths are allowed on newer systems; grow the buffer up to this.
constexpr DWORD kMaxPathChars = 32768;
constexpr DWORD kFirstPathChars = MAX_PATH;

std::wstring ProgramPath() {
  std::vector<wchar_t> path(kFirstPathChars);
  while (path.size() <= kMaxPathChars) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return std::wstring(path.data(), length);
    path.resize(path.size() * 2);  // cut short: try a longer buffer
  }
  return {};
}

}  // namespace

std::wstring BesideProgram(const wchar_t* name) {
  const std::wstring program = ProgramPath();
  const size_t slash = program.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return program.substr(0, slash + 1) + name;
}

SearchFunction LoadEngineBesideProgram(std::string* error) {
  const std::wstring path = BesideProgram(kLibraryName);
  if (path.empty()) {
    *error = "cannot tell the program's own folder";
    return nullptr;
  }
  // The altered search path resolves the DLL's own imports from its folder
  // first, not from the current directory.
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    *error = "cannot load " + Utf8FromWide(path) + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  auto* search = reinterpret_cast<SearchFunction>(
      reinterpret_cast<void*>(GetProcAddress(module, kExportName)));
  if (search == nullptr) {
    *error = Utf8FromWide(path) + " exports no " + kExportName;
    FreeLibrary(module);
  }
  return search;
}

}  // namespace vokadic::windows
