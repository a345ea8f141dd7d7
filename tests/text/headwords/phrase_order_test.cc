// phrase-order.txt read into ranks: comments, blank lines and over-long
// lines list nothing; a missing file, a FIFO, a device or a folder of that
// name give no order, and a file past the cap counts only its whole lines
// within it.
#include "text/headwords/phrase_order.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "support/fixture.h"

namespace vokadic::text {
namespace {

// The phrases of `order` among `candidates`, by rank: what a reader of the
// order sees.
std::vector<std::string> Listed(const PhraseOrder& order, const std::vector<std::string>& candidates) {
  std::vector<std::string> listed(order.size());
  for (const std::string& phrase : candidates) {
    const uint32_t rank = order.Rank(phrase);
    if (rank == PhraseOrder::kUnlisted) continue;
    EXPECT_LT(rank, listed.size()) << phrase;
    if (rank < listed.size()) listed[rank] = phrase;
  }
  return listed;
}

const std::vector<std::string> kCandidates = {"take off", "take place", "take part in", "take a bath",
                                              "take  off", "#take",      "ta",           "take"};

struct ParseCase {
  const char* name;
  std::string text;
  std::vector<std::string> listed;
};

const ParseCase kParseCases[] = {
    {"OneALine", "take off\ntake place\ntake part in\n", {"take off", "take place", "take part in"}},
    {"NoFinalLineBreak", "take off\ntake place", {"take off", "take place"}},
    {"CommentsAndBlankLines", "# most used first\n\ntake off\n   \n#take place\ntake place\n",
     {"take off", "take place"}},
    {"CrLfAndSurroundingBlanks", "take off\r\n  take place\t\r\n", {"take off", "take place"}},
    {"ByteOrderMark", "\xEF\xBB\xBFtake off\ntake place\n", {"take off", "take place"}},
    // A phrase listed twice keeps its first place, and the next phrase
    // follows straight after it.
    {"ListedTwice", "take place\ntake off\ntake place\ntake part in\n",
     {"take place", "take off", "take part in"}},
    {"SpacesWithinKept", "take  off\ntake off\n", {"take  off", "take off"}},
    {"Empty", "", {}},
    {"OnlyComments", "# nothing\n#\n", {}},
};

TEST(PhraseOrder, ParsesOnePhraseALineInTheirOrder) {
  for (const ParseCase& c : kParseCases) {
    const PhraseOrder order = ParsePhraseOrder(c.text);
    EXPECT_EQ(Listed(order, kCandidates), c.listed) << c.name;
  }
}

TEST(PhraseOrder, SkipsALineLongerThanTheLimitAndKeepsTheRest) {
  const std::string atLimit(kMaxPhraseOrderLineBytes, 'a');
  const std::string past(kMaxPhraseOrderLineBytes + 1, 'b');
  const PhraseOrder order = ParsePhraseOrder("take off\n" + past + "\n" + atLimit + "\ntake place\n");
  EXPECT_EQ(order.Rank("take off"), 0u);
  EXPECT_EQ(order.Rank(past), PhraseOrder::kUnlisted);
  EXPECT_EQ(order.Rank(atLimit), 1u);
  EXPECT_EQ(order.Rank("take place"), 2u);
  // The limit counts the line as written, its CR and blanks too.
  EXPECT_EQ(ParsePhraseOrder(atLimit + "\r\n").Rank(atLimit), PhraseOrder::kUnlisted);
}

TEST(PhraseOrder, UnlistedPhrasesRankAfterEveryListedOne) {
  const PhraseOrder order = ParsePhraseOrder("take off\n");
  EXPECT_EQ(order.Rank("take on"), PhraseOrder::kUnlisted);
  EXPECT_EQ(order.Rank(""), PhraseOrder::kUnlisted);
  // Keys are compared as they are: the dictionary's are in small letters.
  EXPECT_EQ(order.Rank("Take off"), PhraseOrder::kUnlisted);
}

class PhraseOrderFile : public ::testing::Test {
 protected:
  std::string File() const { return folder_.File(kPhraseOrderFileName); }
  void Write(const std::string& text) const { test::WriteFileBytes(File(), text); }

  test::TempDir folder_;
};

TEST_F(PhraseOrderFile, ReadsTheFileBesideTheDataFiles) {
  Write("# by use\ntake place\ntake off\n");
  const PhraseOrder order = ReadPhraseOrder(folder_.path());
  EXPECT_EQ(Listed(order, kCandidates), (std::vector<std::string>{"take place", "take off"}));
}

TEST_F(PhraseOrderFile, MissingFileGivesNoOrder) {
  EXPECT_TRUE(ReadPhraseOrder(folder_.path()).empty());
  EXPECT_TRUE(ReadPhraseOrder(folder_.File("no-such-folder")).empty());
}

TEST_F(PhraseOrderFile, FolderOrDeviceOfThatNameGivesNoOrder) {
  ASSERT_EQ(mkdir(File().c_str(), 0700), 0);
  EXPECT_TRUE(ReadPhraseOrder(folder_.path()).empty());
  ASSERT_EQ(rmdir(File().c_str()), 0);
  // Endless random bytes: read, their lines would be taken for phrases.
  ASSERT_EQ(symlink("/dev/urandom", File().c_str()), 0);
  constexpr size_t kSmallCap = 64 * 1024;
  EXPECT_TRUE(ReadPhraseOrder(folder_.path(), {.maxBytes = kSmallCap}).empty());
}

TEST_F(PhraseOrderFile, FifoIsNotWaitedOn) {
  ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
  auto reading = std::async(std::launch::async, [this] { return ReadPhraseOrder(folder_.path()); });
  // Far longer than reading takes; a reader blocked on the FIFO would
  // wait for a writer for ever.
  constexpr auto kHang = std::chrono::seconds(30);
  if (reading.wait_for(kHang) != std::future_status::ready) {
    // Free the reader so that the test ends: a writer, then nothing.
    const int writer = open(File().c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    FAIL() << "reading a FIFO waited for a writer";
  }
  EXPECT_TRUE(reading.get().empty());
}

struct CapCase {
  const char* name;
  std::string text;
  size_t maxBytes;
  std::vector<std::string> listed;
};

const CapCase kCapCases[] = {
    // "take off\n" is 9 bytes, "take place\n" 11.
    {"WholeFileAtTheCap", "take off\ntake place", 19, {"take off", "take place"}},
    {"CapAfterALineBreak", "take off\ntake place\ntake part in\n", 20, {"take off", "take place"}},
    // "take part in" cut to "take part" or "ta" would name another phrase.
    {"CapWithinALine", "take off\ntake place\ntake part in\n", 29, {"take off", "take place"}},
    {"CapWithinALinePastTheLast", "take off\nta\n", 10, {"take off"}},
    {"CapWithinTheFirstLine", "take off\n", 4, {}},
};

TEST_F(PhraseOrderFile, ReadsNoFurtherThanTheCap) {
  for (const CapCase& c : kCapCases) {
    Write(c.text);
    const PhraseOrder order = ReadPhraseOrder(folder_.path(), {.maxBytes = c.maxBytes});
    EXPECT_EQ(Listed(order, kCandidates), c.listed) << c.name;
    EXPECT_EQ(order.size(), c.listed.size()) << c.name;
  }
}

TEST_F(PhraseOrderFile, FileFarPastTheCapIsReadOnlyToIt) {
  // A file of many lines, of which the cap takes the first few.
  std::string text;
  constexpr int kLines = 100000;
  for (int i = 0; i < kLines; ++i) text += "phrase " + std::to_string(i) + "\n";
  Write(text);
  // "phrase 0\n" to "phrase 9\n" are 90 bytes; the cap cuts "phrase 10".
  constexpr size_t kCap = 95;
  const PhraseOrder order = ReadPhraseOrder(folder_.path(), {.maxBytes = kCap});
  EXPECT_EQ(order.size(), 10u);
  EXPECT_EQ(order.Rank("phrase 1"), 1u);
  EXPECT_EQ(order.Rank("phrase 9"), 9u);
  EXPECT_EQ(order.Rank("phrase 10"), PhraseOrder::kUnlisted);
}

}  // namespace
}  // namespace vokadic::text
