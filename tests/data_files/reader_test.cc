// ReadDictionary on dictionaries the writer lays out in memory: a sound one
// comes back entry for entry, a damaged one is read as far as its offsets
// allow, and the rules beyond reading are left to the checks it is given.
#include "data_files/dictionary_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audit/audit.h"
#include "writer/dictionary_writer.h"

namespace vokadic::data_files {
namespace {

writer::Dictionary Fixture() {
  writer::Dictionary d;
  d.words = {{"take", "v. to take", {{"take off", 0}, {"take up", 0}}},
             {"give", "v. to give", {{"give up", 0}}},
             {"run", "v. to run", {}}};
  d.phrases = {{"give up", "to stop"}, {"take off", "to remove"}, {"take up", "to begin"}};
  d.chinese = {{"\xC6\xBB\xB9\xFB", "n. apple"}, {"\xCD\xE2\xCC\xD7", "n. coat"}};
  return d;
}

DataFiles Laid(const writer::Dictionary& d) {
  writer::DataFileSet set;
  std::string error;
  EXPECT_TRUE(writer::EncodeDictionary(d, &set, &error)) << error;
  DataFiles files;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    files.bytes[i] = set.files[i];
    files.present[i] = true;
  }
  return files;
}

std::vector<std::string> Keys(const writer::Dictionary& d) {
  std::vector<std::string> keys;
  for (const auto& w : d.words) keys.push_back(w.headword + "=" + w.text);
  for (const auto& p : d.phrases) keys.push_back(p.phrase + "=" + p.gloss);
  for (const auto& c : d.chinese) keys.push_back(c.word + "=" + c.text);
  return keys;
}

TEST(ReadDictionary, GivesASoundDictionaryBackEntryForEntry) {
  const DictionaryRead read = ReadDictionary(Laid(Fixture()), nullptr);
  EXPECT_TRUE(read.problems.all().empty());
  EXPECT_EQ(read.counts.words, 3);
  EXPECT_EQ(read.counts.phrases, 3);
  EXPECT_EQ(read.counts.chinese, 2);
  EXPECT_EQ(read.counts.links, 3);
  // In table order: by length, then bytes.
  EXPECT_EQ(Keys(read.dictionary),
            (std::vector<std::string>{"run=v. to run", "give=v. to give", "take=v. to take",
                                      "give up=to stop", "take up=to begin", "take off=to remove",
                                      "\xC6\xBB\xB9\xFB=n. apple", "\xCD\xE2\xCC\xD7=n. coat"}));
  const writer::WordEntry& take = read.dictionary.words[2];
  ASSERT_EQ(take.links.size(), 2u);
  EXPECT_EQ(take.links[0].phrase, "take off");
  EXPECT_EQ(take.links[1].phrase, "take up");
}

// Counts what the reader shows a checker, and refuses every link.
class Recorder final : public EntryChecks {
 public:
  void Key(Problems&, const TableKind& kind, const std::string& key, const std::string* previous,
           int64_t) override {
    keys.push_back(std::string(kind.noun) + ":" + key + (previous ? "<" + *previous : ""));
  }
  void Text(Problems&, const TableKind&, const std::string&, uint32_t, const std::string& text) override {
    texts.push_back(text);
  }
  bool Link(Problems&, const std::string& word, const std::string&, const PhraseLink&,
            const std::string& phrase, int64_t) override {
    links.push_back(word + ">" + phrase);
    return false;
  }
  std::vector<std::string> keys, texts, links;
};

TEST(ReadDictionary, ShowsEachKeyTextAndLinkToTheChecksAndDropsWhatTheyRefuse) {
  Recorder checks;
  const DictionaryRead read = ReadDictionary(Laid(Fixture()), &checks);
  // The previous key is the one before it in its group only.
  EXPECT_EQ(checks.keys,
            (std::vector<std::string>{"headword:run", "headword:give", "headword:take<give",
                                      "phrase:give up", "phrase:take up<give up", "phrase:take off",
                                      "Chinese word:\xC6\xBB\xB9\xFB",
                                      "Chinese word:\xCD\xE2\xCC\xD7<\xC6\xBB\xB9\xFB"}));
  EXPECT_EQ(checks.texts.size(), 8u);
  EXPECT_EQ(checks.links, (std::vector<std::string>{"give>give up", "take>take off", "take>take up"}));
  // The words whose links were refused are left out; the rest stand.
  ASSERT_EQ(read.dictionary.words.size(), 1u);
  EXPECT_EQ(read.dictionary.words[0].headword, "run");
  EXPECT_EQ(read.dictionary.phrases.size(), 3u);
}

TEST(ReadDictionary, LeavesOrderToTheChecker) {
  DataFiles files = Laid(Fixture());
  // Two phrases of one length swapped in the (unscrambled) phrase table.
  std::string& table = files.bytes[kPhraseTable];
  const size_t give = table.find("give up"), take = table.find("take up");
  ASSERT_NE(give, std::string::npos);
  ASSERT_NE(take, std::string::npos);
  table.replace(give, 7, "take up");
  table.replace(take, 7, "give up");
  EXPECT_EQ(ReadDictionary(files, nullptr).problems.errors(), 0u);
  // The checker finds the order broken (and the links, which point at
  // the phrases by offset, now at the wrong ones).
  const audit::Audit audit = audit::AuditDictionary(files);
  size_t unsorted = 0;
  for (const Problem& p : audit.problems.all()) unsorted += p.message.find("sorts before") != std::string::npos;
  EXPECT_EQ(unsorted, 1u);
}

TEST(ReadDictionary, ReadsWhatItsOffsetsReachAndReportsTheRest) {
  struct Damage {
    const char* name;
    FileSlot slot;
    size_t keep;  // bytes of the file kept
    size_t errors;
    size_t words, phrases, chinese;  // entries read back
  };
  const std::vector<Damage> cases = {
      // Every Chinese text now runs past the end of its file.
      {"ChineseTextsGone", kChineseTexts, 0, 2, 3, 3, 0},
      // One pointer record left of three: the other two words have none.
      {"WordPointersCutShort", kWordPointers, kPointerRecordBytes, 1, 1, 3, 2},
      // The phrase table's group table itself is cut: no phrase, and so
      // no word with links, can be read; one error says why.
      {"PhraseTableCut", kPhraseTable, 10, 1, 1, 0, 2},
  };
  for (const Damage& c : cases) {
    DataFiles files = Laid(Fixture());
    files.bytes[c.slot].resize(c.keep);
    const DictionaryRead read = ReadDictionary(files, nullptr);
    EXPECT_EQ(read.problems.errors(), c.errors) << c.name;
    EXPECT_EQ(read.dictionary.words.size(), c.words) << c.name;
    EXPECT_EQ(read.dictionary.phrases.size(), c.phrases) << c.name;
    EXPECT_EQ(read.dictionary.chinese.size(), c.chinese) << c.name;
  }
}

TEST(ReadDictionary, NamesEveryMissingFile) {
  DataFiles files = Laid(Fixture());
  files.present[kWordTexts] = false;
  files.absence[kWordTexts] = "missing";
  files.bytes[kWordTexts].clear();
  const DictionaryRead read = ReadDictionary(files, nullptr);
  ASSERT_GE(read.problems.all().size(), 1u);
  EXPECT_EQ(read.problems.all()[0].file, kDataFileNames[kWordTexts]);
  EXPECT_EQ(read.problems.all()[0].message, "missing");
  EXPECT_TRUE(read.dictionary.words.empty());
  EXPECT_EQ(read.dictionary.phrases.size(), 3u);
}

}  // namespace
}  // namespace vokadic::data_files
