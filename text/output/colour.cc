#include "text/output/colour.h"

#include <cctype>

#include "text/output/answer.h"

namespace vokadic::text {
namespace {

constexpr std::string_view kReset = "\x1b[0m";
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kPhonetic = "\x1b[36m";   // cyan
constexpr std::string_view kFieldMark = "\x1b[35m";  // magenta
constexpr std::string_view kPartOfSpeech = "\x1b[32m";  // green
constexpr std::string_view kEnglish = "\x1b[34m";    // blue
constexpr std::string_view kPhrase = "\x1b[33m";     // yellow

constexpr std::string_view kLabels[] = {"单词: ", "词组: "};
constexpr std::string_view kRelatedHeading = "相关词组:";
constexpr size_t kLongestTag = 6;

// A UTF-8 lead byte of a three-byte character: the Han characters (and
// CJK punctuation) the answers hold are all of that length.
bool HasWideCharacter(std::string_view text) {
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xF0) == 0xE0) return true;
  }
  return false;
}

void Paint(std::string_view colour, std::string_view text, std::string* out) {
  *out += colour;
  *out += text;
  *out += kReset;
}

// Length of a part-of-speech tag at the start of `text` ("vt." is 3), or 0.
size_t TagLength(std::string_view text) {
  size_t letters = 0;
  while (letters < text.size() && letters <= kLongestTag &&
         std::islower(static_cast<unsigned char>(text[letters])) != 0) {
    ++letters;
  }
  if (letters == 0 || letters > kLongestTag || letters >= text.size() || text[letters] != '.') {
    return 0;
  }
  return letters + 1;
}

// An entry line: its leading brackets and tags painted, the rest blue when
// it is English.
void EntryLine(std::string_view line, std::string* out) {
  const bool english = !HasWideCharacter(line);
  for (;;) {
    const size_t blank = line.find_first_not_of(' ');
    if (blank == std::string_view::npos) break;
    out->append(line.substr(0, blank));
    line.remove_prefix(blank);
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) break;
      const std::string_view bracket = line.substr(0, close + 1);
      Paint(HasWideCharacter(bracket) ? kFieldMark : kPhonetic, bracket, out);
      line.remove_prefix(close + 1);
    } else if (const size_t tag = TagLength(line)) {
      Paint(kPartOfSpeech, line.substr(0, tag), out);
      line.remove_prefix(tag);
    } else {
      break;
    }
  }
  if (line.empty()) return;
  if (english) {
    Paint(kEnglish, line, out);
  } else {
    out->append(line);
  }
}

}  // namespace

std::optional<ColourWhen> ParseColourWhen(std::string_view text) {
  if (text == "auto") return ColourWhen::kAuto;
  if (text == "always") return ColourWhen::kAlways;
  if (text == "never") return ColourWhen::kNever;
  return std::nullopt;
}

bool UseColour(ColourWhen when, bool outputIsTerminal, const char* noColor, const char* term) {
  if (when != ColourWhen::kAuto) return when == ColourWhen::kAlways;
  if (noColor != nullptr && *noColor != '\0') return false;
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return outputIsTerminal;
}

std::string Colourize(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  bool related = false;
  ForEachLine(text, [&](std::string_view line) {
    bool done = false;
    for (const std::string_view label : kLabels) {
      if (!done && line.starts_with(label)) {
        out += label;
        Paint(kBold, line.substr(label.size()), &out);
        done = true;
      }
    }
    if (!done && line.starts_with(kRelatedHeading)) {
      Paint(kBold, line, &out);
      related = true;
      done = true;
    }
    const size_t tab = line.find('\t');
    if (!done && related && tab != std::string_view::npos) {
      Paint(kPhrase, line.substr(0, tab), &out);
      out += line.substr(tab);
      done = true;
    }
    if (!done) EntryLine(line, &out);
    out += '\n';
  });
  if (!text.empty() && text.back() != '\n') out.pop_back();
  return out;
}

}  // namespace vokadic::text
