// vokadic --history and --export-anki FILE: the words looked up at the
// prompt, listed with their counts and dates, or written as study cards.
#ifndef VOKADIC_TOOLS_HOST_WORD_LIST_RUN_H_
#define VOKADIC_TOOLS_HOST_WORD_LIST_RUN_H_

#include <string>

#include "host/presentation.h"
#include "text/engine/request.h"

namespace vokadic::host {

// Keeps a prompt lookup's headword, and `line` as its sentence when it is
// more than the word, in the word list at `path`. A failure is said once.
void KeepWordUse(const std::string& path, const text::Reply& reply, const std::string& line);

// "WORD\tCOUNT\tFIRST DAY\tLAST DAY" a line, the latest first; status 0,
// 1 when the list is empty, 2 when it cannot be read.
int RunHistory(const std::string& path, const Presentation& presentation);

// Looks each word up again for its phonetics and senses and writes the
// cards to `file` (whole or not at all); status as RunHistory's, 3 when
// the file cannot be written.
int RunExportAnki(const std::string& path, const std::string& file, text::Session* session);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_WORD_LIST_RUN_H_
