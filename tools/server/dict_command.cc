/*
 * Splits command lines into words and quotes words for answers, byte by byte and without regard to
 * locale.
 */
#include "server/dict_command.h"

namespace vokadic::server {

bool SplitCommandLine(std::string_view line, std::vector<std::string>* words) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    std::string word;
    char quote = '\0';
    // One word: quoted stretches and plain stretches may follow each other
    // ("take"' off' is one word), as in a shell.
    while (i < line.size()) {
      const char c = line[i];
      if (quote == '\0' && (c == ' ' || c == '\t')) break;
      ++i;
      // Tested before the quotes, so a backslash also escapes inside either kind of quotes: "a\"b"
      // gives a"b.
      if (c == '\\') {
        if (i == line.size()) return false;
        word += line[i++];
      } else if (quote != '\0' && c == quote) {
        quote = '\0';
      } else if (quote == '\0' && (c == '"' || c == '\'')) {
        quote = c;
      } else {
        word += c;
      }
    }
    if (quote != '\0') return false;
    // A quoted empty word counts: the line "" yields one empty word, a blank line none.
    words->push_back(std::move(word));
  }
  return true;
}

std::string QuoteWord(std::string_view word) {
  std::string quoted = "\"";
  for (const char c : word) {
    // The word a"b becomes "a\"b", which SplitCommandLine turns back into a"b.
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace vokadic::server
