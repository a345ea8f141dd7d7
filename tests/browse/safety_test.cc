// Small destinations, long sources and translated neighbours: nothing is
// written past a buffer, and a neighbour that does not fit is not cut.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "browse_dictionary.h"
#include "support/loaded_library.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

using SafetyTest = BrowseTest;

// A neighbour text that does not fit whole is not returned at all.
TEST_F(SafetyTest, NeighbourTooLongForTheDestinationGivesNothing) {
  struct Case {
    int32_t size;
    int32_t result;
    std::string text;
  };
  // "apply" needs 5 bytes and its NUL.
  for (const Case& c : {Case{1, 0, ""}, Case{5, 0, ""}, Case{6, 1, "apply"}}) {
    const Answer answer = Browse("apple", VOKADIC_MODE_NEXT, 0, c.size);
    EXPECT_EQ(answer.result, c.result) << "size " << c.size;
    EXPECT_EQ(answer.text, c.text) << "size " << c.size;
  }
  const std::string longest = "c" + std::string(18, 'x');
  EXPECT_EQ(Browse("cat", VOKADIC_MODE_NEXT, 0, 19).result, 0);
  EXPECT_EQ(Browse("cat", VOKADIC_MODE_NEXT, 0, 20).text, longest);
}

TEST_F(SafetyTest, PageIntoOneByteIsEmptyAndKeepsItsResult) {
  const Answer answer = Browse(B(10), 2, 0, 1);
  EXPECT_EQ(answer.result, 13);
  EXPECT_EQ(answer.text, "");
}

// Sources longer than the work buffers, in every kind of browse request;
// Call fails the test if the destination's guard bytes change.
TEST_F(SafetyTest, LongSourcesStayInsideEveryBuffer) {
  const std::string sources[] = {
      std::string(300, 'b'),
      "take " + std::string(300, 'o'),
      std::string(300, 'a') + " apple",
      std::string(150, '\xD6'),
      std::string(299, '!') + "b",
  };
  const int32_t modes[] = {VOKADIC_MODE_PREVIOUS, VOKADIC_MODE_NEXT, 2, INT_MAX};
  const uint32_t bits[] = {0, VOKADIC_PHRASE_LIST, VOKADIC_TRANSLATE_NEIGHBOUR,
                           VOKADIC_PHRASE_LIST | VOKADIC_TRANSLATE_NEIGHBOUR};
  for (const std::string& source : sources) {
    for (const int32_t mode : modes) {
      for (const uint32_t flag : bits) {
        for (const int32_t size : {1, 7, 4096}) {
          const Answer answer = Browse(source, mode, flag, size);
          EXPECT_GE(answer.result, 0);
          EXPECT_LE(answer.text.size(), static_cast<size_t>(size - 1));
          // A browse request never writes the source.
          EXPECT_EQ(answer.rewritten, source);
        }
      }
    }
  }
}

// A translated neighbour is looked up as a translate request of the
// neighbour's text with the whole-source flag would look it up.
TEST_F(SafetyTest, TranslatedNeighbourAnswersLikeItsTranslation) {
  struct Case {
    std::string source;
    int32_t mode;
    uint32_t bits;
    std::string neighbour;
  };
  const Case cases[] = {
      {"apple", VOKADIC_MODE_NEXT, 0, "apply"},
      {"apple", VOKADIC_MODE_PREVIOUS, 0, "ant"},
      {"take off", VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST, "take up"},
      {"tab", VOKADIC_MODE_NEXT, VOKADIC_RELATED_PHRASES, "take"},
      {kZhongGuo, VOKADIC_MODE_NEXT, 0, kZhongGuoRen},
  };
  for (const Case& c : cases) {
    const Answer expected =
        Call(&SearchWords, c.neighbour, VOKADIC_MODE_TRANSLATE,
             Flags(VOKADIC_WHOLE_SOURCE | (c.bits & VOKADIC_RELATED_PHRASES)));
    ASSERT_EQ(expected.result, 1) << c.neighbour;
    const Answer answer =
        Browse(c.source, c.mode, c.bits | VOKADIC_TRANSLATE_NEIGHBOUR);
    EXPECT_EQ(answer.result, expected.result) << c.source;
    EXPECT_EQ(answer.text, expected.text) << c.source;
  }
  // No neighbour: nothing to translate.
  const Answer none = Browse("ant", VOKADIC_MODE_PREVIOUS, VOKADIC_TRANSLATE_NEIGHBOUR);
  EXPECT_EQ(none.result, 0);
  EXPECT_EQ(none.text, "");
}

// The library as a host loads it: attach creates the list it browses.
TEST(LoadedBrowseTest, HostSeesNeighboursAndPages) {
  LoadedLibrary library(BrowseDictionaryDir());
  EXPECT_EQ(library.Call("apple", VOKADIC_MODE_NEXT, Flags()).text, "apply");
  const Answer page = library.Call(B(10), 2, Flags());
  EXPECT_EQ(page.result, 13);
  EXPECT_EQ(page.text, BLines(8, 12));
}

}  // namespace
}  // namespace vokadic::test
