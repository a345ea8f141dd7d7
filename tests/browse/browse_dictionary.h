// The dictionary the browse tests step through, and the names of its
// entries, so that a test can say which list lines it expects.
#ifndef VOKADIC_TESTS_BROWSE_BROWSE_DICTIONARY_H_
#define VOKADIC_TESTS_BROWSE_BROWSE_DICTIONARY_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "support/fixture.h"
#include "writer/dictionary_writer.h"

namespace vokadic::test {

// Headwords beginning with 'b': exactly 100, of 3 to 9 bytes, and B(i)
// stands at index i of the filled list.
inline constexpr int32_t kBWords = 100;
std::string B(int32_t i);

// Chinese words that share their first character, and one that does not.
inline const std::string kZhong = "\xD6\xD0";                  // 1 character
inline const std::string kZhongGuo = kZhong + "\xB9\xFA";      // 2
inline const std::string kZhongGuoRen = kZhongGuo + "\xC8\xCB";  // 3
inline const std::string kZhongHuaRenMin =
    kZhong + "\xBB\xAA\xC8\xCB\xC3\xF1";                       // 4
inline const std::string kFiveCharacters = kZhongHuaRenMin + "\xB9\xB2";
inline const std::string kSevenCharacters = kFiveCharacters + "\xBA\xCD\xB9\xFA";
inline const std::string kRen = "\xC8\xCB";

// "run" has this many links, to "run p000" .. "run p599", in that order.
inline constexpr int32_t kRunLinks = 600;
std::string RunPhrase(int32_t i);

// Besides the words above: ant apple apply azure; Africa Apple April;
// cat, a 19-byte and a 20-byte word of 'c'; tab, take (linked to five phrases
// that begin with it and one that does not), give.
writer::Dictionary BrowseDictionary();
// Only "take" with its links: its link records end the directory file.
writer::Dictionary TakeOnlyDictionary();

// The given texts, each followed by a line break, as a page lists them.
std::string Lines(std::initializer_list<std::string> texts);
// B(first) .. B(last) as page lines.
std::string BLines(int32_t first, int32_t last);

// The flags of a browse call: the caller code and `bits`.
uint32_t Flags(uint32_t bits = 0);

// The folder holding BrowseDictionary, written once for the program.
const std::string& BrowseDictionaryDir();

// Each test attaches a fresh engine to BrowseDictionary, so it starts as a
// loaded library does: with an empty word list and no browse flags.
class BrowseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // SearchWords in this process, with guard bytes after the destination.
  static Answer Browse(const std::string& source, int32_t mode,
                       uint32_t bits = 0, int32_t size = 1024);

 private:
  std::unique_ptr<AttachedEngine> engine_;
};

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_BROWSE_BROWSE_DICTIONARY_H_
