// A translation's related phrases put in the dictionary's order of use:
// listed phrases first by rank, the rest after them in the engine's order,
// each phrase moving with every line of its gloss and nothing else of the
// answer changed; for a stack, the order of the dictionary that answered.
#include "text/output/related_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/output/answer.h"
#include "support/fixture.h"

namespace vokadic::text {
namespace {

constexpr char kHead[] = "单词: take\nv. 拿\n\n相关词组: \n";

// The appendix as the engine writes it: alphabetical.
const std::string kEngineAnswer = std::string(kHead) +
                                  "take a back seat\t处于次要地位\n"
                                  "take a bath\t洗澡\n"
                                  "take off\t脱下\n起飞\n"
                                  "take part in\t参加\n"
                                  "take place\t发生\n";

struct Case {
  const char* name;
  std::string answer;
  std::string order;  // phrase-order.txt
  std::string expected;
};

const Case kCases[] = {
    {"ListedFirstByRankThenTheRestAsTheEngineHadThem", kEngineAnswer,
     "take off\ntake place\ntake part in\n",
     std::string(kHead) +
         "take off\t脱下\n起飞\n"
         "take place\t发生\n"
         "take part in\t参加\n"
         "take a back seat\t处于次要地位\n"
         "take a bath\t洗澡\n"},
    {"PhrasesOfOtherWordsInTheFileChangeNothing", kEngineAnswer,
     "look after\ntake place\ngive up\ntake a bath\n",
     std::string(kHead) +
         "take place\t发生\n"
         "take a bath\t洗澡\n"
         "take a back seat\t处于次要地位\n"
         "take off\t脱下\n起飞\n"
         "take part in\t参加\n"},
    {"NothingListed", kEngineAnswer, "look after\n", kEngineAnswer},
    {"EmptyOrder", kEngineAnswer, "# none yet\n", kEngineAnswer},
    // The last phrase had no line break after it: the one now last has
    // none, and the one moved up gets one.
    {"NoFinalLineBreak", std::string(kHead) + "take off\t脱下\ntake place\t发生", "take place\n",
     std::string(kHead) + "take place\t发生\ntake off\t脱下"},
    // A gloss's blank line goes with it, and so do lines with a tab that
    // are not phrases of the word.
    {"GlossLinesMoveWithTheirPhrase",
     std::string(kHead) + "take off\t脱下\n\nmake up\t化妆\ntake on\t承担\n", "take on\n",
     std::string(kHead) + "take on\t承担\ntake off\t脱下\n\nmake up\t化妆\n"},
    {"LineWithoutATabContinuesTheGloss", std::string(kHead) + "take off\t脱下\ntake on\ntake up\t拿起\n",
     "take up\ntake off\n", std::string(kHead) + "take up\t拿起\ntake off\t脱下\ntake on\n"},
    {"NoAppendix", "单词: take\nv. 拿\n", "take off\n", "单词: take\nv. 拿\n"},
    {"EmptyAppendix", std::string(kHead), "take off\n", std::string(kHead)},
    // Only the last heading begins the appendix: an entry text's own
    // "heading" and what follows it stay where they are.
    {"HeadingInTheEntryText",
     "单词: take\nx\n\n相关词组: \ntake on\ty\n\n相关词组: \ntake off\t脱下\ntake on\t承担\n",
     "take on\n",
     "单词: take\nx\n\n相关词组: \ntake on\ty\n\n相关词组: \ntake on\t承担\ntake off\t脱下\n"},
};

TEST(RelatedOrder, MovesOnlyThePhraseLines) {
  for (const Case& c : kCases) {
    EXPECT_EQ(WithRelatedInOrder(c.answer, ParsePhraseOrder(c.order)), c.expected) << c.name;
  }
}

TEST(RelatedOrder, ParsedPhrasesFollowTheOrder) {
  const std::string ordered = WithRelatedInOrder(kEngineAnswer, ParsePhraseOrder("take part in\ntake off\n"));
  const Translation parsed = ParseTranslation(ordered, true);
  ASSERT_EQ(parsed.related.size(), 5u);
  EXPECT_EQ(parsed.related[0].phrase, "take part in");
  EXPECT_EQ(parsed.related[1].phrase, "take off");
  EXPECT_EQ(parsed.related[1].gloss, "脱下\n起飞");
  EXPECT_EQ(parsed.related[2].phrase, "take a back seat");
  EXPECT_EQ(parsed.text, "v. 拿");
}

TEST(RelatedOrder, SortIsStableForUnlistedPhrases) {
  // Many unlisted phrases around a few listed ones: a sort that is not
  // stable shuffles the unlisted.
  std::vector<std::string> phrases;
  constexpr int kPhrases = 200;
  for (int i = 0; i < kPhrases; ++i) phrases.push_back("take " + std::to_string(1000 + i));
  std::vector<RelatedPhraseView> related;
  for (const std::string& p : phrases) related.push_back({p, ""});
  SortRelated(ParsePhraseOrder("take 1150\ntake 1003\n"), &related);
  ASSERT_EQ(related.size(), phrases.size());
  EXPECT_EQ(related[0].phrase, "take 1150");
  EXPECT_EQ(related[1].phrase, "take 1003");
  std::vector<std::string> rest;
  for (size_t i = 2; i < related.size(); ++i) rest.emplace_back(related[i].phrase);
  std::vector<std::string> expected;
  for (const std::string& p : phrases) {
    if (p != "take 1150" && p != "take 1003") expected.push_back(p);
  }
  EXPECT_EQ(rest, expected);
}

Reply Translated(const std::string& answer, size_t dictionary) {
  Reply reply;
  reply.request = "take";
  reply.mode = Mode::kLookup;
  reply.options.related = true;
  reply.found = true;
  reply.answer = answer;
  reply.dictionary = dictionary;
  return reply;
}

// The first phrase line of a reply's appendix.
std::string FirstRelated(const Reply& reply) {
  const Translation parsed = ParseTranslation(reply.answer, true);
  return parsed.related.empty() ? std::string() : parsed.related.front().phrase;
}

// A dictionary folder with `order` as its phrase-order.txt, or none.
class OrderFolder {
 public:
  explicit OrderFolder(const char* order) : lazy_(folder_.path()) {
    if (order != nullptr) Write(order);
  }
  void Write(const char* order) const { test::WriteFileBytes(folder_.File(kPhraseOrderFileName), order); }
  const LazyPhraseOrder* order() const { return &lazy_; }

 private:
  test::TempDir folder_;
  LazyPhraseOrder lazy_;
};

TEST(RelatedOrder, EachDictionaryOfAStackHasItsOwnOrder) {
  const OrderFolder first("take place\n"), second("take part in\n"), none(nullptr);
  const PhraseOrders orders = {first.order(), second.order(), none.order(), nullptr};
  struct StackCase {
    size_t dictionary;
    std::string first;
  };
  const StackCase cases[] = {{0, "take place"},
                             {1, "take part in"},
                             // No file, or no order known: the engine's.
                             {2, "take a back seat"},
                             {3, "take a back seat"},
                             {4, "take a back seat"}};
  for (const StackCase& c : cases) {
    Reply reply = Translated(kEngineAnswer, c.dictionary);
    PutRelatedInOrder(orders, &reply);
    EXPECT_EQ(FirstRelated(reply), c.first) << "dictionary " << c.dictionary;
  }
}

TEST(RelatedOrder, RepliesWithoutRelatedPhrasesStayAsTheyAre) {
  const OrderFolder folder(nullptr);
  const PhraseOrders orders = {folder.order()};
  Reply notAsked = Translated(kEngineAnswer, 0);
  notAsked.options.related = false;
  Reply missed = Translated(kEngineAnswer, 0);
  missed.found = false;
  Reply page = Translated(kEngineAnswer, 0);
  page.mode = Mode::kPage;
  for (Reply* reply : {&notAsked, &missed, &page}) {
    PutRelatedInOrder(orders, reply);
    EXPECT_EQ(reply->answer, kEngineAnswer);
  }
  // Nor did they read the file: written only now, it is still read.
  folder.Write("take place\n");
  Reply asked = Translated(kEngineAnswer, 0);
  PutRelatedInOrder(orders, &asked);
  EXPECT_EQ(FirstRelated(asked), "take place");
}

}  // namespace
}  // namespace vokadic::text
