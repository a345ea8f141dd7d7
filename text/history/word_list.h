// The words looked up at the prompt, kept to study: one line a lookup in
// $XDG_STATE_HOME/vokadic/words, "SECONDS\tHEADWORD\tSENTENCE" (the Unix
// time, the headword that answered, the text it was met in when that was
// more than the word). Read back bounded, as the prompt's history is: only
// a regular file, at most kMostWordListBytes (its last lines), lines of at
// most kMostWordLineBytes.
#ifndef VOKADIC_TEXT_HISTORY_WORD_LIST_H_
#define VOKADIC_TEXT_HISTORY_WORD_LIST_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::history {

inline constexpr char kWordListName[] = "words";
inline constexpr size_t kMostWordListBytes = size_t{10} << 20;
inline constexpr size_t kMostWordLineBytes = 4096;
// A sentence is kept to this many bytes (cut at a character's start).
inline constexpr size_t kMostSentenceBytes = 1000;

struct WordUse {
  int64_t seconds = 0;
  std::string word;
  std::string sentence;
};

// The line a use is kept as, tabs and line breaks in it made spaces.
std::string WordUseLine(const WordUse& use);

// Appends `use` to the file at `path` (creating it and its folder,
// mode 0600); a path that is not a regular file is refused.
bool AppendWordUse(const std::string& path, const WordUse& use, std::string* error);

// The uses the file holds, oldest first; a missing file holds none. Lines
// that are too long or not of the form are skipped.
bool ReadWordUses(const std::string& path, std::vector<WordUse>* uses, std::string* error);
std::vector<WordUse> ParseWordUses(std::string_view text);

struct WordSummary {
  std::string word;
  size_t count = 0;
  int64_t first = 0;
  int64_t last = 0;
  std::string sentence;  // the latest it was met in; empty when never in one
};

// One summary a word, the word last looked up first.
std::vector<WordSummary> Summarize(const std::vector<WordUse>& uses);

// "2027-01-03" in UTC.
std::string Day(int64_t seconds);

}  // namespace vokadic::history

#endif  // VOKADIC_TEXT_HISTORY_WORD_LIST_H_
