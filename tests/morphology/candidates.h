// Observing which strings a rule function looks up, and in which order,
// through what it finds in small word tables.
#ifndef VOKADIC_TESTS_MORPHOLOGY_CANDIDATES_H_
#define VOKADIC_TESTS_MORPHOLOGY_CANDIDATES_H_

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "store/dictionary.h"

namespace vokadic::test {

using RuleFunction = int32_t (*)(const Dictionary&, char*);

struct CandidateCase {
  std::string form;
  // Every string the rule looks up for `form`, in order, until it gives up.
  std::vector<std::string> candidates;
  // Strings a plausible but wrong rule would try; never looked up.
  std::vector<std::string> misses = {};
};

inline std::ostream& operator<<(std::ostream& out, const CandidateCase& c) {
  return out << c.form;
}

// Checks, each in a fresh word table:
// - holding candidates i..n, the rule finds candidate i and leaves exactly
//   it in the work copy (so i is looked up, and before all later ones);
// - holding candidate i alone, the rule finds it;
// - holding only strings near the form that are not candidates (its
//   prefixes, suffixes, prefixes with a letter or two appended, and
//   `misses`), the rule finds nothing.
void ExpectCandidates(RuleFunction rule, const CandidateCase& c);

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_MORPHOLOGY_CANDIDATES_H_
