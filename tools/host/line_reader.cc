#include "host/line_reader.h"

namespace vokadic::host {

LineStatus LineReader::Next(std::string* line) {
  line->clear();
  bool tooLong = false;
  int c = 0;
  bool any = false;
  while ((c = getc_unlocked(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (tooLong) continue;
    if (line->size() == kMaxLineBytes) {
      // The rest is read and dropped, never kept.
      tooLong = true;
      line->clear();
      continue;
    }
    line->push_back(static_cast<char>(c));
  }
  if (!any) return LineStatus::kEnd;
  if (tooLong) return LineStatus::kTooLong;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return LineStatus::kLine;
}

std::string TrimSpaces(std::string_view text) {
  constexpr std::string_view kSpaces = " \t";
  const size_t first = text.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpaces) - first + 1));
}

}  // namespace vokadic::host
