// The Debian dict client, which nobody here wrote, against the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_process.h"

namespace vokadic::test {
namespace {

// dict's exit status when no definition was found but near matches were.
constexpr int kApproximateMatches = 21;
// ... and when nothing matched at all.
constexpr int kNoMatch = 20;

// Each Run is a process of its own with its own connection, so a session can rely on nothing that
// an earlier one set up.
class DictClient : public SharedServer<DictOnly> {
 protected:
  Finished Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"-h", "127.0.0.1", "-p", std::to_string(server_->dictPort())});
    return RunTool(VOKADIC_DICT_CLIENT, args);
  }
};

// The exit status must match exactly. The strings in shows are only searched for, so other output
// around them does not fail a case.
struct Session {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> shows;  // each in the output
};

class DictClientSessions : public DictClient, public ::testing::WithParamInterface<Session> {};

TEST_P(DictClientSessions, ShowWhatTheServerAnswered) {
  const Finished run = Run(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
  // dict writes the near matches of a miss to its standard error.
  const std::string shown = run.out + run.err;
  // Each part is searched for from the start, so their order in the table is not checked.
  for (const std::string& part : GetParam().shows) {
    EXPECT_NE(shown.find(part), std::string::npos) << part << " not in:\n" << shown;
  }
}

// Spaces and line ends inside the parts count: the client indents the text by two spaces. In
// DotStuffedText the entry's own lines are ".first line" and "..second line", so the case fails if
// the client is sent them unstuffed or leaves the extra dot in.
INSTANTIATE_TEST_SUITE_P(
    Server, DictClientSessions,
    ::testing::Values(
        Session{"Define", {"apple"}, 0,
                {"1 definition found", "From vokadic English-Chinese dictionary [vokadic]:",
                 "  apple\n  n. 苹果\n"}},
        Session{"InflectedForm", {"running"}, 0, {"  run\n  v. 跑\n"}},
        Session{"Phrase", {"take off"}, 0, {"  take off\n  脱下\n"}},
        Session{"ChineseWord", {"外套"}, 0, {"  外套\n  n. coat\n"}},
        Session{"RelatedPhrases", {"take"}, 0, {"Related phrases:", "take part  参加"}},
        Session{"DotStuffedText", {"dot"}, 0, {"  .first line\n  ..second line\n  third\n"}},
        Session{"MatchPrefix", {"-m", "-s", "prefix", "ap"}, 0, {"apple", "apply", "apricot"}},
        Session{"MatchExact", {"-m", "-s", "exact", "coat"}, 0, {"vokadic:  coat"}},
        Session{"Databases", {"-D"}, 0, {"vokadic", "vokadic English-Chinese dictionary"}},
        Session{"Strategies", {"-S"}, 0, {"exact", "prefix", "lev", "nearest"}},
        Session{"DatabaseInfo", {"-i", "vokadic"}, 0, {"English-Chinese dictionary"}},
        Session{"ServerInfo", {"-I"}, 0, {"vokadic-server"}},
        Session{"MissWithSuggestions", {"applz"}, kApproximateMatches,
                {"No definitions found for \"applz\", perhaps you mean:", "vokadic:  apple  apply"}},
        Session{"Miss", {"zzzz"}, kNoMatch, {"No definitions found for \"zzzz\""}}),
    [](const ::testing::TestParamInfo<Session>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::test
