// Ranks kept by phrase ordinal: what is kept is what is found, for every
// rank a PhraseOrder gives; ordinals out of room keep nothing; and the
// window a lookup is given ranks a phrase the same whether its rank was
// kept or found anew.
#include "text/headwords/phrase_ranks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fixture.h"
#include "text/engine/related_shown.h"
#include "text/headwords/phrase_order.h"

namespace vokadic::text {
namespace {

TEST(PhraseRanks, FindsWhatWasKeptAndNothingElse) {
  const PhraseRanks ranks;
  uint32_t rank = 7;
  EXPECT_FALSE(ranks.Find(0, &rank));
  EXPECT_EQ(rank, 7u);
  struct KeepCase {
    int32_t ordinal;
    uint32_t rank;
  };
  // The first and last slots, rank 0 (a zeroed slot's neighbour) and the
  // rank of a phrase the order does not list.
  const KeepCase cases[] = {
      {0, 0},
      {1, 5},
      {static_cast<int32_t>(PhraseRanks::kCapacity - 1), 123456},
      {42, PhraseOrder::kUnlisted},
  };
  for (const KeepCase& c : cases) ranks.Keep(c.ordinal, c.rank);
  for (const KeepCase& c : cases) {
    ASSERT_TRUE(ranks.Find(c.ordinal, &rank)) << c.ordinal;
    EXPECT_EQ(rank, c.rank) << c.ordinal;
  }
  EXPECT_FALSE(ranks.Find(2, &rank));
}

TEST(PhraseRanks, OrdinalsOutOfRoomAndTheOneRankItCannotHoldAreNotKept) {
  const PhraseRanks ranks;
  const auto past = static_cast<int32_t>(PhraseRanks::kCapacity);
  for (const int32_t ordinal : {-1, past, INT32_MAX}) {
    ranks.Keep(ordinal, 3);
    uint32_t rank = 0;
    EXPECT_FALSE(ranks.Find(ordinal, &rank)) << ordinal;
  }
  ranks.Keep(9, PhraseOrder::kUnlisted - 1);
  uint32_t rank = 0;
  EXPECT_FALSE(ranks.Find(9, &rank));
}

TEST(PhraseRanks, AWindowRanksAPhraseTheSameKeptOrFoundAnew) {
  test::TempDir folder;
  // "take off" first; a phrase with a Chinese word (GB2312 in the engine,
  // UTF-8 in the file); "take in" not listed.
  test::WriteFileBytes(folder.File(kPhraseOrderFileName), "take off\ntake \xE4\xB8\x80 go\n");
  const LazyPhraseOrder lazy(folder.path());
  const PhraseOrders orders = {&lazy};
  const RelatedWindow window = WindowOf({.orders = &orders, .offset = 0, .limit = 1}, 0);
  ASSERT_NE(window.rank, nullptr);
  struct RankCase {
    const char* gb2312;
    int32_t ordinal;
    uint32_t rank;
  };
  const RankCase cases[] = {
      {"take off", 4, 0},
      {"take \xD2\xBB go", 8, 1},
      {"take in", 6, PhraseOrder::kUnlisted},
      // No ordinal: found anew each time.
      {"take off", -1, 0},
  };
  for (int round = 0; round < 2; ++round) {
    for (const RankCase& c : cases) {
      EXPECT_EQ(window.rank(window.context, c.gb2312, c.ordinal), c.rank) << c.gb2312 << " " << round;
    }
  }
  uint32_t kept = 0;
  ASSERT_TRUE(lazy.ranks().Find(6, &kept));
  EXPECT_EQ(kept, PhraseOrder::kUnlisted);
}

}  // namespace
}  // namespace vokadic::text
