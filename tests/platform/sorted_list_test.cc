// The sorted list behind the word list: order, the exact find's wrap, and
// batch adds that must land exactly where one-by-one adds would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/list_fixture.h"

namespace vokadic::platform {
namespace {

class SortedListTest : public ListFixture {};

TEST_F(SortedListTest, OrdersIgnoringLetterCase) {
  for (const char* word : {"banana", "Apple", "cherry", "apricot", "Banana"})
    ListAdd(list_, word);
  // "Banana" goes in front of the equal "banana" it meets.
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Apple", "apricot", "Banana", "banana", "cherry"}));
}

TEST_F(SortedListTest, AddReturnsTheInsertedIndex) {
  EXPECT_EQ(ListAdd(list_, "m"), 0);
  EXPECT_EQ(ListAdd(list_, "z"), 1);
  EXPECT_EQ(ListAdd(list_, "a"), 0);
  EXPECT_EQ(ListAdd(list_, "M"), 1);  // in front of its case-insensitive equal
  EXPECT_EQ(ListCount(list_), 4);
}

TEST_F(SortedListTest, ExactFindStartsAtIndexOneAndWrapsToZero) {
  ListAdd(list_, "apple");
  ListAdd(list_, "APPLE");
  ListAdd(list_, "berry");
  // Both equal entries stand at 0 and 1; the search meets index 1 first.
  EXPECT_EQ(ListFindExact(list_, "Apple"), 1);
  EXPECT_EQ(ListFindExact(list_, "BERRY"), 2);
  EXPECT_LT(ListFindExact(list_, "appl"), 0);
  EXPECT_LT(ListFindExact(list_, "apples"), 0);
}

TEST_F(SortedListTest, ExactFindReturnsIndexZeroWhenItIsTheOnlyMatch) {
  ListAdd(list_, "apple");
  ListAdd(list_, "berry");
  EXPECT_EQ(ListFindExact(list_, "APPLE"), 0);
}

TEST_F(SortedListTest, BatchAddEqualsOneByOneAdds) {
  const std::vector<const char*> first = {"pear", "Fig", "fig", "apple"};
  const std::vector<const char*> batch = {"FIG", "date", "Apple", "zest", "fig"};
  ListHandle reference = CreateList(nullptr);
  for (const char* w : first) {
    ListAdd(list_, w);
    ListAdd(reference, w);
  }
  ListAddMany(list_, batch.data(), static_cast<int32_t>(batch.size()));
  for (const char* w : batch) ListAdd(reference, w);

  std::vector<std::string> expected;
  char text[64];
  for (int32_t i = 0; i < ListCount(reference); ++i) {
    ListGetText(reference, i, text, sizeof text);
    expected.emplace_back(text);
  }
  DestroyList(reference);
  EXPECT_EQ(Entries(), expected);
}

TEST_F(SortedListTest, DeleteAndGetTextStayInBounds) {
  ListAdd(list_, "one");
  ListAdd(list_, "three");
  ListDelete(list_, 5);   // out of range: nothing happens
  ListDelete(list_, -1);
  ASSERT_EQ(ListCount(list_), 2);
  ListDelete(list_, 0);
  EXPECT_EQ(Entries(), std::vector<std::string>{"three"});

  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ListGetText(list_, 0, small, sizeof small), -1);  // "three" needs 6
  EXPECT_EQ(small[0], '\0');
  char text[16];
  EXPECT_EQ(ListGetText(list_, 1, text, sizeof text), -1);
  EXPECT_EQ(text[0], '\0');
}

TEST_F(SortedListTest, MixedBytesKeepAStrictOrder) {
  // GB2312 characters sort after ASCII (啊 before 八, by reading); a
  // space before letters, a hyphen weighing nothing at first.
  for (const char* w : {"\xB0\xCB", "a-b", "ab", "A b", "\xB0\xA1"}) ListAdd(list_, w);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"A b", "ab", "a-b", "\xB0\xA1", "\xB0\xCB"}));
}

TEST(LowerAnsi, ChangesOnlyAsciiCapitals) {
  char text[] = "AbZ@[`{\xC4\xE3\xBA\xC3";
  LowerAnsi(text, sizeof text - 1);
  EXPECT_STREQ(text, "abz@[`{\xC4\xE3\xBA\xC3");
  char partial[] = "ABCD";
  LowerAnsi(partial, 2);
  EXPECT_STREQ(partial, "abCD");
}

}  // namespace
}  // namespace vokadic::platform
