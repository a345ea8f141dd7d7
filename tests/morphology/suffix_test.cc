#include <gtest/gtest.h>

#include "morphology/candidates.h"
#include "morphology/headword.h"

namespace vokadic::test {
namespace {

class SuffixCandidates : public ::testing::TestWithParam<CandidateCase> {};

TEST_P(SuffixCandidates, LooksUpExactlyTheseInOrder) {
  ExpectCandidates(StripSuffix, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SuffixCandidates,
    ::testing::Values(
        CandidateCase{"homeward", {"home"}},
        CandidateCase{"importance", {"import"}},
        CandidateCase{"existence", {"exist"}},
        CandidateCase{"lovable", {"love"}},
        CandidateCase{"visible", {"vise"}},
        // The 't' of 'tive' goes with it.
        CandidateCase{"creative", {"creae"}, {"creat", "create"}},
        CandidateCase{"realize", {"real"}},
        CandidateCase{"waterproof", {"water"}},
        CandidateCase{"careful", {"care"}},
        CandidateCase{"musical", {"musi"}, {"music"}},
        CandidateCase{"european", {"europee"}, {"europe"}},
        CandidateCase{"decision", {"decid", "decide"}},
        CandidateCase{"creation", {"create", "cree"}},
        CandidateCase{"addition", {"addite", "add"}},
        CandidateCase{"examination", {"examinate", "examine"}},
        CandidateCase{"satisfaction", {"satisfacte", "satisfe"}},
        CandidateCase{"purification", {"purificate", "purifice", "purife"}},
        CandidateCase{"question", {"queste"}, {"quest"}},
        // No step of the -tion rule gives the bare stem.
        CandidateCase{"information", {"informate", "informe"}, {"inform"}},
        CandidateCase{"tion", {"te"}},
        CandidateCase{"ation", {"ate", "e"}},
        // A final 'n' with no rule of its own is looked up as it stands.
        CandidateCase{"open", {"open"}},
        CandidateCase{"actor", {"act"}},
        CandidateCase{"kindness", {"kind"}},
        CandidateCase{"useless", {"use"}},
        // 'ess' needs a character before it; -es plurals are not suffixes.
        CandidateCase{"ess", {"ess"}},
        CandidateCase{"less", {}},
        CandidateCase{"kindnesses", {"kindnesses"}},
        CandidateCase{"movement", {"move"}},
        CandidateCase{"lucky", {"luck"}},
        CandidateCase{"reality", {"realit", "real"}},
        CandidateCase{"classify", {"classif", "class"}},
        CandidateCase{"quickly", {"quickl", "quick"}},
        CandidateCase{"reportedly", {"reportedl", "reported", "report"}},
        CandidateCase{"surprisingly",
                      {"surprisingl", "surprising", "surprise"}},
        CandidateCase{"carefully", {"carefull", "careful", "care"}},
        CandidateCase{"fully", {"full", "ful"}},
        // No -ily rule: the 'i' is not turned back into 'y'.
        CandidateCase{"happily", {"happil", "happi"}},
        CandidateCase{"inactive", {"inace"}, {"active"}},
        // Last letters whose rule does not apply, and letters without one.
        CandidateCase{"ward", {}},
        CandidateCase{"sad", {}},
        CandidateCase{"cake", {}},
        CandidateCase{"well", {}},
        CandidateCase{"user", {}},
        CandidateCase{"cat", {}},
        CandidateCase{"quiz", {}},
        CandidateCase{"ly", {}}),
    [](const auto& info) { return info.param.form; });

}  // namespace
}  // namespace vokadic::test
