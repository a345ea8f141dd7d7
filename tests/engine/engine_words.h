// Small dictionaries of numbered words, and a request to an Engine, for
// the engine's tests.
#ifndef VOKADIC_TESTS_ENGINE_ENGINE_WORDS_H_
#define VOKADIC_TESTS_ENGINE_ENGINE_WORDS_H_

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "support/fixture.h"
#include "writer/dictionary_writer.h"

namespace vokadic::test {

inline constexpr int32_t kRoomyAnswer = 4096;

// Word i of an edition: wordaa, wordab, ... (26 to a letter).
inline std::string NumberedWord(int i) {
  return std::string("word") + char('a' + i / 26) + char('a' + i % 26);
}

// `count` words, each with the text "<edition> text of <word>", then
// `padding` bytes of x (to push later texts onto later pages).
inline writer::Dictionary Edition(const std::string& edition, int count, size_t padding = 0) {
  writer::Dictionary d;
  for (int i = 0; i < count; ++i) {
    const std::string headword = NumberedWord(i);
    d.words.push_back({headword, edition + " text of " + headword + std::string(padding, 'x'), {}});
  }
  return d;
}

inline Answer Ask(Engine& engine, const std::string& source, int32_t mode, uint32_t options = 0,
                  int32_t size = kRoomyAnswer) {
  return Call(
      [&](char* s, char* d, int32_t n, int32_t m, uint32_t f) {
        return engine.Search(s, d, n, m, f);
      },
      source, mode, CallerCode() | options, size);
}

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_ENGINE_ENGINE_WORDS_H_
