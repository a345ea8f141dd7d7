#include "host/search_run.h"

#include <cstdio>

#include "text/search/search_index.h"
#include "text/search/search_report.h"

namespace vokadic::host {

int RunSearch(const std::vector<std::string>& folders, const std::string& query, bool json,
              const Presentation& presentation) {
  constexpr int kFound = 0, kNotFound = 1, kTrouble = 2;
  search::SearchStack indexes;
  std::vector<search::SearchHit> hits;
  std::string error;
  if (!indexes.Open(folders, &error) ||
      !indexes.Search(query, search::kDefaultSearchHits, &hits, &error)) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  if (json) {
    std::printf("%s\n", search::SearchJson(query, hits).c_str());
  } else {
    Present(presentation, search::SearchText(hits));
  }
  return hits.empty() ? kNotFound : kFound;
}

}  // namespace vokadic::host
