#include "host/line_editor.h"

namespace vokadic::host {
namespace {

template <typename Pointer>
bool Find(const frontend::SharedLibrary& library, const char* name, Pointer* into,
          std::string* missing) {
  *into = reinterpret_cast<Pointer>(library.Symbol(name));
  if (*into == nullptr && missing->empty()) *missing = name;
  return *into != nullptr;
}

}  // namespace

bool LineEditor::Load(frontend::SharedLibrary* library, std::string* why) {
  if (!library->Load(VOKADIC_HOST_EDITLINE_LIBRARY, why)) return false;
  std::string missing;
  Find(*library, "readline", &readLine, &missing);
  Find(*library, "using_history", &usingHistory, &missing);
  Find(*library, "stifle_history", &stifleHistory, &missing);
  Find(*library, "read_history", &readHistory, &missing);
  Find(*library, "write_history", &writeHistory, &missing);
  Find(*library, "add_history", &addHistory, &missing);
  Find(*library, "clear_history", &clearHistory, &missing);
  Find(*library, "rl_completion_matches", &completionMatches, &missing);
  Find(*library, "rl_attempted_completion_function", &attemptedCompletionFunction, &missing);
  Find(*library, "rl_attempted_completion_over", &attemptedCompletionOver, &missing);
  Find(*library, "rl_catch_signals", &catchSignals, &missing);
  Find(*library, "rl_getc_function", &getcFunction, &missing);
  if (missing.empty()) return true;
  *why = std::string(VOKADIC_HOST_EDITLINE_LIBRARY) + " lacks " + missing;
  return false;
}

}  // namespace vokadic::host
