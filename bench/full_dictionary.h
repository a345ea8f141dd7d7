// The full open dictionary (scripts/open-dictionary.sh), attached to the
// engine as the loader would attach it from its folder. The folder is
// $VOKADIC_DICT, or out/open-dictionary in the source tree.
#ifndef VOKADIC_BENCH_FULL_DICTIONARY_H_
#define VOKADIC_BENCH_FULL_DICTIONARY_H_

#include <cstdint>
#include <string>

namespace vokadic::bench {

// The folder, with its separator at the end.
const std::string& DictionaryFolder();
// Attaches once; false (with why) when the folder holds no dictionary.
bool AttachFullDictionary(std::string* why);

// UTF-8 to the GB2312 bytes the engine takes; empty if a character has none.
std::string ToGb2312(const std::string& utf8);

// One SearchWords call on a copy of `source` (GB2312); the answer's text.
struct Answer {
  int32_t result;
  std::string text;
};
Answer Search(const std::string& source, int32_t mode, uint32_t flags);

// The first byte shared by the most headwords of 1..19 bytes (what an
// English prefix fill lists), and how many share it.
struct LetterGroup {
  char letter;
  int32_t headwords;
};
LetterGroup LargestFirstLetterGroup();

// Sizes of the two resident table files, in bytes.
int64_t WordTableFileBytes();
int64_t ChineseTableFileBytes();

}  // namespace vokadic::bench

#endif  // VOKADIC_BENCH_FULL_DICTIONARY_H_
