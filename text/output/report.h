// How a reply is shown: as text for people, or as one JSON object per
// line for programs.
#ifndef VOKADIC_TOOLS_FRONTEND_REPORT_H_
#define VOKADIC_TOOLS_FRONTEND_REPORT_H_

#include <string>
#include <vector>

#include "text/engine/request.h"

namespace vokadic::text {

// The reply as text, ending in "\n": the answer as the engine wrote it, or,
// when nothing was found, a line saying so and the suggestions; after a
// line "(read as "TEXT": CONVERSION)" when the text was looked up folded. Control
// characters other than tab and line feed, which a dictionary file could
// hold, are shown as U+FFFD so they cannot drive the terminal. Empty for a
// reply with an error, and for an empty request.
std::string TextReport(const Reply& reply);

// The line that says which other form of the text answered, with its
// "\n" ("(read as "coat": the possessive 's left out)"); empty when the
// text answered as it was asked.
std::string ReadingNote(const Reply& reply);

// The reply as one line of JSON (no line break):
//   {"request", "mode", "flags": {"whole", "related", "phrases",
//    "translate", "value"}, "half" (pages), "result", "found", "answer"}
// plus, by mode: "label", "headword", "text" and "related" for a
// translation; "entries" for a page; "headword" for a neighbour's text;
// "readAs" and "conversion" when the text was looked up folded (see
// Reply); "suggestions" when a lookup found nothing; "error" instead of the
// answer when the request could not be made.
std::string JsonReport(const Reply& reply);
// The same object built as a JSON tree and dumped, which replaces bytes
// that are not UTF-8; JsonReport writes it straight out and comes here
// only for such text.
std::string JsonReportTree(const Reply& reply);

// A headword list (--prefix, --glob) as one line of JSON:
//   {"request", "mode": "prefix" or "glob", "found", "entries"}
std::string JsonList(const char* mode, const std::string& request,
                     const std::vector<std::string>& entries);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_REPORT_H_
