// The console host's command line, as the Linux host reads it where the
// two share a meaning: options, then an optional command (lookup, next,
// prev, page) as the first word, then the text or "-" for standard input.
#ifndef VOKADIC_TOOLS_WINDOWS_CONSOLE_ARGUMENTS_H_
#define VOKADIC_TOOLS_WINDOWS_CONSOLE_ARGUMENTS_H_

#include <string>
#include <vector>

#include "windows/engine_request.h"

namespace vokadic::windows {

struct ConsoleArguments {
  Mode mode = Mode::kLookup;
  Options options;
  std::string text;       // the words joined with spaces, trimmed
  bool batch = false;     // "-": one request per line of standard input
  bool help = false;
  bool version = false;
};

// Reads UTF-8 `args` (without the program's name); false with `error`
// for a command line that asks nothing or asks what has no effect.
bool ParseConsoleArguments(const std::vector<std::string>& args, ConsoleArguments* out,
                           std::string* error);

// `text` without the spaces and tabs around it.
std::string Trimmed(const std::string& text);

extern const char kConsoleUsage[];

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_CONSOLE_ARGUMENTS_H_
