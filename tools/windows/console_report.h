// An answer as the console host prints it, in UTF-8: the same text the
// Linux host prints for it.
#ifndef VOKADIC_TOOLS_WINDOWS_CONSOLE_REPORT_H_
#define VOKADIC_TOOLS_WINDOWS_CONSOLE_REPORT_H_

#include <string>

#include "windows/engine_request.h"

namespace vokadic::windows {

// `answer` is the engine's answer converted to UTF-8 with "\n" line
// breaks; `request` the text as given. A miss says so in one line.
std::string ConsoleReport(Mode mode, const Options& options, const std::string& request,
                          bool found, const std::string& answer);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_CONSOLE_REPORT_H_
