// Lays out resident tables by hand, without the writer, so the searches
// are tested against layouts the test itself states.
#ifndef VOKADIC_TESTS_STORE_RESIDENT_TABLE_H_
#define VOKADIC_TESTS_STORE_RESIDENT_TABLE_H_

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/engine_state.h"

namespace vokadic::test {

// Groups `entries` by byte length / `unit` (in the given order within a
// group) into `groups` and returns the body.
inline std::string LayOut(const std::vector<std::string>& entries, int32_t unit,
                          GroupTable& groups) {
  std::map<size_t, std::vector<std::string>> byLength;
  for (const auto& e : entries) byLength[e.size() / unit].push_back(e);
  std::string body;
  for (int32_t g = 0; g < kGroupCount; ++g) {
    if (g > 0) {
      auto it = byLength.find(static_cast<size_t>(g));
      if (it != byLength.end())
        for (const auto& e : it->second) body += e;
    }
    groups[g] = static_cast<int32_t>(body.size());
  }
  return body;
}

// Installs a resident body of exactly `body.size()` heap bytes.
inline void InstallBody(const std::string& body, uint8_t** slot, int32_t* length) {
  auto* block = static_cast<uint8_t*>(platform::HeapAllocate(body.size() + 1));
  std::memcpy(block, body.data(), body.size());
  *slot = block;
  *length = static_cast<int32_t>(body.size());
}

inline void InstallWords(const std::vector<std::string>& words) {
  const std::string body = LayOut(words, 1, gEngine.wordGroups);
  InstallBody(body, &gEngine.wordTableBody, &gEngine.wordTableLength);
}

inline void InstallChinese(const std::vector<std::string>& words) {
  const std::string body = LayOut(words, 2, gEngine.chineseGroups);
  InstallBody(body, &gEngine.chineseTableBody, &gEngine.chineseTableLength);
}

// Clears the engine state before and after each test.
struct CleanEngine {
  CleanEngine() { ResetEngineState(); }
  ~CleanEngine() {
    FreeResidentTables(gEngine);
    ResetEngineState();
  }
};

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_STORE_RESIDENT_TABLE_H_
