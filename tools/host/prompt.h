// The interactive prompt, for a terminal: each line is looked up, and
// ":next", ":prev" and ":page" browse around the word last shown. Lines are
// edited and recalled with the editline library.
#ifndef VOKADIC_TOOLS_HOST_PROMPT_H_
#define VOKADIC_TOOLS_HOST_PROMPT_H_

#include "frontend/request.h"

namespace vokadic::host {
using namespace vokadic::frontend;

// Reads lines until end of input or ":quit". Returns the exit status, 0.
int RunPrompt(Session* session, const Options& options, bool json);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_PROMPT_H_
