#include "windows/console_report.h"

#include <cstdint>

#include "text/output/answer.h"
#include "text/output/shown_text.h"

namespace vokadic::windows {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

// Control characters a data file might hold, other than tab and line
// feed, could drive the terminal: shown as U+FFFD.
std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    const bool control = (byte < kFirstPrintable && c != '\n' && c != '\t') || byte == kDelete;
    out += control ? std::string(kReplacement) : std::string(1, c);
  }
  return out;
}

// A related phrase's further gloss lines indented under it, so that no
// gloss line reads as a phrase.
std::string WithIndentedGlosses(const std::string& text) {
  const size_t start = text::RelatedAppendixStart(text);
  if (start == std::string::npos) return text;
  std::string out = text.substr(0, start);
  for (const text::RelatedPhrase& p : text::ParseTranslation(text, true).related) {
    out += p.phrase + "\t";
    for (const char c : p.gloss) out += c == '\n' ? std::string("\n\t") : std::string(1, c);
    out += "\n";
  }
  return out;
}

std::string NothingFound(Mode mode, const std::string& request) {
  const std::string quoted = "\"" + text::ShownText(request) + "\"";
  switch (mode) {
    case Mode::kLookup: return "No entry for " + quoted + ".\n";
    case Mode::kNext: return "Nothing after " + quoted + ".\n";
    case Mode::kPrevious: return "Nothing before " + quoted + ".\n";
    case Mode::kPage: return "No headwords near " + quoted + ".\n";
  }
  return {};
}

}  // namespace

std::string ConsoleReport(Mode mode, const Options& options, const std::string& request,
                          bool found, const std::string& answer) {
  // An empty request (a blank line in batch mode) asks nothing.
  if (request.empty()) return {};
  if (!found) return NothingFound(mode, request);
  std::string text = Printable(answer);
  if (text.back() != '\n') text += '\n';
  const bool translation = mode == Mode::kLookup ||
                           ((mode == Mode::kNext || mode == Mode::kPrevious) && options.translate);
  if (translation && options.related) text = WithIndentedGlosses(text);
  return text;
}

}  // namespace vokadic::windows
