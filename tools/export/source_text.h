// A dictionary written back out as the compiler's UTF-8 source, so that
// compiling the result gives the same data files again.
#ifndef VOKADIC_TOOLS_EXPORT_SOURCE_TEXT_H_
#define VOKADIC_TOOLS_EXPORT_SOURCE_TEXT_H_

#include <string>
#include <vector>

#include "writer/dictionary_writer.h"

namespace vokadic::dump {

// Writes `dictionary` (GB2312 entries) as source text: a comment naming
// `origin`, then the [words], [phrases] and [chinese] sections in the
// order given. The result is parsed back with the compiler's own parser
// and must give the same entries; an entry the source cannot carry (a
// control character, bytes that are not GB2312, a key the parser would
// read otherwise) makes it return false with `errors` naming each one.
// The source holds no links, since the compiler derives them; when the
// dictionary's links are not the ones it would derive, `warnings` says so,
// because a rebuild will link those words differently.
bool WriteSourceText(const writer::Dictionary& dictionary, const std::string& origin,
                     std::string* source, std::vector<std::string>* errors,
                     std::vector<std::string>* warnings);

}  // namespace vokadic::dump

#endif  // VOKADIC_TOOLS_EXPORT_SOURCE_TEXT_H_
