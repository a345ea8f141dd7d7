// A dictionary damaged one way at a time, as files get truncated, cut or
// corrupted on disk: the engine attaches, answers what the damage leaves
// answerable, answers with defined bytes (never with what a file did not
// hold), and no request of any kind reads or writes outside a buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "hardening/sweep_dictionary.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"
#include "store/search.h"
#include "support/fixture.h"
#include "vokadic.h"

namespace vokadic::test {
namespace {

const std::string kWordLabel = "\xB5\xA5\xB4\xCA: ";
const std::string kPhraseLabel = "\xB4\xCA\xD7\xE9: ";
// 131,072 bytes hold a label line and even a text of 65,535 bytes, so the size rules never shorten
// what a probe expects.
constexpr int32_t kRoomy = 1 << 17;
constexpr uint16_t kLongestText = 0xFFFF;

// Where some records of the intact dictionary lie, read before the damage.
struct Layout {
  size_t wordTextFileSize;
  uint32_t appleDirectory;       // its DirectoryRecord in the word directory
  std::string lastTextWord;      // the word whose text ends the text file
  uint32_t lastTextDirectory;
  std::string textAtDirectoryZero;  // the entry text of the record at 0
  int32_t chinaOrdinal;          // 中国 in the Chinese pointer file
  int32_t lookAfterOrdinal;      // "look after" in the phrase pointer file
};

std::string Bytes(const std::string& folder, const char* name) {
  return ReadFileBytes(folder + "/" + name);
}

Layout ReadLayout(const std::string& folder) {
  AttachedEngine engine(folder);
  Layout layout{};
  layout.wordTextFileSize = Bytes(folder, kWordTextFile).size();
  for (const writer::WordEntry& word : SweepDictionary().words) {
    const auto length = static_cast<int32_t>(word.headword.size());
    const PointerRecord pointer = ReadWordPointer(gEngine, WordOrdinal(gEngine, length, FindWord(gEngine, word.headword.c_str())));
    const DirectoryRecord directory = ReadWordDirectory(gEngine, pointer.directoryOffset);
    if (word.headword == "apple") layout.appleDirectory = pointer.directoryOffset;
    if (directory.textOffset + directory.textLength == layout.wordTextFileSize) {
      layout.lastTextWord = word.headword;
      layout.lastTextDirectory = pointer.directoryOffset;
    }
    if (pointer.directoryOffset == 0) layout.textAtDirectoryZero = word.text;
  }
  const std::string china = sweep::kZhong + sweep::kGuo;
  layout.chinaOrdinal = ChineseOrdinal(gEngine, 4, FindChineseWord(gEngine, china.c_str()));
  layout.lookAfterOrdinal = PhraseOrdinal(gEngine, 10, FindPhrase(gEngine, "look after"));
  return layout;
}

// Rewrites the whole file with two bytes changed, so its size and all other bytes stay. A failed
// ASSERT returns from this helper only, not from the test, which therefore checks for failures
// after the damage is applied.
void PatchU16(const std::string& path, size_t at, uint16_t value) {
  std::string bytes = ReadFileBytes(path);
  ASSERT_LE(at + 2, bytes.size());
  EncodeU16(reinterpret_cast<uint8_t*>(&bytes[at]), value);
  WriteFileBytes(path, bytes);
}

void PatchU32(const std::string& path, size_t at, uint32_t value) {
  std::string bytes = ReadFileBytes(path);
  ASSERT_LE(at + 4, bytes.size());
  EncodeU32(reinterpret_cast<uint8_t*>(&bytes[at]), value);
  WriteFileBytes(path, bytes);
}

// Slots are 4 bytes each at the start of the table file. The cases below rely on slot n being both
// the end of group n and the start of group n + 1, counted from the body behind the slots. The
// file must hold the slot asked for.
int32_t GroupValue(const std::string& path, int32_t slot) {
  const std::string bytes = ReadFileBytes(path);
  return static_cast<int32_t>(DecodeU32(reinterpret_cast<const uint8_t*>(&bytes[4 * slot])));
}

void SetGroup(const std::string& path, int32_t slot, int32_t value) {
  // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF and reads back as -1.
  PatchU32(path, static_cast<size_t>(4 * slot), static_cast<uint32_t>(value));
}

void Truncate(const std::string& path, size_t length) {
  // This can only shorten: a length beyond the file's size leaves the content as it was.
  WriteFileBytes(path, ReadFileBytes(path).substr(0, length));
}

// One translate request and the exact result and text it must give once the damage is done.
struct Probe {
  std::string source;
  uint32_t options;  // mode 0
  int32_t result;
  std::string text;
};

// `apply` changes the files and `probes` lists what must still be answered. Both get the layout
// read beforehand, since the damaged files may no longer lead to those places.
struct Damage {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::function<void(const std::string& folder, const Layout& layout)> apply;
  std::function<std::vector<Probe>(const Layout& layout)> probes;
};

// GoogleTest calls this to show the parameter; without it a failure would print the struct's raw
// bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::string Word(const std::string& headword, const std::string& text) {
  return kWordLabel + headword + "\r\n" + text;
}

const std::string kChina = sweep::kZhong + sweep::kGuo;
const std::string kCoatAnswer = Word("coat", "n. \xCD\xE2\xCC\xD7");
const std::string kAppleAnswer = Word("apple", sweep::kApple);
const std::string kChinaAnswer = kWordLabel + kChina + "\r\nChina";

std::vector<Damage> Damages() {
  using L = const Layout&;
  const uint32_t whole = VOKADIC_WHOLE_SOURCE;
  return {
      {"WordTextPastTheFileEnd",
       [](const std::string& f, L l) {
         // Only the offset changes; the length stays as it was, so the whole range lies behind the
         // last byte.
         PatchU32(f + "/" + kWordDirectoryFile, l.appleDirectory + kDirectoryOffsetAt,
                  static_cast<uint32_t>(l.wordTextFileSize + 100));
       },
       // The text the file does not hold is empty, not undefined.
       [](L) { return std::vector<Probe>{{"apple", 0, 1, kWordLabel + "apple\r\n"}}; }},
      {"WordTextLongerThanTheFile",
       [](const std::string& f, L l) {
         // The start stays valid and only the end runs over. Were the text 20 bytes at offset 1000
         // of a 1020-byte file, the record would now claim 65,535 bytes while 20 exist, so the
         // intact text is still the right answer.
         PatchU16(f + "/" + kWordDirectoryFile, l.lastTextDirectory + kDirectoryLengthAt,
                  kLongestText);
       },
       [](L l) {
         std::string text;
         for (const writer::WordEntry& w : SweepDictionary().words)
           if (w.headword == l.lastTextWord) text = w.text;
         return std::vector<Probe>{{l.lastTextWord, whole, 1, Word(l.lastTextWord, text)}};
       }},
      {"WordPointerFileMissing",
       [](const std::string& f, L) { std::remove((f + "/" + kWordPointerFile).c_str()); },
       // Every word reads the record at offset 0 and has no links.
       [](L l) {
         return std::vector<Probe>{
             {"coat", 0, 1, Word("coat", l.textAtDirectoryZero)},
             {"look after", 0, 1, Word("look", l.textAtDirectoryZero)}};
       }},
      {"ChineseDirectoryPastTheFileEnd",
       [](const std::string& f, L l) {
         const std::string path = f + "/" + kChineseDirectoryFile;
         // The pointer is changed, not the directory file: it now leads one full record past that
         // file's end, so no part of a record can be read there.
         PatchU32(f + "/" + kChinesePointerFile,
                  static_cast<size_t>(l.chinaOrdinal) * kPointerRecordBytes + kPointerDirectoryAt,
                  static_cast<uint32_t>(ReadFileBytes(path).size() + kDirectoryRecordBytes));
       },
       [](L) { return std::vector<Probe>{{kChina, whole, 1, kWordLabel + kChina + "\r\n"}}; }},
      {"PhraseDirectoryPastTheFileEnd",
       [](const std::string& f, L l) {
         // The largest offset also tests the arithmetic: in 32 bits, adding even 1 to it wraps to
         // 0, which would look like a place inside the file.
         PatchU32(f + "/" + kPhrasePointerFile,
                  static_cast<size_t>(l.lookAfterOrdinal) * kPointerRecordBytes +
                      kPointerDirectoryAt,
                  UINT32_MAX);
       },
       [](L) {
         return std::vector<Probe>{{"look after", whole, 1, kPhraseLabel + "look after\r\n\r\n"}};
       }},
      {"WordGroupNegative",
       [](const std::string& f, L) { SetGroup(f + "/" + kWordTableFile, 5, -1); },
       // Groups 5 and 6 are gone; shorter words keep their ordinals.
       [](L) {
         return std::vector<Probe>{{"apple", 0, 0, ""}, {"coat", 0, 1, kCoatAnswer}};
       }},
      {"WordGroupStartsPastTheBody",
       [](const std::string& f, L) { SetGroup(f + "/" + kWordTableFile, 4, INT_MAX); },
       [](L) { return std::vector<Probe>{{"apple", 0, 0, ""}}; }},
      {"ChineseGroupDecreasing",
       [](const std::string& f, L) {
         const std::string path = f + "/" + kChineseTableFile;
         // The two-character group now ends one before it starts. The one-character group ends at
         // slot 1, which is unchanged, so its word is still found.
         SetGroup(path, 2, GroupValue(path, 1) - 1);
       },
       [](L) {
         return std::vector<Probe>{{kChina, whole, 0, ""},
                                   {sweep::kZhong, whole, 1, kWordLabel + sweep::kZhong + "\r\nzhong"}};
       }},
      {"PhraseGroupOffItsWidth",
       [](const std::string& f, L) {
         const std::string path = f + "/" + kPhraseTableFile;
         // Three bytes are less than one entry, so the 7-byte group gains no whole entry at its
         // end, while every entry of the 8-byte group is read out of step.
         SetGroup(path, 7, GroupValue(path, 7) + 3);
       },
       // The 8-byte group now starts inside an entry; shorter ones stand.
       [](L) {
         return std::vector<Probe>{
             {"take off", whole, 0, ""},
             {"give up", whole, 1, kPhraseLabel + "give up\r\n" + sweep::kGiveUp + "\r\n"}};
       }},
      {"WordTableWithoutBody",
       [](const std::string& f, L) { Truncate(f + "/" + kWordTableFile, kGroupTableBytes); },
       [](L) {
         // The slots are still there, so loading goes on to the later tables and the Chinese word
         // is answered in full, unlike in the missing-table case below.
         return std::vector<Probe>{{"apple", 0, 0, ""}, {kChina, whole, 1, kChinaAnswer}};
       }},
      {"WordTableCutInsideAGroup",
       [](const std::string& f, L) {
         const std::string path = f + "/" + kWordTableFile;
         // Slot values count from the body, so the slots' own size is added. The cut falls 2 bytes
         // into the five-letter group, behind the last four-letter word.
         Truncate(path, static_cast<size_t>(kGroupTableBytes + GroupValue(path, 4) + 2));
       },
       [](L) {
         return std::vector<Probe>{{"apple", 0, 0, ""}, {"coat", 0, 1, kCoatAnswer}};
       }},
      {"PhraseTableMissing",
       [](const std::string& f, L) { std::remove((f + "/" + kPhraseTableFile).c_str()); },
       // Loading stops there: no phrases, and no Chinese table either.
       [](L) {
         // The word table is loaded before the phrase table, so words still answer, and "look
         // after" comes down to its first word unless the whole source is asked for.
         return std::vector<Probe>{{"apple", 0, 1, kAppleAnswer},
                                   {"look after", whole, 0, ""},
                                   {"look after", 0, 1, Word("look", "v. \xBF\xB4")},
                                   {kChina, whole, 0, ""}};
       }},
  };
}

// Requests down every path, each at a few sizes; Call fails the test if a
// guard byte behind the destination or the source changes.
void RequestsOfEveryKind() {
  struct Request {
    std::string source;
    int32_t mode;
    uint32_t options;
  };
  const Request requests[] = {
      {"take", 0, VOKADIC_RELATED_PHRASES},
      {"Take off your coat", 0, 0},
      {"gives up", 0, VOKADIC_WHOLE_SOURCE},
      {sweep::kZhong + sweep::kGuo + sweep::kRen + sweep::kMin, 0, 0},
      {"apple", VOKADIC_MODE_NEXT, VOKADIC_TRANSLATE_NEIGHBOUR | VOKADIC_RELATED_PHRASES},
      {"take", INT_MAX, 0},
      {"take off", INT_MAX, VOKADIC_PHRASE_LIST},
      {"take off", VOKADIC_MODE_PREVIOUS, VOKADIC_PHRASE_LIST | VOKADIC_TRANSLATE_NEIGHBOUR},
      {sweep::kZhong, 3, 0},
  };
  for (const Request& r : requests) {
    // Size 1 has room for the NUL alone, so the text must be empty; 16 cuts most answers short,
    // though the 12-byte label line of "take" fits; 4096 lets longer answers through.
    for (const int32_t size : {1, 16, 4096}) {
      const Answer a = Call(&SearchWords, r.source, r.mode, CallerCode() | r.options, size);
      EXPECT_GE(a.result, 0) << r.source;
      EXPECT_LT(a.text.size(), static_cast<size_t>(size)) << r.source;
    }
  }
}

class DamagedFilesTest : public ::testing::TestWithParam<Damage> {};

// The order matters: write the intact files, read the layout, damage them, and only then attach
// the engine under test, so that it loads the damaged state. Each case has a folder of its own, so
// no damage reaches another.
TEST_P(DamagedFilesTest, AnswersWhatIsLeftAndStaysInsideItsBuffers) {
  const Damage& damage = GetParam();
  TempDir dir;
  WriteFixture(SweepDictionary(), dir.path());
  const Layout layout = ReadLayout(dir.path());
  damage.apply(dir.path(), layout);
  // Stops here if a patch helper failed, as the probes would otherwise run against files that were
  // not damaged as planned.
  ASSERT_FALSE(HasFailure());

  // Declared after `dir`, so it is destroyed first, while the folder object still exists.
  AttachedEngine engine(dir.path());
  for (const Probe& p : damage.probes(layout)) {
    const Answer a = Call(&SearchWords, p.source, VOKADIC_MODE_TRANSLATE,
                          CallerCode() | p.options, kRoomy);
    EXPECT_EQ(a.result, p.result) << p.source;
    EXPECT_EQ(a.text, p.text) << p.source;
  }
  // Runs on the same engine after the probes, so it also covers requests that follow earlier
  // answers.
  RequestsOfEveryKind();
}

// Makes one test of each entry in the list, named after its damage instead of its index; a new
// case needs only a new entry there.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedFilesTest, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::test
