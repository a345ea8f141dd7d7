#include "text/match/regex_guard.h"

#include <locale.h>

#include <array>
#include <charconv>
#include <vector>

namespace vokadic::match {
namespace {

constexpr size_t kErrorBytes = 256;

// The character reading regcomp and regexec need for Chinese and accented
// letters: one locale for the process, made once, put in place for the
// calling thread alone around each call.
locale_t Utf8Locale() {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return utf8;
}

class InUtf8 {
 public:
  InUtf8() : previous_(Utf8Locale() != static_cast<locale_t>(0) ? uselocale(Utf8Locale()) : nullptr) {}
  ~InUtf8() {
    if (previous_ != nullptr) uselocale(previous_);
  }
  InUtf8(const InUtf8&) = delete;
  InUtf8& operator=(const InUtf8&) = delete;

 private:
  locale_t previous_;
};

// One step through a pattern: what the next token is.
enum class Token { kOpen, kClose, kRepeat, kBound, kBackReference, kAlternative, kAtom };

struct Scanner {
  std::string_view p;
  Syntax syntax;
  size_t at = 0;

  // Past a bracket expression that begins at `at` ("[", "[^", "]" first
  // stands for itself, classes like [:alpha:] inside).
  void SkipBracket() {
    ++at;
    if (at < p.size() && p[at] == '^') ++at;
    if (at < p.size() && p[at] == ']') ++at;
    while (at < p.size() && p[at] != ']') {
      if (p[at] == '[' && at + 1 < p.size() && (p[at + 1] == ':' || p[at + 1] == '.' || p[at + 1] == '=')) {
        const char kind = p[at + 1];
        const size_t close = p.find(std::string{kind, ']'}, at + 2);
        at = close == std::string_view::npos ? p.size() : close + 2;
      } else {
        ++at;
      }
    }
    if (at < p.size()) ++at;
  }

  // The counts of a bound whose text (after "{" or "\{") begins at `at`;
  // false when one is over kMaxRepeatCount.
  bool BoundInRange() {
    while (at < p.size() && p[at] != '}') {
      if (p[at] >= '0' && p[at] <= '9') {
        unsigned count = 0;
        const auto [end, failure] = std::from_chars(p.data() + at, p.data() + p.size(), count);
        if (failure != std::errc() || count > kMaxRepeatCount) return false;
        at = static_cast<size_t>(end - p.data());
      } else {
        ++at;
      }
    }
    if (at < p.size()) ++at;
    return true;
  }

  Token Next(bool* boundTooLarge) {
    const char c = p[at];
    if (c == '[') {
      SkipBracket();
      return Token::kAtom;
    }
    if (c == '\\' && at + 1 < p.size()) {
      const char e = p[at + 1];
      at += 2;
      if (e >= '1' && e <= '9') return Token::kBackReference;
      if (syntax == Syntax::kBasic) {
        if (e == '(') return Token::kOpen;
        if (e == ')') return Token::kClose;
        if (e == '+' || e == '?') return Token::kRepeat;
        if (e == '|') return Token::kAlternative;
        if (e == '{') {
          *boundTooLarge = !BoundInRange();
          return Token::kBound;
        }
      }
      return Token::kAtom;
    }
    ++at;
    if (syntax == Syntax::kExtended) {
      if (c == '(') return Token::kOpen;
      if (c == ')') return Token::kClose;
      if (c == '+' || c == '?') return Token::kRepeat;
      if (c == '|') return Token::kAlternative;
      if (c == '{') {
        *boundTooLarge = !BoundInRange();
        return Token::kBound;
      }
    }
    return c == '*' ? Token::kRepeat : Token::kAtom;
  }
};

}  // namespace

std::string RegexRefusal(std::string_view pattern, Syntax syntax) {
  if (pattern.size() > kMaxPatternBytes) {
    return "pattern longer than " + std::to_string(kMaxPatternBytes) + " bytes";
  }
  Scanner scanner{pattern, syntax};
  // For each open group, and the pattern as a whole at the bottom: whether
  // it holds a repetition so far.
  std::vector<bool> repeats{false};
  bool closedRepeating = false;  // the token before was a group that repeats inside
  while (scanner.at < pattern.size()) {
    bool boundTooLarge = false;
    const Token token = scanner.Next(&boundTooLarge);
    if (boundTooLarge) return "a bound over " + std::to_string(kMaxRepeatCount);
    switch (token) {
      case Token::kBackReference:
        return "back-references are not taken";
      case Token::kOpen:
        repeats.push_back(false);
        break;
      case Token::kClose:
        if (repeats.size() > 1) {
          const bool inside = repeats.back();
          repeats.pop_back();
          repeats.back() = repeats.back() || inside;
          closedRepeating = inside;
          continue;
        }
        break;
      case Token::kRepeat:
      case Token::kBound:
        if (closedRepeating) return "a repeated group that repeats inside (nested quantifiers)";
        repeats.back() = true;
        break;
      case Token::kAlternative:
      case Token::kAtom:
        break;
    }
    closedRepeating = false;
  }
  return {};
}

namespace {

// Whether `pattern` has an alternative outside every group.
bool AlternativeAtTop(std::string_view pattern, Syntax syntax) {
  Scanner scanner{pattern, syntax};
  size_t depth = 0;
  while (scanner.at < pattern.size()) {
    bool ignored = false;
    switch (scanner.Next(&ignored)) {
      case Token::kOpen:
        ++depth;
        break;
      case Token::kClose:
        if (depth > 0) --depth;
        break;
      case Token::kAlternative:
        if (depth == 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

std::u32string LiteralBeginning(std::string_view pattern, Syntax syntax) {
  std::u32string literal;
  if (pattern.empty() || pattern[0] != '^' || AlternativeAtTop(pattern, syntax)) return literal;
  size_t at = 1;
  for (; at < pattern.size(); ++at) {
    const auto c = static_cast<unsigned char>(pattern[at]);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    if (!plain) break;
    literal += static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  // A repetition after the run makes its last character optional.
  if (at < pattern.size() && !literal.empty()) {
    const char next = pattern[at];
    const bool escaped = next == '\\' && at + 1 < pattern.size();
    const char after = escaped ? pattern[at + 1] : next;
    const bool repeats = syntax == Syntax::kExtended
                             ? (next == '*' || next == '?' || next == '+' || next == '{')
                             : (next == '*' || (escaped && (after == '{' || after == '?' || after == '+')));
    if (repeats) literal.pop_back();
  }
  return literal;
}

bool Regex::Compile(std::string_view pattern, Syntax syntax, std::string* error) {
  *error = RegexRefusal(pattern, syntax);
  if (!error->empty()) return false;
  const InUtf8 utf8;
  const int flags = REG_ICASE | REG_NOSUB | (syntax == Syntax::kExtended ? REG_EXTENDED : 0);
  const int failure = regcomp(&compiled_, std::string(pattern).c_str(), flags);
  if (failure != 0) {
    std::array<char, kErrorBytes> text{};
    regerror(failure, &compiled_, text.data(), text.size());
    *error = text.data();
    return false;
  }
  ready_ = true;
  return true;
}

bool Regex::Matches(const std::string& text) const {
  const InUtf8 utf8;
  return regexec(&compiled_, text.c_str(), 0, nullptr, 0) == 0;
}

Regex::~Regex() {
  if (ready_) regfree(&compiled_);
}

}  // namespace vokadic::match
