#include "text/script/word_readings.h"

#include <algorithm>

#include "text/script/ascii_letters.h"
#include "text/script/written_readings.h"

namespace vokadic::text {
namespace {

constexpr std::string_view kPossessive = "'s";
// A possessive needs a word before its 's: "I's" is not one.
constexpr size_t kMinPossessiveLength = kPossessive.size() + 2;
// Single letters joined by hyphens are ranges or keys (a-z, Ctrl-M), not
// compounds: a compound needs a part this long, and so does its head.
constexpr size_t kMinHeadLength = 2;


// Adds a reading of the first word: in its place in the text (Kept), or
// alone, without the words after it (Alone).
struct Adder {
  const FirstWord& first;
  std::vector<WordReading>* readings;

  void Kept(std::string_view word, std::string why, std::string exact = {}) const {
    readings->push_back({std::string(first.lead) + std::string(word) + std::string(first.trail) +
                             std::string(first.rest),
                         std::move(why), std::move(exact)});
  }
  void Alone(std::string_view word, std::string why) const {
    readings->push_back({std::string(first.lead) + std::string(word) + std::string(first.trail),
                         std::move(why), {}});
  }
};

// A compound written solid, then its last part, its head, then its first
// part. Parts are bound to the rest of the compound, so the words after
// it make no phrase with a part alone (multi-line block is no "line
// block"): a part is looked up without them; so is the solid word of a
// compound that is itself only part of a dotted word (`alone`).
void AddCompound(const Adder& add, std::string_view word, const std::string& also, bool alone) {
  const size_t hyphen = word.rfind('-');
  if (hyphen == std::string_view::npos) return;
  // Only words of letters joined by single hyphens: not 3-4, not a--b.
  std::string solid;
  size_t longest = 0;
  for (size_t from = 0; from <= word.size();) {
    const size_t to = std::min(word.find('-', from), word.size());
    if (!AllAsciiLetters(word.substr(from, to - from))) return;
    solid += word.substr(from, to - from);
    longest = std::max(longest, to - from);
    from = to + 1;
  }
  if (longest < kMinHeadLength) return;
  const std::string why = AddWhy(also, "the compound written without its hyphens");
  if (alone) add.Alone(solid, why); else add.Kept(solid, why);
  const std::string_view head = word.substr(hyphen + 1);
  if (head.size() >= kMinHeadLength) add.Alone(head, AddWhy(also, "the last part of the compound, its head"));
  const std::string_view start = word.substr(0, word.find('-'));
  if (start.size() >= kMinHeadLength) add.Alone(start, AddWhy(also, "the first part of the compound"));
}

}  // namespace

std::string AddWhy(const std::string& also, std::string why) {
  return also.empty() ? why : also + "; " + why;
}

FirstWord SplitFirstWord(std::string_view text) {
  const size_t space = text.find(' ');
  const std::string_view first = text.substr(0, space);
  size_t begin = 0, end = first.size();
  while (begin < end && !IsAsciiLetter(first[begin])) ++begin;
  while (end > begin && !IsAsciiLetter(first[end - 1])) --end;
  return {first.substr(0, begin), first.substr(begin, end - begin), first.substr(end),
          space == std::string_view::npos ? std::string_view() : text.substr(space)};
}

std::vector<WordReading> OtherReadings(std::string_view text) {
  std::vector<WordReading> readings;
  // Each step reads the text the one before it left.
  std::string current(text);
  std::string also;
  if (WordReading untailed; WithoutMarkTail(current, &untailed)) {
    current = untailed.text;
    also = untailed.why;
    readings.push_back(std::move(untailed));
  }
  FirstWord first = SplitFirstWord(current);
  // The possessive's s is a letter, so the word itself ends after it.
  if (first.word.size() >= kMinPossessiveLength && first.word.ends_with(kPossessive)) {
    std::string_view word = first.word;
    word.remove_suffix(kPossessive.size());
    also = AddWhy(also, "the possessive 's left out");
    Adder{first, &readings}.Kept(word, also);
    current = readings.back().text;
    first = SplitFirstWord(current);
  }
  const Adder add{first, &readings};
  const std::vector<std::string_view> parts = DottedParts(first.word);
  if (IsAbbreviation(parts)) {
    // A sentence's full stop may have stood for the abbreviation's last
    // dot ("in the U.S"). The letters alone must be a headword of their
    // own: US answered as "us" would be another word.
    if (!first.trail.starts_with('.')) {
      add.Kept(std::string(first.word) + ".", AddWhy(also, "the abbreviation's final dot added"));
    }
    std::string letters;
    for (const std::string_view part : parts) letters += part;
    // Its final dot goes with the others.
    const std::string_view trail = first.trail.substr(first.trail.starts_with('.') ? 1 : 0);
    readings.push_back({std::string(first.lead) + letters + std::string(trail) + std::string(first.rest),
                        AddWhy(also, "the abbreviation without its dots"), letters});
    return readings;
  }
  if (!parts.empty()) {
    // The last part is a file's extension or a domain's: only the parts
    // before it are looked up.
    const std::string why = parts.size() == 2 ? "the part before the dot" : "a part of the dotted word";
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      if (parts[i].size() < kMinHeadLength) continue;
      const std::string part = AddWhy(also, why);
      add.Alone(parts[i], part);
      AddCompound(add, parts[i], part, true);
    }
    return readings;
  }
  AddCompound(add, first.word, also, false);
  return readings;
}

}  // namespace vokadic::text
