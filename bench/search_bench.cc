// Full-text search over the open dictionary's index (folder from
// $VOKADIC_DICT): one query per iteration, the thirty everyday Chinese
// words and a few English ones in turn. Wall and CPU time per query are
// both reported (Google Benchmark's Time and CPU columns).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "text/search/search_index.h"

namespace {

const char* const kQueries[] = {
    "苹果", "放弃", "书", "水", "吃", "朋友", "电脑", "猫", "狗", "房子", "学校",
    "老师", "医生", "汽车", "桌子", "椅子", "米饭", "茶", "咖啡", "母亲", "父亲",
    "孩子", "城市", "太阳", "月亮", "雨", "花", "钱", "工作", "睡觉",
    "apple", "abandon", "give up", "water", "the"};

void BM_Search(benchmark::State& state) {
  const char* folder = std::getenv("VOKADIC_DICT");
  vokadic::search::SearchIndex index;
  std::string error;
  if (folder == nullptr || !index.Open(folder, &error)) {
    state.SkipWithError(folder == nullptr ? "VOKADIC_DICT is not set" : error.c_str());
    return;
  }
  size_t next = 0;
  std::vector<vokadic::search::SearchHit> hits;
  for (auto _ : state) {
    const char* query = kQueries[next++ % std::size(kQueries)];
    if (!index.Search(query, vokadic::search::kDefaultSearchHits, &hits, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(hits.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
