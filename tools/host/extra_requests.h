// The host's requests beyond lookups and headword lists, and how a single
// answer is shown: searching the senses (--search), saying a word (--say),
// the words to study (--history, --export-anki), --color and --no-pager.
// Kept here so that the main program only registers and dispatches them.
#ifndef VOKADIC_TOOLS_HOST_EXTRA_REQUESTS_H_
#define VOKADIC_TOOLS_HOST_EXTRA_REQUESTS_H_

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "host/presentation.h"
#include "text/engine/host_config.h"
#include "text/engine/request.h"

namespace vokadic::host {

struct ExtraRequests {
  std::string search, say, sayTo, ankiFile;
  std::string colour = "auto";
  bool history = false;
  bool noPager = false;
};

// Registers the options on `app`, their values kept in `extra`.
void AddExtraOptions(CLI::App* app, ExtraRequests* extra);

// True when the command line asks for one of the requests above.
bool AsksExtra(const CLI::App& app);

// The word list's file: $XDG_STATE_HOME/vokadic/words.
std::string WordListFile(const text::Environment& environment);

Presentation ChooseExtraPresentation(const ExtraRequests& extra,
                                     const text::Environment& environment);

// --say and --history, which need no dictionary: their exit status, or
// nullopt for any other request.
std::optional<int> RunWithoutDictionary(const CLI::App& app, const ExtraRequests& extra,
                                        const text::Environment& environment);

// --search (in `folders`) and --export-anki (looked up through `session`):
// their exit status, or nullopt for any other request.
std::optional<int> RunWithDictionary(const CLI::App& app, const ExtraRequests& extra,
                                     const std::vector<std::string>& folders, bool json,
                                     text::Session* session,
                                     const text::Environment& environment);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_EXTRA_REQUESTS_H_
