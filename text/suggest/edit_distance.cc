#include "text/suggest/edit_distance.h"

namespace vokadic::text {

size_t WeightedEditDistance(std::u32string_view a, std::u32string_view b, size_t bound) {
  EditRows rows;
  return BandedEditDistance(a, b, bound, &rows);
}

}  // namespace vokadic::text
