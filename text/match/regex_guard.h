// Regular expressions a client may send, and the ones refused before they
// are compiled: a pattern whose matching could take far longer than its
// length suggests is not run at all.
#ifndef VOKADIC_TEXT_MATCH_REGEX_GUARD_H_
#define VOKADIC_TEXT_MATCH_REGEX_GUARD_H_

#include <regex.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace vokadic::match {

// The longest pattern taken, in bytes.
inline constexpr size_t kMaxPatternBytes = 64;
// The largest count a bound ({m,n}) may give: the library expands a bound
// into that many copies of what it repeats.
inline constexpr unsigned kMaxRepeatCount = 32;

enum class Syntax { kExtended, kBasic };

// Why `pattern` is refused, or empty when it may run: longer than
// kMaxPatternBytes; a back-reference (\1 to \9), which no automaton can
// match and a backtracking search may take exponential time over; a group
// that holds a repetition and is itself repeated ((a+)+, \(a*\)*), the
// shape that blows a search up; a bound over kMaxRepeatCount.
std::string RegexRefusal(std::string_view pattern, Syntax syntax);

// The text every match of `pattern` begins with, in lower case, when it
// is anchored (^) and begins with letters, digits or spaces that no
// repetition or alternative makes optional; empty otherwise. Only keys
// that begin with it need be tried.
std::u32string LiteralBeginning(std::string_view pattern, Syntax syntax);

// A compiled pattern, matched with letter case aside and characters read
// as UTF-8, whatever the process's locale.
class Regex {
 public:
  // False with `error` when the pattern is refused or does not compile.
  bool Compile(std::string_view pattern, Syntax syntax, std::string* error);
  bool Matches(const std::string& text) const;
  ~Regex();

 private:
  regex_t compiled_{};
  bool ready_ = false;
};

}  // namespace vokadic::match

#endif  // VOKADIC_TEXT_MATCH_REGEX_GUARD_H_
