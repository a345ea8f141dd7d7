// Text between the program's UTF-16 or UTF-8 and the engine's GB2312, with
// the system's code page 936 tables, so the program agrees byte for byte
// with what the system itself would convert.
#ifndef VOKADIC_TOOLS_WINDOWS_CODE_PAGE_H_
#define VOKADIC_TOOLS_WINDOWS_CODE_PAGE_H_

#include <string>

namespace vokadic::windows {

std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);
// GB2312 bytes from UTF-16; false when a character has no GB2312 form (the
// system would put a "?" there, which the engine would look up).
bool Gb2312FromWide(const std::wstring& wide, std::string* gb2312);
std::wstring WideFromGb2312(const std::string& gb2312);

// The engine's "\r\n" line breaks as "\n", and back, for an edit control.
std::string WithLineFeeds(const std::string& text);
std::wstring WithCarriageReturns(const std::wstring& text);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_CODE_PAGE_H_
