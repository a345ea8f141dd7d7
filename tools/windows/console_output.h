// Standard output in UTF-8: a console is switched to the UTF-8 code page
// and written in UTF-16, so it shows Chinese whatever its code page was; a
// pipe or file gets the UTF-8 bytes as they are.
#ifndef VOKADIC_TOOLS_WINDOWS_CONSOLE_OUTPUT_H_
#define VOKADIC_TOOLS_WINDOWS_CONSOLE_OUTPUT_H_

#include <string>

namespace vokadic::windows {

enum class Stream { kOutput, kError };

// False when the text could not be written (a closed pipe, a full disk).
bool WriteUtf8(Stream stream, const std::string& utf8);

// Standard input's next line in UTF-8, without its "\n" or "\r\n"; false
// at its end.
bool ReadLineUtf8(std::string* line);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_CONSOLE_OUTPUT_H_
