/*
 * Builds the word table that a test looks words up in. The constructor sorts the headwords
 * together with fillers, writes them as a dictionary into a temporary directory and attaches an
 * engine to it. Expected indexes are then counted from the same sorted list.
 */
#include "morphology/lexicon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace vokadic::test {
namespace {

// Longest word any test here looks up, with room to spare.
constexpr size_t kFillerLengths = 40;
constexpr char kFillers[] = {'#', '$'};

std::vector<std::string> WithFillers(const std::vector<std::string>& words) {
  std::vector<std::string> entries = words;
  for (size_t length = 1; length <= kFillerLengths; ++length) {
    for (char filler : kFillers) entries.push_back(std::string(length, filler));
  }
  // unique drops only neighbouring duplicates, so the sort must come first; a repeated headword
  // would otherwise take two ranks.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  return entries;
}

}  // namespace

Lexicon::Lexicon(const std::vector<std::string>& headwords)
    : entries_(WithFillers(headwords)) {
  writer::Dictionary dictionary;
  for (const std::string& headword : entries_) {
    dictionary.words.push_back({headword, "entry of " + headword, {}});
  }
  WriteFixture(dictionary, dir_.path());
  engine_ = std::make_unique<AttachedEngine>(dir_.path());
}

Lexicon::~Lexicon() = default;

// With only "cat" given, "###" and "$$$" rank 0 and 1, so "cat" yields 2; an absent headword fails
// the test and yields -1.
int32_t Lexicon::IndexOf(const std::string& headword) const {
  int32_t rank = 0;
  for (const std::string& entry : entries_) {
    if (entry == headword) return rank;
    // entries_ is sorted in byte order, so one length group is in order too.
    if (entry.size() == headword.size()) ++rank;
  }
  ADD_FAILURE() << headword << " is not in the lexicon";
  return -1;
}

WorkCopy MakeWorkCopy(const std::string& form) {
  WorkCopy work{};
  std::memcpy(work.data(), form.data(),
              std::min(form.size(), static_cast<size_t>(kWordWindowBytes)));
  return work;
}

}  // namespace vokadic::test
