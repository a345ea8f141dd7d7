// What each kind of edit costs when suggestions weigh how far a headword
// is from a word, in quarters of an edit (see WeightedEditDistance).
#ifndef VOKADIC_TOOLS_FRONTEND_EDIT_COSTS_H_
#define VOKADIC_TOOLS_FRONTEND_EDIT_COSTS_H_

#include <cstddef>

namespace vokadic::text {

inline constexpr size_t kEditCost = 4;      // an insertion, deletion or substitution
inline constexpr size_t kSwapCost = 3;      // a swap of neighbours
inline constexpr size_t kDoublingCost = 2;  // an insertion or deletion that doubles or undoubles

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_EDIT_COSTS_H_
