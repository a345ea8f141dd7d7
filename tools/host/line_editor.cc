#include "host/line_editor.h"

namespace vokadic::host {

bool LineEditor::Load(text::SharedLibrary* library, std::string* why) {
  if (!library->Load(VOKADIC_HOST_EDITLINE_LIBRARY, why)) return false;
  std::string missing;  // the first name the library lacks
  const auto find = [&](const char* name, auto* into) {
    if (!library->Find(name, into) && missing.empty()) missing = name;
  };
  find("readline", &readLine);
  find("using_history", &usingHistory);
  find("stifle_history", &stifleHistory);
  find("read_history", &readHistory);
  find("write_history", &writeHistory);
  find("add_history", &addHistory);
  find("clear_history", &clearHistory);
  find("rl_completion_matches", &completionMatches);
  find("rl_attempted_completion_function", &attemptedCompletionFunction);
  find("rl_attempted_completion_over", &attemptedCompletionOver);
  find("rl_catch_signals", &catchSignals);
  find("rl_getc_function", &getcFunction);
  if (missing.empty()) return true;
  *why = std::string(VOKADIC_HOST_EDITLINE_LIBRARY) + " lacks " + missing;
  return false;
}

}  // namespace vokadic::host
