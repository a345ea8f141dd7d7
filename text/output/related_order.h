// A translation's related phrases put in the order of use its dictionary's
// phrase-order.txt gives (text/headwords/phrase_order.h), where the engine lists
// them in the data files' order, alphabetical. Only the phrase lines move:
// every other byte of the answer stays as the engine wrote it, so the text,
// the JSON and the DICT answers built from it all list the same order.
#ifndef VOKADIC_TOOLS_FRONTEND_RELATED_ORDER_H_
#define VOKADIC_TOOLS_FRONTEND_RELATED_ORDER_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/output/answer.h"
#include "text/headwords/phrase_order.h"
#include "text/engine/request.h"

namespace vokadic::text {

// Sorts `related` by `order`'s ranks, those it does not list last; a
// stable sort, so that phrases it does not list keep the engine's order.
void SortRelated(const PhraseOrder& order, std::vector<RelatedPhraseView>* related);

// `answer` (a translation with its related-phrase appendix, UTF-8, lines
// ending in "\n") with the appendix's phrases, each with the lines of its
// gloss, in SortRelated's order. An answer without an appendix comes back
// as it was, as does any answer when `order` is empty.
std::string WithRelatedInOrder(std::string_view answer, const PhraseOrder& order);

// Puts the related phrases of `reply`, when it has them, in the order of
// the dictionary of the stack that answered (`orders[reply->dictionary]`,
// read now if it was not yet; one that has none, or is past the list,
// keeps the engine's order). A reply whose engine wrote them in that
// order already (Reply::relatedInOrder) is left as it is.
void PutRelatedInOrder(const PhraseOrders& orders, Reply* reply);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_RELATED_ORDER_H_
