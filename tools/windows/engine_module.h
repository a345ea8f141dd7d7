// Loading vokadic.dll the way a Windows host should: from the folder the
// program itself lives in, by its full path, never from the current
// directory or the search path (a planted DLL there would be run instead).
#ifndef VOKADIC_TOOLS_WINDOWS_ENGINE_MODULE_H_
#define VOKADIC_TOOLS_WINDOWS_ENGINE_MODULE_H_

#include <cstdint>
#include <string>

namespace vokadic::windows {

using SearchFunction = int32_t(__stdcall*)(char*, char*, int32_t, int32_t, uint32_t);

// The full path of the file `name` in the running program's folder; empty
// when the program's own path cannot be read.
std::wstring BesideProgram(const wchar_t* name);

// SearchWords of the vokadic.dll beside the program, or nullptr with
// `error` saying why (in UTF-8).
SearchFunction LoadEngineBesideProgram(std::string* error);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_ENGINE_MODULE_H_
