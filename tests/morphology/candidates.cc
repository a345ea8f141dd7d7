#include "morphology/candidates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/engine_state.h"
#include "morphology/lexicon.h"

namespace vokadic::test {
namespace {

// Endings a wrong rewrite might leave on a shortened form.
const char* const kEndings[] = {"", "e", "y", "f", "a", "d", "te", "ate"};

// For "taking", the cut at 3 gives "tak", "take" and so on, plus the tail "ing".
std::vector<std::string> NearMisses(const CandidateCase& c) {
  std::set<std::string> near(c.misses.begin(), c.misses.end());
  for (size_t k = 0; k <= c.form.size(); ++k) {
    for (const char* ending : kEndings) near.insert(c.form.substr(0, k) + ending);
    near.insert(c.form.substr(k));
  }
  // Real candidates are taken out, since finding one of those would be correct.
  for (const std::string& candidate : c.candidates) near.erase(candidate);
  near.erase("");
  return {near.begin(), near.end()};
}

// Runs the rule on a fresh work copy of `form`; the index and what the
// work copy holds afterwards.
std::pair<int32_t, std::string> Run(RuleFunction rule, const std::string& form) {
  WorkCopy work = MakeWorkCopy(form);
  const int32_t index = rule(gEngine, work.data());
  return {index, std::string(work.data())};
}

}  // namespace

void ExpectCandidates(RuleFunction rule, const CandidateCase& c) {
  const std::vector<std::string>& all = c.candidates;
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE("candidate " + all[i]);
    {
      // Earlier candidates are left out while later ones stay, so a rule trying them in another
      // order stops at the wrong one.
      const Lexicon lexicon(std::vector<std::string>(all.begin() + i, all.end()));
      const auto [index, work] = Run(rule, c.form);
      EXPECT_EQ(work, all[i]) << "with candidates from here on in the table";
      EXPECT_EQ(index, lexicon.IndexOf(all[i]));
    }
    {
      const Lexicon lexicon({all[i]});
      const auto [index, work] = Run(rule, c.form);
      EXPECT_EQ(work, all[i]) << "with only this candidate in the table";
      EXPECT_EQ(index, lexicon.IndexOf(all[i]));
    }
  }
  const std::vector<std::string> near = NearMisses(c);
  const Lexicon lexicon(near);
  const auto [index, work] = Run(rule, c.form);
  EXPECT_EQ(index, -1) << "found " << work << " among strings near the form";
}

}  // namespace vokadic::test
