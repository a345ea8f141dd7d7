#include "text/script/case_readings.h"

#include <algorithm>
#include <string>

#include "text/script/ascii_letters.h"

namespace vokadic::text {
namespace {

// Where the engine's label ends ("单词: ", "词组: "); the label's two
// characters are GB2312 double bytes, neither of whose bytes is ASCII.
constexpr std::string_view kLabelEnd = ": ";
constexpr std::string_view kLineEnds = "\r\n";

// What prose puts around a word: quotes, brackets, sentence punctuation,
// a footnote's star (and any character beyond ASCII, as “ and ”). A word
// glued to digits or to code's signs (2nd, v8, i=0, s/x/y/) is no word of
// running text.
constexpr std::string_view kProsePunctuation = "\"'`()[]{}<>.,;:!?*-";
constexpr unsigned char kFirstNonAscii = 0x80;
// The one word of a single letter that English writes in capitals.
constexpr std::string_view kPronoun = "i";

bool IsProse(std::string_view around) {
  return std::all_of(around.begin(), around.end(), [](char c) {
    return static_cast<unsigned char>(c) >= kFirstNonAscii ||
           kProsePunctuation.find(c) != std::string_view::npos;
  });
}

// Letters and what joins them inside a word: user's, Gods-eye, u.s.a.
bool IsCaseableWord(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return IsAsciiLetter(c) || c == '-' || c == '\'' || c == '.';
  });
}

}  // namespace

std::vector<WordReading> CasedReadings(std::string_view text) {
  const FirstWord first = SplitFirstWord(text);
  std::vector<WordReading> readings;
  const std::string_view word = first.word;
  if (!IsCaseableWord(word) || !IsProse(first.lead) || !IsProse(first.trail)) return readings;
  // Single letters are list marks and names in code, but for I.
  if (word.size() == 1 && word != kPronoun) return readings;
  // A word the writer put in capitals, or in mixed case (APIs, gAMA), was
  // written so on purpose: only a word in lower case is capitalised, and
  // only one in lower case or capitalised (Unix) put in capitals.
  const bool lower = std::none_of(word.begin(), word.end(), IsAsciiUpper);
  const bool capitalised = !lower && std::none_of(word.begin() + 1, word.end(), IsAsciiUpper);
  if (!lower && !capitalised) return readings;
  std::string capitalisedForm(word), capitals(word);
  capitalisedForm[0] = AsciiToUpper(capitalisedForm[0]);
  std::transform(capitals.begin(), capitals.end(), capitals.begin(), AsciiToUpper);
  const auto add = [&](const std::string& form, const char* why) {
    if (form == word) return;
    if (!readings.empty() && readings.back().exact == form) return;
    readings.push_back({std::string(first.lead) + form + std::string(first.trail) + std::string(first.rest),
                        why, form});
  };
  if (lower) add(capitalisedForm, "capitalised");
  add(capitals, "in capitals");
  return readings;
}

std::string_view AnsweredWord(std::string_view answer) {
  const std::string_view line = answer.substr(0, answer.find_first_of(kLineEnds));
  const size_t label = line.find(kLabelEnd);
  if (label == std::string_view::npos) return {};
  return SplitFirstWord(line.substr(label + kLabelEnd.size())).word;
}

bool EqualAsideCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiToLower(x) == AsciiToLower(y); });
}

bool AnswersWord(std::string_view answer, std::string_view word, bool exactCase) {
  const std::string_view answered = AnsweredWord(answer);
  if (answered.empty()) return false;
  return exactCase ? answered == word : EqualAsideCase(answered, word);
}

}  // namespace vokadic::text
