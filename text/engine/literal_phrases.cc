#include "text/engine/literal_phrases.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/script/ascii_letters.h"

namespace vokadic::text {
namespace {

// The engine's label line of a phrase, "词组: ", in GB2312.
constexpr std::string_view kPhraseLabel = "\xB4\xCA\xD7\xE9: ";
// A plural's note ("复数", as in "week 的复数") and a verb's third person
// ("第三人称"): a note naming both ("run 的第三人称单数和复数") is no
// evidence of a noun by itself.
constexpr std::string_view kPluralNote = "\xB8\xB4\xCA\xFD";
constexpr std::string_view kThirdPersonNote = "\xB5\xDA\xC8\xFD\xC8\xCB\xB3\xC6";
constexpr std::string_view kNounPart = "n.";
// The parts of speech of a word that modifies a noun after it, and the
// form notes of a comparison ("的比较级", "的最高级").
constexpr std::array<std::string_view, 3> kModifierParts = {"a.", "adj.", "num."};
constexpr std::string_view kComparativeNote = "\xB1\xC8\xBD\xCF\xBC\xB6";
constexpr std::string_view kSuperlativeNote = "\xD7\xEE\xB8\xDF\xBC\xB6";
constexpr std::string_view kLineEnds = "\r\n";

// What a literal phrase may begin with. Not "as": as if, as well, as
// usual are meant whatever follows.
constexpr std::array<std::string_view, 15> kLeads = {
    "in", "at", "to", "of", "on", "for", "by", "with", "from", "into", "under", "over",
    "the", "a", "an"};
constexpr std::array<std::string_view, 3> kArticles = {"the", "a", "an"};
// Words that quantify or point and are meant with their noun after an
// article: a few people, the same thing, a little water.
constexpr std::array<std::string_view, 16> kMeantBeforeNoun = {
    "few", "little", "same", "many", "much", "more", "most", "least",
    "other", "such", "only", "own", "very", "lot", "all", "whole"};
// Right after a preposition these stay meant whatever follows: at least
// snow, at most ten people, at first sight (but for the best job).
constexpr std::array<std::string_view, 9> kMeantAfterPreposition = {
    "least", "most", "more", "less", "first", "last", "best", "worst", "once"};
// Verbs that dictionaries also list as nouns (are: 公亩, can: 罐头, will:
// 意志): after a phrase they are the sentence's verb, no noun.
constexpr std::array<std::string_view, 17> kAuxiliaries = {
    "am", "are", "is", "was", "were", "be", "been", "can", "could", "may", "might",
    "must", "shall", "should", "will", "would", "do"};
// A phrase of the shape: a lead, an article perhaps, one more word.
constexpr size_t kShortestShape = 2;
constexpr size_t kLongestShape = 3;
// Sentence punctuation after a phrase's last word ends its noun phrase.
constexpr std::string_view kClosing = ",;:.!?)]}\"'";
// What may stand before a word: quotes and brackets.
constexpr std::string_view kOpening = "\"'`([{";

bool OneOf(std::string_view word, const auto& words) {
  const std::string lowered = AsciiLowered(word);
  return std::find(words.begin(), words.end(), lowered) != words.end();
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t begin = text.find_first_not_of(' ', at);
    if (begin == std::string_view::npos) break;
    const size_t end = std::min(text.find(' ', begin), text.size());
    words.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return words;
}

bool ShapeOfLiteral(const std::vector<std::string_view>& phrase) {
  if (phrase.size() < kShortestShape || phrase.size() > kLongestShape) return false;
  if (!OneOf(phrase.front(), kLeads)) return false;
  if (phrase.size() == kLongestShape && !OneOf(phrase[1], kArticles)) return false;
  // After a preposition a quantifier is no determiner of the noun: at all
  // levels, for all users read literally.
  if (OneOf(phrase.front(), kArticles)) return !OneOf(phrase.back(), kMeantBeforeNoun);
  return phrase.size() > kShortestShape || !OneOf(phrase.back(), kMeantAfterPreposition);
}

// The letters of a word after its opening quotes, up to the first
// character that is no letter, hyphen or apostrophe ('arrow' -> arrow).
std::string BareWord(std::string_view word) {
  const size_t begin = word.find_first_not_of(kOpening);
  if (begin == std::string_view::npos || !IsAsciiLetter(word[begin])) return {};
  size_t end = begin;
  while (end < word.size() && (IsAsciiLetter(word[end]) || word[end] == '-' || word[end] == '\'')) ++end;
  while (end > begin && (word[end - 1] == '-' || word[end - 1] == '\'')) --end;
  return std::string(word.substr(begin, end - begin));
}

// The first sense line of a word's answer, its transcription left out.
std::string_view FirstSense(std::string_view answer) {
  const size_t end = answer.find_first_of(kLineEnds);
  const size_t second = answer.find_first_not_of(kLineEnds, end);
  if (end == std::string_view::npos || second == std::string_view::npos) return {};
  std::string_view line = answer.substr(second);
  line = line.substr(0, line.find_first_of(kLineEnds));
  if (line.starts_with('[')) {
    const size_t close = line.find(']');
    line = close == std::string_view::npos ? std::string_view() : line.substr(close + 1);
  }
  const size_t begin = line.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string_view() : line.substr(begin);
}

bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whether the answer names a noun: a noun's sense first, or a plural's
// note; with `maybeVerb`, a note that names a verb's third person too
// (levels: level 的第三人称单数和复数).
bool AnswersAsNoun(std::string_view answer, bool maybeVerb) {
  const std::string_view sense = FirstSense(answer);
  if (sense.starts_with(kNounPart)) return true;
  return Holds(sense, kPluralNote) && (maybeVerb || !Holds(sense, kThirdPersonNote));
}

// Whether a phrase's last word modifies what follows it, so that no verb
// can come next: a quantifier, a number, an adjective by its first sense
// or a comparison's form note (at all levels, in two weeks, at the
// earliest point).
bool Modifies(std::string_view last, const WordAnswer& wordAnswer) {
  if (OneOf(last, kMeantBeforeNoun)) return true;
  const std::string answer = wordAnswer(std::string(last));
  const std::string_view sense = FirstSense(answer);
  return std::any_of(kModifierParts.begin(), kModifierParts.end(),
                     [&](std::string_view part) { return sense.starts_with(part); }) ||
         Holds(sense, kComparativeNote) || Holds(sense, kSuperlativeNote);
}

}  // namespace

bool ReadsLiterally(std::string_view answer, std::string_view source, const WordAnswer& wordAnswer) {
  if (!answer.starts_with(kPhraseLabel)) return false;
  std::string_view headword = answer.substr(kPhraseLabel.size());
  headword = headword.substr(0, headword.find_first_of(kLineEnds));
  const std::vector<std::string_view> phrase = Words(headword);
  if (!ShapeOfLiteral(phrase)) return false;
  const std::vector<std::string_view> words = Words(source);
  if (words.size() <= phrase.size()) return false;
  for (size_t i = 0; i < phrase.size(); ++i) {
    if (AsciiLowered(words[i]) != AsciiLowered(phrase[i])) return false;
  }
  const std::string next = BareWord(words[phrase.size()]);
  if (next.empty() || OneOf(next, kAuxiliaries)) return false;
  const std::string following = wordAnswer(next);
  if (AnswersAsNoun(following, false)) return true;
  // An -s form that may be a verb is a noun after a word that modifies.
  return AnswersAsNoun(following, true) && Modifies(phrase.back(), wordAnswer);
}

}  // namespace vokadic::text
