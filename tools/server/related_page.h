// A page of a translation's related phrases: a common word begins hundreds
// of them (458 for "the"), more than a reader takes in and most of the
// cost of its answer, so the HTTP API sends a page at a time, the most
// used first (the order text/output/related_order.h puts them in).
#ifndef VOKADIC_TOOLS_SERVER_RELATED_PAGE_H_
#define VOKADIC_TOOLS_SERVER_RELATED_PAGE_H_

#include <cstddef>

#include "text/engine/request.h"

namespace vokadic::server {

// Related phrases of a page unless the request asks otherwise (`limit`),
// and the most it may ask for.
inline constexpr size_t kRelatedPageDefault = 20;
inline constexpr size_t kMaxRelatedLimit = 1000;

struct RelatedPage {
  size_t offset = 0;  // phrases skipped
  size_t limit = kRelatedPageDefault;
};

// Cuts the related-phrase appendix of `reply`'s answer to the phrases of
// `page`, each with its gloss, in the order they stand; the heading stays
// when the page is past the end. Returns how many phrases the appendix
// held (0 for a reply without one, which is left as it was).
size_t KeepRelatedPage(const RelatedPage& page, text::Reply* reply);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_RELATED_PAGE_H_
