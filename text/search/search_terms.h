// What the full-text search reads out of an entry: its senses, one by one,
// in the order the entry gives them, each marked Chinese or English, and
// the tokens FTS5 indexes for them. Pure functions of the text, so the
// index builder and the tests agree on them.
#ifndef VOKADIC_TEXT_SEARCH_SEARCH_TERMS_H_
#define VOKADIC_TEXT_SEARCH_SEARCH_TERMS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vokadic::search {

struct Sense {
  std::string text;  // without part-of-speech tags, field marks or notes in brackets
  bool chinese = false;
  bool leads = false;  // the first sense of its line (of its part of speech)
};

// The senses of an entry text (UTF-8, lines ending in "\n" or "\r\n"):
// each line loses its phonetics and field marks ("[@'b{nd@n]", "[计]"),
// notes in round brackets and its part-of-speech tags ("vt.", "n."); what
// is left is cut at ',', ';', '、' and their full-width forms. A sense with
// a Han character is Chinese; the rest are English, with a leading "to "
// dropped ("to abandon" is the sense "abandon"). Empty senses are left out.
std::vector<Sense> ReadSenses(std::string_view text);

// The key a sense or a query is matched whole by: Latin text folded
// (lower case, full-width and accents folded), runs of spaces made one.
std::string SenseKey(std::string_view text);

// True when `text` holds a Han character: the query is then looked for
// among the Chinese senses.
bool HasHan(std::string_view text);

// FTS5 tokens for the Chinese side, space-separated: every pair of
// adjacent Han characters (ChinesePairs), every Han character once
// (ChineseSingles). The tables' unicode61 tokenizer would take a run of
// Han characters as one token, so these are made here.
std::string ChinesePairs(std::string_view text);
std::string ChineseSingles(std::string_view text);

}  // namespace vokadic::search

#endif  // VOKADIC_TEXT_SEARCH_SEARCH_TERMS_H_
