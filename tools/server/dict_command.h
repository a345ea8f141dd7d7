// A DICT command line split into its words (RFC 2229, section 2.2): words
// are separated by spaces or tabs; a word may be quoted with double or
// single quotes; a backslash takes the next character as it is.
#ifndef VOKADIC_TOOLS_SERVER_DICT_COMMAND_H_
#define VOKADIC_TOOLS_SERVER_DICT_COMMAND_H_

#include <string>
#include <string_view>
#include <vector>

namespace vokadic::server {

// The words of `line` (without its CRLF). False when a quote is left open
// or the line ends in a lone backslash.
bool SplitCommandLine(std::string_view line, std::vector<std::string>* words);

// `word` quoted for a DICT answer line: in double quotes, with `"` and `\`
// escaped by a backslash.
std::string QuoteWord(std::string_view word);

// ASCII letters folded to lower case; other bytes as they are.
std::string AsciiLower(std::string_view text);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DICT_COMMAND_H_
