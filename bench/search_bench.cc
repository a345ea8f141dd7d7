// Full-text search over the open dictionary's index (folder from
// $VOKADIC_DICT), against the floor without an index: the same senses
// held in memory and scanned for the query. One query per iteration, the
// thirty everyday Chinese words of the test table and a few English ones
// in turn; each query alone too (BM_SearchEach), for the slowest. Run
// with --benchmark_enable_random_interleaving=true --benchmark_repetitions=N
// so that the two alternate; Time is wall, CPU is CPU time, per query.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/search/search_index.h"
#include "text/search/search_terms.h"
#include "text/search/sqlite_handle.h"

namespace {

const char* const kQueries[] = {
    "苹果", "放弃", "书", "水", "吃", "朋友", "电脑", "猫", "狗", "房子", "学校",
    "老师", "医生", "汽车", "桌子", "椅子", "米饭", "茶", "咖啡", "母亲", "父亲",
    "孩子", "城市", "太阳", "月亮", "雨", "花", "钱", "工作", "睡觉",
    "apple", "abandon", "give up", "water", "the"};

const char* Folder() { return std::getenv("VOKADIC_DICT"); }

bool OpenIndex(benchmark::State& state, vokadic::search::SearchIndex* index) {
  std::string error;
  if (Folder() == nullptr || !index->Open(Folder(), &error)) {
    state.SkipWithError(Folder() == nullptr ? "VOKADIC_DICT is not set" : error.c_str());
    return false;
  }
  return true;
}

void Search(benchmark::State& state, const vokadic::search::SearchIndex& index,
            const char* query, std::vector<vokadic::search::SearchHit>* hits) {
  std::string error;
  if (!index.Search(query, vokadic::search::kDefaultSearchHits, hits, &error)) {
    state.SkipWithError(error.c_str());
  }
  benchmark::DoNotOptimize(hits->data());
}

void BM_Search(benchmark::State& state) {
  vokadic::search::SearchIndex index;
  if (!OpenIndex(state, &index)) return;
  size_t next = 0;
  std::vector<vokadic::search::SearchHit> hits;
  for (auto _ : state) Search(state, index, kQueries[next++ % std::size(kQueries)], &hits);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_Search)->Unit(benchmark::kMillisecond);

void BM_SearchEach(benchmark::State& state) {
  vokadic::search::SearchIndex index;
  if (!OpenIndex(state, &index)) return;
  const char* query = kQueries[state.range(0)];
  state.SetLabel(query);
  std::vector<vokadic::search::SearchHit> hits;
  for (auto _ : state) Search(state, index, query, &hits);
}
BENCHMARK(BM_SearchEach)->DenseRange(0, std::size(kQueries) - 1)->Unit(benchmark::kMillisecond);

// Every entry's senses, as the index holds them, scanned whole for each
// query: what answering costs without the index.
void BM_ScanWithoutIndex(benchmark::State& state) {
  if (Folder() == nullptr) {
    state.SkipWithError("VOKADIC_DICT is not set");
    return;
  }
  sqlite3* opened = nullptr;
  const std::string path = std::string(Folder()) + "/" + vokadic::search::kSearchIndexName;
  sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
  vokadic::search::Database db(opened);
  std::string error;
  vokadic::search::Statement rows =
      vokadic::search::Prepare(db.get(), "SELECT chinese, english FROM entry", &error);
  if (!rows) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::string> chinese, english;
  while (sqlite3_step(rows.get()) == SQLITE_ROW) {
    chinese.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0)));
    english.emplace_back(vokadic::search::SenseKey(
        reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 1))));
  }
  size_t next = 0;
  for (auto _ : state) {
    const std::string query = vokadic::search::SenseKey(kQueries[next++ % std::size(kQueries)]);
    const std::vector<std::string>& senses =
        vokadic::search::HasHan(query) ? chinese : english;
    size_t found = 0;
    for (const std::string& text : senses) found += text.find(query) != std::string::npos;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ScanWithoutIndex)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
