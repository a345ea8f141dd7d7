// The related phrases a lookup's reply will show with their glosses, as
// the engine is asked for them (RelatedWindow): a host that shows a page
// of a word's phrases has the engine read only that page's glosses.
#ifndef VOKADIC_TEXT_ENGINE_RELATED_SHOWN_H_
#define VOKADIC_TEXT_ENGINE_RELATED_SHOWN_H_

#include <cstddef>

#include "lookup/related_window.h"
#include "text/headwords/phrase_order.h"

namespace vokadic::text {

// A page of the phrases in the order of use of the dictionary that
// answers (`orders`, by its place in the stack, as PutRelatedInOrder puts
// them): `limit` from the `offset`. The other phrases' lines end at their
// tab. Without `orders`, every gloss is read.
struct RelatedShown {
  const PhraseOrders* orders = nullptr;
  size_t offset = 0;
  size_t limit = 0;
};

// The window to give engine `dictionary` of the stack for `shown`, whose
// `orders` is set: its ranks those of that dictionary's order (the same
// for every phrase when it has none, which keeps the engine's order).
RelatedWindow WindowOf(const RelatedShown& shown, size_t dictionary);

}  // namespace vokadic::text

#endif  // VOKADIC_TEXT_ENGINE_RELATED_SHOWN_H_
