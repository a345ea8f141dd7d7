// Browse answers that never depend on an earlier browse. The engine keeps
// the word list its last browse filled and reuses it when the next
// browse's word is in it (letter case aside) under the same flags; a fill
// starts from the word's first letter (exactly that byte) or first
// Chinese character and from the word cleaned of what is not a letter at
// its ends. So a reused list can answer otherwise than a fresh fill would:
// "Apple" after a browse of "apple" is placed in the lower-case list, and
// "a.m." is placed as itself, where a fill places "a.m". A caller whose
// browses come from many clients, or go to several engines in turn,
// keeps one of these per engine: it tells when the engine's list must be
// emptied first, so each browse answers as on a freshly loaded engine.
#ifndef VOKADIC_TOOLS_FRONTEND_FRESH_BROWSING_H_
#define VOKADIC_TOOLS_FRONTEND_FRESH_BROWSING_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vokadic::text {

// A browse source that fills nothing (no letter, not Chinese): sent with
// EmptyingFlags, it leaves the engine's list empty.
inline constexpr char kEmptyingSource[] = "0";

class FreshBrowsing {
 public:
  // `source` is what the engine sees: up to its first NUL.
  // Whether the engine's list must be emptied before the browse of
  // GB2312 `source` with `flags`: false only when the list it holds is
  // the one a fresh fill would make and the word would be found in it
  // as it stands.
  bool NeedsEmptyList(uint32_t flags, std::string_view source) const;
  // The flags of the emptying call before a browse with `flags`: neither
  // those nor the engine's previous ones, so the engine fills anew twice.
  uint32_t EmptyingFlags(uint32_t flags) const;
  // Records that the emptying call was made with `flags`.
  void Emptied(uint32_t flags);
  // Records that the browse of `source` with `flags` was sent.
  void Browsed(uint32_t flags, std::string_view source);

 private:
  // What the engine's list was filled from: empty (it holds nothing, so
  // the next browse fills anew whatever it asks), a fill key, or unknown
  // (a phrase list, whose fill depends on the word's headword).
  enum class List { kEmpty, kKeyed, kUnknown };
  List list_ = List::kEmpty;
  std::string key_;
  uint32_t previousFlags_ = 0;
};

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_FRESH_BROWSING_H_
