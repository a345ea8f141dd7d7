// The editline functions the prompt uses, loaded when the prompt starts:
// batch runs and single lookups, nearly every start of the host, never
// load editline and the three libraries it needs (half a millisecond of
// every start when linked).
#ifndef VOKADIC_TOOLS_HOST_LINE_EDITOR_H_
#define VOKADIC_TOOLS_HOST_LINE_EDITOR_H_

#include <editline/readline.h>

#include <string>

#include "text/engine/host_system.h"

namespace vokadic::host {

struct LineEditor {
  decltype(&readline) readLine = nullptr;
  decltype(&using_history) usingHistory = nullptr;
  decltype(&stifle_history) stifleHistory = nullptr;
  decltype(&read_history) readHistory = nullptr;
  decltype(&write_history) writeHistory = nullptr;
  decltype(&add_history) addHistory = nullptr;
  decltype(&clear_history) clearHistory = nullptr;
  decltype(&rl_completion_matches) completionMatches = nullptr;
  // The editor's settings, as variables of the library.
  decltype(&rl_attempted_completion_function) attemptedCompletionFunction = nullptr;
  decltype(&rl_attempted_completion_over) attemptedCompletionOver = nullptr;
  decltype(&rl_catch_signals) catchSignals = nullptr;
  decltype(&rl_getc_function) getcFunction = nullptr;

  // Loads editline into `library`, which must outlive this. False with
  // `why` when it cannot be loaded or lacks one of the names above.
  bool Load(text::SharedLibrary* library, std::string* why);
};

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_LINE_EDITOR_H_
