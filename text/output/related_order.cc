#include "text/output/related_order.h"

#include <algorithm>

namespace vokadic::text {

void SortRelated(const PhraseOrder& order, std::vector<RelatedPhraseView>* related) {
  // Each rank looked up once, not at every comparison.
  std::vector<std::pair<uint32_t, RelatedPhraseView>> ranked;
  ranked.reserve(related->size());
  for (const RelatedPhraseView& p : *related) ranked.emplace_back(order.Rank(p.phrase), p);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < ranked.size(); ++i) (*related)[i] = ranked[i].second;
}

std::string WithRelatedInOrder(std::string_view answer, const PhraseOrder& order) {
  const size_t start = order.empty() ? std::string_view::npos : RelatedAppendixStart(answer);
  if (start == std::string_view::npos) return std::string(answer);
  std::vector<RelatedPhraseView> related = ReadTranslation(answer, /*related=*/true).related;
  SortRelated(order, &related);
  // The entries are cut at line breaks, so joined by them again they give
  // the appendix back, its last "\n" (when it had one) put after the new
  // last entry.
  std::string out(answer.substr(0, start));
  out.reserve(answer.size());
  for (size_t i = 0; i < related.size(); ++i) {
    if (i > 0) out += '\n';
    out.append(RelatedEntryBytes(related[i]));
  }
  if (!related.empty() && answer.ends_with('\n')) out += '\n';
  return out;
}

void PutRelatedInOrder(const PhraseOrders& orders, Reply* reply) {
  if (!reply->found || !reply->options.related || reply->mode == Mode::kPage) return;
  if (reply->relatedInOrder) return;
  if (reply->dictionary >= orders.size() || orders[reply->dictionary] == nullptr) return;
  const PhraseOrder& order = orders[reply->dictionary]->Get();
  if (order.empty()) return;
  reply->answer = WithRelatedInOrder(reply->answer, order);
}

}  // namespace vokadic::text
