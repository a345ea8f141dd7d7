#include "text/engine/related_shown.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "encoding/gb2312_decoder.h"
#include "text/script/lookalikes.h"

namespace vokadic::text {
namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

// A GB2312 phrase's place in `order`, read as the reply shows it:
// decoded, the GB2312 forms of its marks made the usual ones
// (TextConverter::Finish). ASCII is its own UTF-8.
uint32_t RankOfText(const PhraseOrder& order, const char* phrase) {
  const std::string_view gb(phrase);
  if (std::all_of(gb.begin(), gb.end(), [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; })) {
    return order.Rank(gb);
  }
  thread_local encoding::Gb2312Decoder decoder;
  return order.Rank(FromGb2312Forms(decoder.DecodeLeniently(gb)));
}

// The phrase's place in `context`'s order: kept by its ordinal once found.
uint32_t RankOf(const void* context, const char* phrase, int32_t ordinal) {
  const auto* lazy = static_cast<const LazyPhraseOrder*>(context);
  uint32_t rank = 0;
  if (lazy->ranks().Find(ordinal, &rank)) return rank;
  rank = RankOfText(lazy->Get(), phrase);
  lazy->ranks().Keep(ordinal, rank);
  return rank;
}

uint32_t SameRank(const void*, const char*, int32_t) { return 0; }

// The window's bounds, as the engine's 32-bit counts: a page past the
// most links a word has is the same as one that reaches them.
int32_t Clamped(size_t n) {
  return static_cast<int32_t>(std::min<size_t>(n, std::numeric_limits<int32_t>::max()));
}

}  // namespace

RelatedWindow WindowOf(const RelatedShown& shown, size_t dictionary) {
  RelatedWindow window;
  window.first = Clamped(shown.offset);
  window.count = Clamped(shown.limit);
  window.rank = SameRank;
  if (shown.orders != nullptr && dictionary < shown.orders->size() && (*shown.orders)[dictionary] != nullptr) {
    const LazyPhraseOrder* lazy = (*shown.orders)[dictionary];
    if (!lazy->Get().empty()) {
      window.rank = RankOf;
      window.context = lazy;
    }
  }
  return window;
}

}  // namespace vokadic::text
