// The host's requests that go beyond one answer of the stack: --match
// (a strategy over the headword list) and --all (every dictionary's
// answer, each under its name).
#ifndef VOKADIC_TOOLS_HOST_HEADWORD_REQUESTS_H_
#define VOKADIC_TOOLS_HOST_HEADWORD_REQUESTS_H_

#include <string>

#include "text/engine/engine_library.h"
#include "text/engine/request.h"
#include "text/headwords/headword_index.h"

namespace vokadic::host {

// Whether --match and --all (`all`, from the option or the config file)
// fit the rest of the command line: both take one request from the
// command line, and neither goes with a browse (`browse`) or with
// another request of its own (--prefix, --glob, --info: `own`).
bool CheckMatchAndAll(bool match, bool all, bool browse, bool readInput, bool own, std::string* error);

// --match STRATEGY TEXT: the matching headwords, one a line (or one JSON
// line). Exit status 0 when any matched, 1 when none, 2 for an unknown
// strategy or a refused pattern.
int RunMatch(text::LazyHeadwordIndex* headwords, const std::string& strategy, const std::string& text,
             bool json, size_t suggestions);

// --all TEXT: each dictionary of `engines` asked on its own, in stack
// order; `session` (the whole stack, with suggestions) answers when none
// finds anything.
int RunAll(const text::EngineStack& engines, text::Session* session, const text::Options& options,
           const std::string& text, bool json);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_HEADWORD_REQUESTS_H_
