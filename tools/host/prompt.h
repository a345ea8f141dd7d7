// The interactive prompt, for a terminal: each line is looked up, and
// ":next", ":prev" and ":page" browse around the word last shown. Lines are
// edited and recalled with the editline library; the history is kept in a
// file across sessions, Tab completes headwords, Ctrl-C clears the line
// and Ctrl-D leaves.
#ifndef VOKADIC_TOOLS_HOST_PROMPT_H_
#define VOKADIC_TOOLS_HOST_PROMPT_H_

#include <string>

#include "text/headwords/headword_index.h"
#include "text/engine/request.h"

namespace vokadic::host {
using namespace vokadic::text;

struct PromptSetup {
  Options options;
  bool json = false;
  // The file the history is read from and written to; empty for none.
  std::string historyFile;
  // The word list the headwords looked up are kept in; empty for none.
  std::string wordListFile;
  // Headwords for completion and for browsing past a first letter; may
  // be null.
  LazyHeadwordIndex* headwords = nullptr;
};

// Reads lines until end of input or ":quit". Returns the exit status, 0.
int RunPrompt(Session* session, const PromptSetup& setup);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_PROMPT_H_
