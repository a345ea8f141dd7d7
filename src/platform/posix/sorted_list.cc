// The hidden sorted list behind the word list: what a sorted list control
// offers, in ordinary memory. Batch adds are collected and merged in with
// one sort, so a fill of thousands of entries is not quadratic.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace vokadic::platform {
namespace {

struct SortedList {
  std::vector<std::string> entries;  // sorted
  std::vector<std::string> pending;  // added in a batch, not yet merged
};

unsigned char Fold(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Case-insensitive order: ASCII letters folded, every other byte unsigned.
bool Less(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    const unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

SortedList* AsList(ListHandle list) { return static_cast<SortedList*>(list); }

// Equal entries stay in the order they were added: the merged batch comes
// after the entries already present, as one-by-one adds would place it.
void Flush(SortedList* list) {
  if (list->pending.empty()) return;
  std::stable_sort(list->pending.begin(), list->pending.end(), Less);
  try {
    std::vector<std::string> merged;
    // Only the reservation can fail; the moves after it cannot, so the
    // entries are intact when it does.
    merged.reserve(list->entries.size() + list->pending.size());
    std::merge(std::make_move_iterator(list->entries.begin()),
               std::make_move_iterator(list->entries.end()),
               std::make_move_iterator(list->pending.begin()),
               std::make_move_iterator(list->pending.end()),
               std::back_inserter(merged), Less);
    list->entries.swap(merged);
  } catch (const std::bad_alloc&) {
    // Without room to merge, the batch is left out, as a failed add is.
  }
  list->pending.clear();
}

SortedList* Ready(ListHandle handle) {
  SortedList* list = AsList(handle);
  if (list != nullptr) Flush(list);
  return list;
}

}  // namespace

ListHandle CreateList(ModuleHandle) {
  ++Counters().listsCreated;
  return new (std::nothrow) SortedList;
}

void DestroyList(ListHandle list) { delete AsList(list); }

int32_t ListCount(ListHandle handle) {
  SortedList* list = Ready(handle);
  return list == nullptr ? 0 : static_cast<int32_t>(list->entries.size());
}

int32_t ListFindExact(ListHandle handle, const char* text) {
  SortedList* list = Ready(handle);
  if (list == nullptr) return -1;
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
    const auto at =
        std::upper_bound(list->entries.begin(), list->entries.end(), entry, Less);
    const auto index = at - list->entries.begin();
    list->entries.insert(at, std::move(entry));
    ++Counters().entriesAdded;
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
      ++Counters().entriesAdded;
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
