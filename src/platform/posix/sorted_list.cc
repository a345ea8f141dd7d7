// The hidden sorted list behind the word list: what the system's sorted
// list control offers, in ordinary memory, with the control's order
// (list_collation.h) and its way of placing an entry among equal ones, so
// that browsing answers as it does on Windows. Batch adds are collected and
// merged in with one sort, so a fill of thousands of entries is not
// quadratic.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/list_collation.h"

namespace vokadic::platform {
namespace {

struct SortedList {
  std::vector<std::string> entries;  // sorted
  std::vector<std::string> pending;  // added in a batch, in order, not yet merged
};

bool Less(std::string_view a, std::string_view b) { return CompareListTexts(a, b) < 0; }

// Where the control inserts `text`: it bisects the list, and the first
// entry it meets that equals the text takes the new entry in front of it;
// with none equal, the text goes to its sorted place. Which of several
// equal entries the bisection meets depends on the list's length, so
// equal entries end up in no simple order of their adding.
template <typename Entries, typename Text>
size_t InsertPlace(const Entries& entries, std::string_view text, Text textOf) {
  ptrdiff_t low = 0;
  ptrdiff_t high = static_cast<ptrdiff_t>(entries.size()) - 1;
  while (low <= high) {
    const ptrdiff_t middle = (low + high) / 2;
    const int order = CompareListTexts(textOf(entries[static_cast<size_t>(middle)]), text);
    if (order == 0) return static_cast<size_t>(middle);
    if (order > 0) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return static_cast<size_t>(low);
}

std::string_view TextOf(const std::string& s) { return s; }
std::string_view TextOfPointer(const std::string* s) { return *s; }

// True when some pending entry equals another pending entry or one already
// listed: only then does the order of adding change the result.
bool BatchHasEqualEntries(const SortedList& list, const std::vector<size_t>& sortedPending) {
  for (size_t i = 1; i < sortedPending.size(); ++i)
    if (CompareListTexts(list.pending[sortedPending[i - 1]], list.pending[sortedPending[i]]) == 0)
      return true;
  for (const std::string& text : list.pending)
    if (std::binary_search(list.entries.begin(), list.entries.end(), text, Less)) return true;
  return false;
}

// The batch as one-by-one adds would place it, entry by entry.
std::vector<std::string> ReplayBatch(SortedList* list) {
  std::vector<std::string*> order;
  order.reserve(list->entries.size() + list->pending.size());
  for (std::string& entry : list->entries) order.push_back(&entry);
  for (std::string& text : list->pending) {
    const size_t at = InsertPlace(order, text, TextOfPointer);
    order.insert(order.begin() + static_cast<ptrdiff_t>(at), &text);
  }
  std::vector<std::string> merged;
  merged.reserve(order.size());
  for (std::string* entry : order) merged.push_back(std::move(*entry));
  return merged;
}

// Without equal entries, a sort and a merge give what one-by-one adds
// would.
std::vector<std::string> MergeBatch(SortedList* list, const std::vector<size_t>& sortedPending) {
  std::vector<std::string> merged;
  merged.reserve(list->entries.size() + list->pending.size());
  auto entry = list->entries.begin();
  for (size_t index : sortedPending) {
    std::string& text = list->pending[index];
    for (; entry != list->entries.end() && Less(*entry, text); ++entry)
      merged.push_back(std::move(*entry));
    merged.push_back(std::move(text));
  }
  for (; entry != list->entries.end(); ++entry) merged.push_back(std::move(*entry));
  return merged;
}

void Flush(SortedList* list) {
  if (list->pending.empty()) return;
  try {
    std::vector<size_t> sortedPending(list->pending.size());
    for (size_t i = 0; i < sortedPending.size(); ++i) sortedPending[i] = i;
    std::stable_sort(sortedPending.begin(), sortedPending.end(), [list](size_t a, size_t b) {
      return Less(list->pending[a], list->pending[b]);
    });
    // The entries move only once the new vector holds room for all of
    // them, so they are intact if memory runs out before.
    std::vector<std::string> merged = BatchHasEqualEntries(*list, sortedPending)
                                          ? ReplayBatch(list)
                                          : MergeBatch(list, sortedPending);
    list->entries.swap(merged);
  } catch (const std::bad_alloc&) {
    // Without room to merge, the batch is left out, as a failed add is.
  }
  list->pending.clear();
}

SortedList* AsList(ListHandle list) { return static_cast<SortedList*>(list); }

SortedList* Ready(ListHandle handle) {
  SortedList* list = AsList(handle);
  if (list != nullptr) Flush(list);
  return list;
}

}  // namespace

ListHandle CreateList(ModuleHandle) {
  Tally(Counters().listsCreated);
  return new (std::nothrow) SortedList;
}

void DestroyList(ListHandle list) { delete AsList(list); }

int32_t ListCount(ListHandle handle) {
  SortedList* list = Ready(handle);
  return list == nullptr ? 0 : static_cast<int32_t>(list->entries.size());
}

int32_t ListFindExact(ListHandle handle, const char* text) {
  SortedList* list = Ready(handle);
  // The control finds no empty text, not even an empty entry.
  if (list == nullptr || text[0] == '\0') return -1;
  const std::string_view key(text);
  const auto range =
      std::equal_range(list->entries.begin(), list->entries.end(), key, Less);
  if (range.first == range.second) return -1;
  const auto first = static_cast<int32_t>(range.first - list->entries.begin());
  const auto count = static_cast<int32_t>(range.second - range.first);
  // The search starts after index 0 and wraps to it last.
  return (first == 0 && count > 1) ? 1 : first;
}

int32_t ListAdd(ListHandle handle, const char* text) {
  SortedList* list = Ready(handle);
  if (list == nullptr) return -1;
  try {
    std::string entry(text);
    const size_t index = InsertPlace(list->entries, entry, TextOf);
    list->entries.insert(list->entries.begin() + static_cast<ptrdiff_t>(index), std::move(entry));
    Tally(Counters().entriesAdded);
    return static_cast<int32_t>(index);
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

void ListAddMany(ListHandle handle, const char* const* texts, int32_t count) {
  SortedList* list = AsList(handle);
  if (list == nullptr || count <= 0) return;
  try {
    list->pending.reserve(list->pending.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      list->pending.emplace_back(texts[i]);
      Tally(Counters().entriesAdded);
    }
  } catch (const std::bad_alloc&) {
    // An entry that cannot be stored is left out; the fill goes on.
  }
}

void ListDelete(ListHandle handle, int32_t index) {
  SortedList* list = Ready(handle);
  if (list == nullptr || index < 0 ||
      index >= static_cast<int32_t>(list->entries.size()))
    return;
  list->entries.erase(list->entries.begin() + index);
}

int32_t ListGetText(ListHandle handle, int32_t index, char* buffer,
                    size_t capacity) {
  if (capacity > 0) buffer[0] = '\0';
  SortedList* list = Ready(handle);
  if (list == nullptr || index < 0 ||
      index >= static_cast<int32_t>(list->entries.size()))
    return -1;
  const std::string& entry = list->entries[static_cast<size_t>(index)];
  if (entry.size() >= capacity) return -1;
  std::memcpy(buffer, entry.c_str(), entry.size() + 1);
  return static_cast<int32_t>(entry.size());
}

}  // namespace vokadic::platform
