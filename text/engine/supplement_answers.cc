#include "text/engine/supplement_answers.h"

#include <array>
#include <string>

#include "text/script/ascii_letters.h"
#include "text/script/case_readings.h"

namespace vokadic::text {
namespace {

constexpr std::array<std::string_view, 6> kEndings = {"s", "es", "ed", "ing", "er", "est"};
// The endings that follow a silent e (move: moved, mover, movest).
constexpr std::array<std::string_view, 3> kAfterE = {"d", "r", "st"};
// A headword this short takes no ending: a supplement's short words are
// mostly codes and names (gras, ster, sev), which a slip of a common
// word's letters turns into their seeming forms (grasr, stering).
constexpr size_t kShortestInflected = 5;
// The endings after a y turned into i (city: cities, cried, happier).
constexpr std::array<std::string_view, 4> kAfterY = {"ies", "ied", "ier", "iest"};
// The endings a silent e goes before (make: making) or a last consonant
// is doubled for (stop: stopped).
constexpr std::array<std::string_view, 4> kVowelEndings = {"ing", "ed", "er", "est"};

bool EndsWithOneOf(std::string_view rest, const auto& endings) {
  for (std::string_view ending : endings) {
    if (rest == ending) return true;
  }
  return false;
}

}  // namespace

bool IsRegularInflection(std::string_view word, std::string_view headword) {
  const std::string w = AsciiLowered(word), h = AsciiLowered(headword);
  if (h.empty()) return false;
  if (w == h) return true;
  if (h.size() < kShortestInflected) return false;
  const std::string_view view(w);
  if (view.starts_with(h) && EndsWithOneOf(view.substr(h.size()), kEndings)) return true;
  if (view.starts_with(h) && h.back() == 'e' && EndsWithOneOf(view.substr(h.size()), kAfterE)) return true;
  const std::string_view stem = std::string_view(h).substr(0, h.size() - 1);
  const char last = h.back();
  if (!view.starts_with(stem)) return false;
  const std::string_view rest = view.substr(stem.size());
  if (last == 'y' && EndsWithOneOf(rest, kAfterY)) return true;
  if (last == 'e' && EndsWithOneOf(rest, kVowelEndings)) return true;
  return view.starts_with(h) && rest.size() > 1 && rest[1] == last &&
         EndsWithOneOf(rest.substr(2), kVowelEndings);
}

bool SupplementMayAnswer(std::string_view answer, std::string_view word) {
  const std::string_view answered = AnsweredWord(answer);
  return !answered.empty() && IsRegularInflection(word, answered);
}

}  // namespace vokadic::text
