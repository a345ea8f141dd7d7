#include "text/output/context_order.h"

#include <algorithm>
#include <array>
#include <vector>

#include "text/script/ascii_letters.h"

namespace vokadic::text {
namespace {

constexpr std::string_view kWordLabel = "单词: ";
constexpr std::string_view kRelatedStart = "\n\n";
// Sense lines looked through for the one the sentence wants: what a
// reader sees at a glance.
constexpr size_t kLinesLookedAt = 4;
constexpr unsigned char kFirstNonAscii = 0x80;

// A word's notes on what form it is: they stay where they are.
constexpr std::array<std::string_view, 7> kFormNotes = {
    "的过去式", "的过去分词", "的现在分词", "的第三人称单数", "的复数", "的比较级", "的最高级"};

constexpr std::array<std::string_view, 13> kDeterminers = {
    "the", "a", "an", "his", "its", "their", "our", "my", "your", "each", "every", "another", "no"};
constexpr std::array<std::string_view, 20> kModals = {
    "will", "would", "can", "could", "should", "may", "might", "must", "shall", "cannot",
    "can't", "won't", "wouldn't", "shouldn't", "couldn't", "mustn't", "don't", "doesn't",
    "didn't", "let's"};
constexpr std::array<std::string_view, 8> kSubjects = {"i", "you", "we", "they", "he", "she", "it", "who"};
constexpr std::string_view kInfinitive = "to";
// Nouns that "to" goes before as a preposition: to school, to bed.
constexpr std::array<std::string_view, 16> kPlacesAfterTo = {
    "school", "bed", "church", "town", "market", "court", "sea", "hospital",
    "prison", "class", "lunch", "dinner", "breakfast", "home", "college", "date"};
constexpr std::array<std::string_view, 15> kObjectStarts = {
    "the", "a", "an", "them", "this", "these", "those", "his", "its", "their", "our", "your",
    "my", "him", "us"};

enum class Part { kOther, kNoun, kVerb, kAdjective };

bool OneOf(std::string_view word, const auto& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// The last word of `text`, in small letters; empty when punctuation ends
// it (the sentence breaks there) or it holds no letters.
std::string LastWord(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return {};
  const size_t begin = text.find_last_of(' ', end);
  const std::string_view word = text.substr(begin == std::string_view::npos ? 0 : begin + 1,
                                            end + 1 - (begin == std::string_view::npos ? 0 : begin + 1));
  if (!IsAsciiLetter(word.back())) return {};
  return AsciiLowered(word);
}

// The first word of `text` after the word looked up, in small letters;
// empty when punctuation comes first.
std::string NextWord(std::string_view after) {
  const size_t begin = after.find_first_not_of(' ');
  if (begin == std::string_view::npos || begin == 0) return {};
  size_t end = begin;
  while (end < after.size() && (IsAsciiLetter(after[end]) || after[end] == '\'')) ++end;
  if (end == begin) return {};
  return AsciiLowered(after.substr(begin, end - begin));
}

Part PartOf(std::string_view line) {
  for (const auto& [label, part] : {std::pair<std::string_view, Part>{"n.", Part::kNoun},
                                    {"vt.", Part::kVerb}, {"vi.", Part::kVerb}, {"v.", Part::kVerb},
                                    {"a.", Part::kAdjective}, {"adj.", Part::kAdjective}}) {
    if (line.starts_with(label)) return part;
  }
  return Part::kOther;
}

bool HoldsChinese(std::string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= kFirstNonAscii; });
}

bool IsFormNote(std::string_view line) {
  return PartOf(line) == Part::kOther &&
         std::any_of(kFormNotes.begin(), kFormNotes.end(),
                     [&](std::string_view note) { return line.find(note) != std::string_view::npos; });
}

// The transcription at the head of a line ("[ˈsəːvə] "), or nothing.
std::string_view Transcription(std::string_view line) {
  if (!line.starts_with('[')) return {};
  const size_t close = line.find("] ");
  return close == std::string_view::npos ? std::string_view() : line.substr(0, close + 2);
}

bool Wanted(WordUse use, Part part) {
  return use == WordUse::kVerb ? part == Part::kVerb : part == Part::kNoun || part == Part::kAdjective;
}

}  // namespace

WordUse UseInContext(std::string_view before, std::string_view word, std::string_view after) {
  const std::string previous = LastWord(before);
  if (OneOf(previous, kDeterminers)) return WordUse::kNominal;
  if (OneOf(previous, kModals) || OneOf(previous, kSubjects)) return WordUse::kVerb;
  if (previous == kInfinitive) {
    return OneOf(AsciiLowered(word), kPlacesAfterTo) ? WordUse::kUnknown : WordUse::kVerb;
  }
  if (OneOf(NextWord(after), kObjectStarts)) return WordUse::kVerb;
  return WordUse::kUnknown;
}

bool PutUseFirst(WordUse use, std::string* answer) {
  if (use == WordUse::kUnknown || !answer->starts_with(kWordLabel)) return false;
  const size_t entryEnd = std::min(answer->find(kRelatedStart), answer->size());
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < entryEnd) {
    const size_t end = std::min(answer->find('\n', at), entryEnd);
    lines.emplace_back(answer->substr(at, end - at));
    at = end + 1;
  }
  // The label, then the form's notes; the first sense after them.
  size_t first = 1;
  const std::string_view transcription = lines.size() > 1 ? Transcription(lines[1]) : std::string_view();
  const std::string phonetic(transcription);
  if (lines.size() > 1) lines[1].erase(0, phonetic.size());
  while (first < lines.size() && IsFormNote(lines[first])) ++first;
  if (first >= lines.size()) return false;
  const Part firstPart = PartOf(lines[first]);
  if (firstPart == Part::kOther || Wanted(use, firstPart)) {
    lines[1].insert(0, phonetic);
    return false;
  }
  const size_t last = std::min(lines.size(), first + kLinesLookedAt);
  size_t found = first + 1;
  while (found < last && !(Wanted(use, PartOf(lines[found])) && HoldsChinese(lines[found]))) ++found;
  if (found >= last) {
    lines[1].insert(0, phonetic);
    return false;
  }
  std::rotate(lines.begin() + first, lines.begin() + found, lines.begin() + found + 1);
  lines[1].insert(0, phonetic);
  std::string rebuilt;
  for (size_t i = 0; i < lines.size(); ++i) rebuilt += (i ? "\n" : "") + lines[i];
  rebuilt += answer->substr(std::min(entryEnd, answer->size()));
  if (entryEnd == answer->size() && answer->ends_with('\n') && !rebuilt.ends_with('\n')) rebuilt += '\n';
  *answer = std::move(rebuilt);
  return true;
}

}  // namespace vokadic::text
