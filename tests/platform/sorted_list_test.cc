// The sorted list behind the word list: order, the exact find's wrap, and
// batch adds that must land exactly where one-by-one adds would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vokadic::platform {
namespace {

class SortedListTest : public ::testing::Test {
 protected:
  void SetUp() override { list_ = CreateList(nullptr); ASSERT_NE(list_, nullptr); }
  void TearDown() override { DestroyList(list_); }

  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    char text[128];
    for (int32_t i = 0; i < ListCount(list_); ++i) {
      EXPECT_GE(ListGetText(list_, i, text, sizeof text), 0);
      out.emplace_back(text);
    }
    return out;
  }

  ListHandle list_ = nullptr;
};

TEST_F(SortedListTest, OrdersIgnoringLetterCase) {
  for (const char* word : {"banana", "Apple", "cherry", "apricot", "Banana"})
    ListAdd(list_, word);
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"Apple", "apricot", "banana", "Banana", "cherry"}));
}

TEST_F(SortedListTest, AddReturnsTheInsertedIndex) {
  EXPECT_EQ(ListAdd(list_, "m"), 0);
  EXPECT_EQ(ListAdd(list_, "z"), 1);
  EXPECT_EQ(ListAdd(list_, "a"), 0);
  EXPECT_EQ(ListAdd(list_, "M"), 2);  // after its case-insensitive equal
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
  // GB2312 bytes sort after ASCII; punctuation by its byte value.
  for (const char* w : {"\xB0\xA1", "a-b", "ab", "A b", "\xB0\xA0"}) ListAdd(list_, w);
  const auto entries = Entries();
  EXPECT_EQ(entries.front(), "A b");
  EXPECT_EQ(entries.back(), "\xB0\xA1");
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
