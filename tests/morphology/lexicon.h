// A word table of chosen headwords, attached in this process for the
// length of a test.
#ifndef VOKADIC_TESTS_MORPHOLOGY_LEXICON_H_
#define VOKADIC_TESTS_MORPHOLOGY_LEXICON_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "morphology/headword.h"
#include "support/fixture.h"

namespace vokadic::test {

class Lexicon {
 public:
  // Besides `headwords`, every length group gets two filler entries that
  // sort before any letter, so a headword's index is never simply 0.
  explicit Lexicon(const std::vector<std::string>& headwords);
  ~Lexicon();

  // The index FindWord must give `headword`: its rank, in byte order,
  // among the entries of its length.
  int32_t IndexOf(const std::string& headword) const;

 private:
  std::vector<std::string> entries_;
  TempDir dir_;
  std::unique_ptr<AttachedEngine> engine_;
};

// A rule function's work copy of `form`, made as ReduceWord makes it.
using WorkCopy = std::array<char, kWorkCopyBytes>;
WorkCopy MakeWorkCopy(const std::string& form);

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_MORPHOLOGY_LEXICON_H_
