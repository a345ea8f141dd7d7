/*
 * Pins down what StripPrefix looks up for a form: the form without one leading prefix, or nothing.
 * Each row becomes its own test and goes to ExpectCandidates, which runs the rule against fresh
 * word tables. No row expects more than one candidate, since a prefix comes off once and the rest
 * is not changed.
 */
#include <gtest/gtest.h>

#include "morphology/candidates.h"
#include "morphology/headword.h"

namespace vokadic::test {
namespace {

class PrefixCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(PrefixCandidates, LooksUpExactlyTheseInOrder) {
  ExpectCandidates(StripPrefix, GetParam());
}

// The form doubles as the test's name, so it must be unique and hold only letters, digits or
// underscores. Matching goes by letters, not meaning: "under" loses "un" and "der" is looked up.
INSTANTIATE_TEST_SUITE_P(
    Forms, PrefixCandidates,
    ::testing::Values(
        CandidateCase{"antiwar", {"war"}},
        CandidateCase{"dislike", {"like"}},
        CandidateCase{"enlarge", {"large"}},
        CandidateCase{"embody", {"body"}},
        CandidateCase{"inactive", {"active"}},
        CandidateCase{"impossible", {"possible"}},
        CandidateCase{"irregular", {"regular"}},
        CandidateCase{"microwave", {"wave"}},
        CandidateCase{"minibus", {"bus"}},
        CandidateCase{"nonstop", {"stop"}},
        CandidateCase{"overload", {"load"}},
        CandidateCase{"prewar", {"war"}},
        CandidateCase{"rebuild", {"build"}},
        CandidateCase{"unhappy", {"happy"}},
        // Letters are compared without case.
        CandidateCase{"Unhappy", {"happy"}},
        // One prefix at most.
        CandidateCase{"unrebuild", {"rebuild"}},
        CandidateCase{"micromini", {"mini"}},
        CandidateCase{"una", {"a"}},
        // The bare prefix leaves nothing to find.
        CandidateCase{"anti", {}},
        CandidateCase{"over", {}},
        // First letters with no prefix of their own, and prefixes absent.
        CandidateCase{"apple", {}},
        CandidateCase{"ant", {}},
        CandidateCase{"xenon", {}},
        CandidateCase{"under", {"der"}},
        CandidateCase{"un", {}}),
    [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace vokadic::test
