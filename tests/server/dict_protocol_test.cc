// The DICT protocol over a socket: every command's answer, the text as
// RFC 2229 frames it, and a table of every error the server answers.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "server_process.h"

namespace vokadic::test {
namespace {

// Sends raw command lines to a running server and compares the bytes that come back, mostly as
// whole answers. Dict opens a new connection for each test and takes the greeting off it first, so
// that the next read starts at a command's answer. One table pairs commands with complete answers;
// a second pairs bad commands with the start of their status line and then checks that the
// connection still works. The other tests cover what a single exchange cannot show: options that
// last, pipelined commands, line limits and the closing of the connection.
constexpr char kDescription[] = "\"vokadic English-Chinese dictionary\"";

class Dict : public SharedServer<DictOnly> {
 protected:
  // The base goes first because the port is read from server_. The greeting must be read here, or
  // the first ReadDictAnswer would meet it in place of an answer. If the connection fails, the
  // ASSERT leaves before that read and gtest skips the test's body.
  void SetUp() override {
    SharedServer::SetUp();
    client_ = std::make_unique<Client>(server_->dictPort());
    ASSERT_TRUE(client_->connected());
    banner_ = client_->ReadLine();
  }
  // Adds the CRLF itself, so line comes without one. It reads one answer for one command: an
  // answer left unread by an earlier Send would be returned here instead, and each later one would
  // be off by one.
  std::string Ask(const std::string& line) {
    client_->Send(line + "\r\n");
    return ReadDictAnswer(client_.get());
  }

  std::unique_ptr<Client> client_;
  // Kept with its CRLF, which the banner test's pattern expects.
  std::string banner_;
};

// The whole answer to a DEFINE that finds one entry. The text must be as it travels, with its dots
// stuffed and a CRLF at its end: the closing "." is appended directly and would otherwise join the
// last line.
std::string Definition(const std::string& headword, const std::string& text) {
  return "150 1 definitions retrieved\r\n151 \"" + headword + "\" vokadic " + kDescription +
         "\r\n" + text + ".\r\n250 ok\r\n";
}

TEST_F(Dict, BannerNamesCapabilitiesAndAMessageId) {
  // regex_match must cover the whole line, CRLF included, so mime is pinned as the one capability
  // while the two \S+ leave their words open.
  EXPECT_TRUE(std::regex_match(banner_, std::regex("220 \\S+ vokadic-server \\S+ <mime> <[^<>@]+@[^<>]+>\r\n")))
      << banner_;
}

struct Exchange {
  const char* name;
  std::string line;
  std::string answer;
};

class DictAnswers : public Dict, public ::testing::WithParamInterface<Exchange> {};

TEST_P(DictAnswers, AsTheRfcFramesThem) {
  EXPECT_EQ(Ask(GetParam().line), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Server, DictAnswers,
    ::testing::Values(
        Exchange{"Headword", "DEFINE * apple", Definition("apple", "apple\r\nn. 苹果\r\n")},
        Exchange{"CommandInAnyCase", "define vokadic apple", Definition("apple", "apple\r\nn. 苹果\r\n")},
        Exchange{"InflectedFormReachesItsHeadword", "DEFINE ! running",
                 Definition("run", "run\r\nv. 跑\r\n")},
        Exchange{"QuotedPhrase", "DEFINE * \"take off\"", Definition("take off", "take off\r\n脱下\r\n")},
        Exchange{"SingleQuotedPhrase", "DEFINE * 'look after'",
                 Definition("look after", "look after\r\n照顾\r\n")},
        Exchange{"EscapedSpace", "DEFINE * take\\ off", Definition("take off", "take off\r\n脱下\r\n")},
        Exchange{"ChineseWord", "DEFINE * 苹果", Definition("苹果", "苹果\r\nn. apple\r\n")},
        // Found in another form of the word: the definition says which.
        Exchange{"PossessiveSaysHowItWasRead", "DEFINE * \"coat's\"",
                 Definition("coat", "(read as \"coat\": the possessive 's left out)\r\ncoat\r\nn. 外套\r\n")},
        Exchange{"FullWidthSaysHowItWasRead", "DEFINE * ｃｏａｔ",
                 Definition("coat", "(read as \"coat\": full-width and accented letters folded)\r\n"
                                    "coat\r\nn. 外套\r\n")},
        Exchange{"RelatedPhrasesAfterTheEntry", "DEFINE * take",
                 Definition("take", "take\r\nv. 拿\r\n\r\nRelated phrases:\r\n  take off  脱下\r\n"
                                    "  take part  参加\r\n")},
        Exchange{"LinesBeginningWithADotAreStuffed", "DEFINE * dot",
                 Definition("dot", "dot\r\n..first line\r\n...second line\r\nthird\r\n")},
        Exchange{"MatchExact", "MATCH * exact APPLE",
                 "152 1 matches found\r\nvokadic \"apple\"\r\n.\r\n250 ok\r\n"},
        Exchange{"MatchPrefix", "MATCH * prefix ap",
                 "152 3 matches found\r\nvokadic \"apple\"\r\nvokadic \"apply\"\r\nvokadic \"apricot\"\r\n"
                 ".\r\n250 ok\r\n"},
        // Not the six characters that DEFINE cannot find.
        Exchange{"MatchPrefixChinese", "MATCH * prefix 苹",
                 "152 1 matches found\r\nvokadic \"苹果\"\r\n.\r\n250 ok\r\n"},
        // The word asked for DEFINE cannot find, and so is no suggestion.
        Exchange{"NearestOfAChineseWordTooLongToFind", "MATCH * . 苹果树开花了",
                 "152 1 matches found\r\nvokadic \"苹果\"\r\n.\r\n250 ok\r\n"},
        Exchange{"MatchOneEditAway", "MATCH * lev aple",
                 "152 1 matches found\r\nvokadic \"apple\"\r\n.\r\n250 ok\r\n"},
        Exchange{"DefaultStrategyForAMiss", "MATCH * . applz",
                 "152 2 matches found\r\nvokadic \"apple\"\r\nvokadic \"apply\"\r\n.\r\n250 ok\r\n"},
        // Two edits by Levenshtein, one swap for the suggestions.
        Exchange{"DefaultStrategyFallsBackToNearest", "MATCH ! . taek",
                 "152 1 matches found\r\nvokadic \"take\"\r\n.\r\n250 ok\r\n"},
        Exchange{"LevCountsASwapAsTwoEdits", "MATCH ! lev taek", "552 No match\r\n"},
        // A swap costs less than a substitution: tabel -> tale (a deletion
        // and a swap) before take (a substitution and a deletion).
        Exchange{"NearestFirst", "MATCH * nearest tabel",
                 "152 3 matches found\r\nvokadic \"table\"\r\nvokadic \"tale\"\r\nvokadic \"take\"\r\n"
                 ".\r\n250 ok\r\n"},
        Exchange{"ShowDatabases", "SHOW DB",
                 std::string("110 1 databases present\r\nvokadic ") + kDescription + "\r\n.\r\n250 ok\r\n"},
        Exchange{"ShowDatabasesLongForm", "SHOW DATABASES",
                 std::string("110 1 databases present\r\nvokadic ") + kDescription + "\r\n.\r\n250 ok\r\n"},
        Exchange{"ClientIsAcknowledged", "CLIENT \"a test client 1.0\"", "250 ok\r\n"},
        Exchange{"Quit", "QUIT", "221 bye\r\n"}),
    [](const ::testing::TestParamInfo<Exchange>& info) { return std::string(info.param.name); });

TEST_F(Dict, ShowsStrategiesInfoServerHelpAndStatus) {
  const std::string strategies = Ask("SHOW STRAT");
  EXPECT_TRUE(strategies.starts_with("111 ")) << strategies;
  for (const char* name : {"\r\nexact \"", "\r\nprefix \"", "\r\nsubstring \"", "\r\nsuffix \"",
                           "\r\nre \"", "\r\nregexp \"", "\r\nsoundex \"", "\r\nlev \"", "\r\nword \"",
                           "\r\nfirst \"", "\r\nlast \"", "\r\nnearest \"", "\r\nphrases \""}) {
    EXPECT_NE(strategies.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(Ask("SHOW STRATEGIES"), strategies);
  EXPECT_TRUE(Ask("SHOW INFO vokadic").starts_with("112 database information follows\r\n"));
  EXPECT_TRUE(Ask("SHOW SERVER").starts_with("114 server information follows\r\n"));
  const std::string help = Ask("HELP");
  EXPECT_TRUE(help.starts_with("113 help text follows\r\n")) << help;
  EXPECT_TRUE(help.ends_with("\r\n.\r\n250 ok\r\n")) << help;
  EXPECT_TRUE(Ask("STATUS").starts_with("210 "));
}

// The option holds for the rest of the connection, and since each test has its own, no other test
// sees the headers. An empty line parts the header from the text.
TEST_F(Dict, OptionMimePutsAHeaderBeforeEachText) {
  EXPECT_EQ(Ask("OPTION MIME"), "250 ok\r\n");
  EXPECT_EQ(Ask("DEFINE * apple"),
            Definition("apple", "Content-type: text/plain; charset=utf-8\r\n"
                                "Content-transfer-encoding: 8bit\r\n\r\napple\r\nn. 苹果\r\n"));
  EXPECT_TRUE(Ask("SHOW DB").starts_with("110 1 databases present\r\nContent-type: text/plain"));
}

TEST_F(Dict, AnswersPipelinedCommandsInOrder) {
  // All three go out in one write, before any answer is read. Each read must stop at the end of
  // its own answer, or the next comparison fails.
  client_->Send("DEFINE * coat\r\nMATCH * exact run\r\nDEFINE * 外套\r\n");
  EXPECT_EQ(ReadDictAnswer(client_.get()), Definition("coat", "coat\r\nn. 外套\r\n"));
  EXPECT_EQ(ReadDictAnswer(client_.get()), "152 1 matches found\r\nvokadic \"run\"\r\n.\r\n250 ok\r\n");
  EXPECT_EQ(ReadDictAnswer(client_.get()), Definition("外套", "外套\r\nn. coat\r\n"));
}

TEST_F(Dict, TakesLinesEndingInALineFeedAlone) {
  // Sent directly, because Ask would add a CRLF.
  client_->Send("DEFINE * coat\n");
  EXPECT_EQ(ReadDictAnswer(client_.get()), Definition("coat", "coat\r\nn. 外套\r\n"));
}

// Where the status is only a code and a space, such as "501 ", the wording after it is left open.
struct Refusal {
  const char* name;
  std::string line;
  std::string status;  // the start of the one status line answered
};

class DictErrors : public Dict, public ::testing::WithParamInterface<Refusal> {};

// Each error is one status line, and the connection goes on serving.
TEST_P(DictErrors, AnswerTheirCodeAndKeepServing) {
  const std::string answer = Ask(GetParam().line);
  EXPECT_TRUE(answer.starts_with(GetParam().status)) << answer;
  // The first CRLF must also be the last two bytes, which proves there is one line only: in "500
  // x\r\n", of 7 bytes, it is found at 5.
  EXPECT_EQ(answer.find("\r\n"), answer.size() - 2) << answer;
  // Fails if the refusal left further lines unread or closed the connection.
  EXPECT_EQ(Ask("DEFINE * coat"), Definition("coat", "coat\r\nn. 外套\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Server, DictErrors,
    ::testing::Values(
        Refusal{"UnknownCommand", "FOO bar", "500 Syntax error, command not recognized"},
        Refusal{"EmptyLine", "", "500 "},
        Refusal{"LineOverTheLimit", "DEFINE * " + std::string(1015, 'a'), "500 Syntax error, line too long"},
        Refusal{"DefineWithoutWord", "DEFINE *", "501 "},
        Refusal{"DefineWithExtraWord", "DEFINE * a b", "501 "},
        Refusal{"OpenQuote", "DEFINE * \"take off", "501 "},
        Refusal{"TrailingBackslash", "DEFINE * take\\", "501 "},
        Refusal{"MatchWithoutWord", "MATCH * exact", "501 "},
        Refusal{"ShowWhat", "SHOW NOTHING", "501 "},
        Refusal{"ShowAlone", "SHOW", "501 "},
        Refusal{"ClientWithoutText", "CLIENT", "501 "},
        Refusal{"CharacterWithoutGb2312Form", "DEFINE * ☃", "501 cannot look up \"☃\": character U+2603"},
        Refusal{"NotUtf8", "DEFINE * \xff\xfe", "501 the text is not UTF-8"},
        Refusal{"NulInWord", std::string("DEFINE * a\0b", 12), "501 "},
        Refusal{"WordTooLongForTheEngine", "DEFINE * " + std::string(300, 'a'), "501 the text is 300 bytes"},
        Refusal{"Authentication", "AUTH user secret", "502 Command not implemented"},
        Refusal{"SaslAuthentication", "SASLAUTH PLAIN", "502 "},
        Refusal{"UnknownOption", "OPTION COMPRESS", "503 Command parameter not implemented"},
        Refusal{"UnknownDatabase", "DEFINE wordnet apple", "550 Invalid database"},
        Refusal{"UnknownDatabaseInMatch", "MATCH wordnet exact apple", "550 Invalid database"},
        Refusal{"InfoOfAllDatabases", "SHOW INFO *", "550 Invalid database"},
        Refusal{"UnknownStrategy", "MATCH * bogus apple", "551 Invalid strategy"},
        Refusal{"NestedQuantifiersRefused", "MATCH * re \"(a+)+$\"", "501 cannot match"},
        Refusal{"BackReferenceRefused", "MATCH * regexp \"\\\\(a\\\\)\\\\1\"", "501 cannot match"},
        Refusal{"NoDefinition", "DEFINE * zzzz", "552 No match"},
        Refusal{"NoExactMatch", "MATCH * exact zzzz", "552 No match"},
        Refusal{"NoPrefixMatch", "MATCH * prefix zzzz", "552 No match"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(Dict, LineOfExactlyTheLimitIsTaken) {
  // 1,024 bytes with its CRLF: the padding makes the word too long for the
  // engine, which is a different answer from the line limit's.
  const std::string line = "DEFINE * " + std::string(1024 - 2 - 9, 'a');
  // 1,013 letters after the 9 bytes of "DEFINE * " make 1,022, and Ask's CRLF brings them to
  // 1,024. One letter more makes 1,025 and must change the answer.
  EXPECT_TRUE(Ask(line).starts_with("501 the text is")) << line.size();
  const std::string longer = line + "a";
  EXPECT_TRUE(Ask(longer).starts_with("500 Syntax error, line too long"));
}

TEST_F(Dict, AnOverlongLineIsSkippedToItsEndHoweverItArrives) {
  // No line end is sent yet, so the error has to come while the line is still open.
  client_->Send(std::string(5000, 'x'));
  EXPECT_TRUE(client_->ReadLine().starts_with("500 Syntax error, line too long"));
  // The 5,000 further bytes still belong to the refused line. A second error for them, or an
  // attempt to run them as a command, would be read in place of the definition.
  client_->Send(std::string(5000, 'y') + "\r\nDEFINE * coat\r\n");
  EXPECT_EQ(ReadDictAnswer(client_.get()), Definition("coat", "coat\r\nn. 外套\r\n"));
}

TEST_F(Dict, QuitClosesTheConnection) {
  client_->Send("QUIT\r\n");
  // Starts false, so the test passes only if ReadToClose reports the close. Comparing all that was
  // read also shows that nothing follows the 221 line.
  bool closed = false;
  EXPECT_EQ(client_->ReadToClose(5, &closed), "221 bye\r\n");
  EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace vokadic::test
