#include <gtest/gtest.h>

#include "morphology/candidates.h"
#include "morphology/headword.h"

namespace vokadic::test {
namespace {

class InflectionCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(InflectionCandidates, LooksUpExactlyTheseInOrder) {
  ExpectCandidates(StripInflection, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InflectionCandidates,
    ::testing::Values(
        CandidateCase{"cities", {"citie", "citi", "city"}},
        CandidateCase{"knives", {"knive", "kniv", "knif", "knife"}},
        // The -ings branch has no doubled-letter step.
        CandidateCase{"makings", {"making", "mak", "make"}},
        CandidateCase{"biggest", {"bigge", "bigg", "big"}},
        CandidateCase{"wisest", {"wise", "wis"}},
        CandidateCase{"stopped", {"stoppe", "stopp", "stop"}},
        CandidateCase{"carrier", {"carrie", "carri", "carry"}},
        CandidateCase{"women", {"woman"}},
        CandidateCase{"running", {"runn", "runne", "run"}},
        // Neither the -es branch has a doubled-letter step.
        CandidateCase{"quizzes", {"quizze", "quizz"}, {"quiz"}},
        // The inflection rules never go on to a derivational suffix.
        CandidateCase{"kindnesses", {"kindnesse", "kindness"}, {"kind"}},
        // '-st' needs the 's'; '-n' needs '-men'; 'g' needs '-ing'.
        CandidateCase{"feast", {"fea"}},
        CandidateCase{"cat", {}},
        CandidateCase{"seven", {}, {"seva", "sevan"}},
        CandidateCase{"gang", {}},
        // A final 'e' left after -d is only removed, never followed by a
        // stem change when the letters differ.
        CandidateCase{"hoped", {"hope", "hop"}},
        // A rule with no case for the last letter.
        CandidateCase{"quick", {}},
        // Under three characters nothing is tried at all.
        CandidateCase{"us", {}},
        CandidateCase{"ed", {}}),
    [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace vokadic::test
