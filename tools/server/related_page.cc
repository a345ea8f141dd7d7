#include "server/related_page.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "text/output/answer.h"

namespace vokadic::server {
size_t KeepRelatedPage(const RelatedPage& page, text::Reply* reply) {
  if (!reply->found || !reply->options.related) return 0;
  const std::string_view answer = reply->answer;
  const size_t start = text::RelatedAppendixStart(answer);
  if (start == std::string_view::npos) return 0;
  const std::vector<text::RelatedPhraseView> related =
      text::ReadTranslation(answer, /*related=*/true).related;
  const size_t first = std::min(page.offset, related.size());
  const size_t last = first + std::min(page.limit, related.size() - first);
  std::string out(answer.substr(0, start));
  for (size_t i = first; i < last; ++i) out.append(text::RelatedEntryBytes(related[i])).append("\n");
  reply->answer = std::move(out);
  return related.size();
}

}  // namespace vokadic::server
