// The pointer, directory and text files, laid out in ordinal order around
// the three sorted tables.
#include <string_view>
#include <unordered_map>

#include "store/format.h"
#include "writer/byte_sink.h"
#include "writer/dictionary_writer.h"
#include "writer/entry_limits.h"
#include "writer/error_list.h"
#include "writer/table_layout.h"

namespace vokadic::writer {
namespace {

// These index DataFileSet::files, kDataFileNames and the sizes in CheckSizes alike, so a slot
// cannot move without the names moving too.
enum FileSlot : size_t {
  kWordTable, kPhraseTable, kChineseTable,
  kWordPointers, kWordDirectory, kWordTexts,
  kPhrasePointers, kPhraseDirectory, kPhraseTexts,
  kChinesePointers, kChineseDirectory, kChineseTexts,
};

// The slot order must be the order of kDataFileNames.
bool SlotsMatchNames() {
  const char* const expected[kDataFileCount] = {
      kWordTableFile,      kPhraseTableFile,      kChineseTableFile,
      kWordPointerFile,    kWordDirectoryFile,    kWordTextFile,
      kPhrasePointerFile,  kPhraseDirectoryFile,  kPhraseTextFile,
      kChinesePointerFile, kChineseDirectoryFile, kChineseTextFile};
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (std::string_view(expected[i]) != kDataFileNames[i]) return false;
  }
  return true;
}

// The views point into the entries' own strings, so the entries must stay alive and unchanged
// while the keys are in use, and `key` must not return a view of a temporary.
template <typename Entry, typename KeyOf>
std::vector<std::string_view> KeysOf(const std::vector<Entry>& entries, KeyOf key) {
  std::vector<std::string_view> keys;
  keys.reserve(entries.size());
  for (const Entry& entry : entries) keys.push_back(key(entry));
  return keys;
}

// Looks at each entry by itself and carries on after a failure, so that one run lists the problems
// of all three kinds of entry. `why` is read only right after the check that filled it.
void CheckEntries(const Dictionary& d, ErrorList* errors) {
  std::string why;
  for (const WordEntry& word : d.words) {
    if (!CheckEnglishKey(word.headword, &why)) {
      errors->Add("headword " + QuoteBytes(word.headword) + " " + why);
    }
    if (!CheckText(word.text, &why)) {
      errors->Add("headword " + QuoteBytes(word.headword) + ": entry text " + why);
    }
    // EncodeDictionary narrows this count to 16 bits for the word's pointer record.
    if (word.links.size() > kMaxLinkCount) {
      errors->Add("headword " + QuoteBytes(word.headword) + " has " +
                  std::to_string(word.links.size()) + " phrase links; at most " +
                  std::to_string(kMaxLinkCount) + " fit");
    }
  }
  for (const PhraseEntry& phrase : d.phrases) {
    if (!CheckEnglishKey(phrase.phrase, &why)) {
      errors->Add("phrase " + QuoteBytes(phrase.phrase) + " " + why);
    }
    if (!CheckText(phrase.gloss, &why)) {
      errors->Add("phrase " + QuoteBytes(phrase.phrase) + ": gloss " + why);
    }
  }
  for (const ChineseEntry& chinese : d.chinese) {
    if (!CheckChineseKey(chinese.word, &why)) {
      errors->Add("Chinese word " + QuoteBytes(chinese.word) + " " + why);
    }
    if (!CheckText(chinese.text, &why)) {
      errors->Add("Chinese word " + QuoteBytes(chinese.word) + ": entry text " + why);
    }
  }
}

void ReportDuplicates(const char* kind, const std::vector<std::string_view>& keys,
                      const std::vector<size_t>& order, ErrorList* errors) {
  // The positions are places in the sorted order, not entry indexes, so each goes through `order`
  // to reach its key.
  for (const size_t at : DuplicatePositions(keys, order)) {
    errors->Add(std::string("duplicate ") + kind + " " + QuoteBytes(keys[order[at]]));
  }
}

// Passing this check is what lets EncodeDictionary look up each link with at(), which throws on a
// phrase that is not there.
void CheckLinks(const Dictionary& d,
                const std::unordered_map<std::string_view, uint32_t>& phraseAt,
                ErrorList* errors) {
  for (const WordEntry& word : d.words) {
    for (const LinkSpec& link : word.links) {
      if (phraseAt.find(link.phrase) == phraseAt.end()) {
        errors->Add("headword " + QuoteBytes(word.headword) + " links to " +
                    QuoteBytes(link.phrase) + ", which is not in the phrase table");
      }
    }
  }
}

// Sums in 64 bits, so that a total past 2^32 reaches the size check whole instead of wrapping to a
// small number.
template <typename Entry, typename TextOf>
uint64_t TotalText(const std::vector<Entry>& entries, TextOf text) {
  uint64_t total = 0;
  for (const Entry& entry : entries) total += text(entry).size();
  return total;
}

uint64_t TotalKeys(const std::vector<std::string_view>& keys) {
  uint64_t total = 0;
  for (const std::string_view key : keys) total += key.size();
  return total;
}

// Sizes are known before anything is laid out, so a dictionary too large
// for 32-bit offsets is refused without building gigabytes first.
void CheckSizes(const Dictionary& d, const std::vector<std::string_view> (&keys)[3],
                ErrorList* errors) {
  uint64_t links = 0;
  for (const WordEntry& word : d.words) links += word.links.size();
  uint64_t sizes[kDataFileCount];
  // Only the fixed group table and the key bytes count towards a table's size.
  sizes[kWordTable] = kGroupTableBytes + TotalKeys(keys[0]);
  sizes[kPhraseTable] = kGroupTableBytes + TotalKeys(keys[1]);
  sizes[kChineseTable] = kGroupTableBytes + TotalKeys(keys[2]);
  sizes[kWordPointers] = uint64_t{kPointerRecordBytes} * d.words.size();
  // A word's links sit in the directory file beside its record. AppendDirectory writes 6 bytes and
  // AppendLink 8, so two words with three links between them take 2 * 6 + 3 * 8 = 36 bytes.
  sizes[kWordDirectory] =
      uint64_t{kDirectoryRecordBytes} * d.words.size() + uint64_t{kPhraseLinkBytes} * links;
  // Returning auto& hands back the stored string itself; plain auto would copy each text just to
  // take its size.
  sizes[kWordTexts] = TotalText(d.words, [](const WordEntry& e) -> auto& { return e.text; });
  sizes[kPhrasePointers] = uint64_t{kPointerRecordBytes} * d.phrases.size();
  sizes[kPhraseDirectory] = uint64_t{kDirectoryRecordBytes} * d.phrases.size();
  sizes[kPhraseTexts] =
      TotalText(d.phrases, [](const PhraseEntry& e) -> auto& { return e.gloss; });
  sizes[kChinesePointers] = uint64_t{kPointerRecordBytes} * d.chinese.size();
  sizes[kChineseDirectory] = uint64_t{kDirectoryRecordBytes} * d.chinese.size();
  sizes[kChineseTexts] =
      TotalText(d.chinese, [](const ChineseEntry& e) -> auto& { return e.text; });
  std::string why;
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (!CheckFileSize(kDataFileNames[i], sizes[i], &why)) errors->Add(why);
  }
}

// Narrowing the offset loses nothing, because CheckSizes has already refused a directory file that
// would pass the 32-bit limit.
void AppendPointer(std::string* pointers, uint16_t count, size_t directoryOffset) {
  AppendU16(pointers, count);
  AppendU32(pointers, static_cast<uint32_t>(directoryOffset));
}

// The offset is the size of the text file before this text is appended, which is where the text
// will begin. After a first text of 5 bytes, the second record therefore holds offset 5. Swapping
// the last two appends would make each record point past its own text.
void AppendDirectory(std::string* directory, std::string* texts, std::string_view text) {
  AppendU16(directory, static_cast<uint16_t>(text.size()));
  AppendU32(directory, static_cast<uint32_t>(texts->size()));
  AppendScrambled(texts, text);
}

// front() and back() need a phrase that is not empty, and the length must fit one byte. Both hold
// because CheckLinks has matched the phrase to one in the table, and CheckEnglishKey has passed
// that one.
void AppendLink(std::string* directory, const LinkSpec& link, uint32_t phraseOffset) {
  AppendU8(directory, link.headwordOffset);
  AppendU8(directory, static_cast<uint8_t>(link.phrase.size()));
  AppendU8(directory, static_cast<uint8_t>(link.phrase.front()));
  AppendU8(directory, static_cast<uint8_t>(link.phrase.back()));
  AppendU32(directory, phraseOffset);
}

}  // namespace

// Compares the characters, not the pointers, so any string with the same spelling finds its file.
// An unknown name gives a shared empty string, which keeps the returned reference valid.
const std::string& DataFileSet::operator[](const char* name) const {
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (std::string_view(kDataFileNames[i]) == name) return files[i];
  }
  static const std::string kNone;
  return kNone;
}

// Goes from checks on single entries to sorting, then sizes, links and layout, each stage relying
// on those before it. `d` must not change during the call, since the keys are views into it.
bool EncodeDictionary(const Dictionary& d, DataFileSet* out, std::string* error) {
  if (!SlotsMatchNames()) {
    *error = "internal: data file slots do not match the file names";
    return false;
  }
  ErrorList errors;
  CheckEntries(d, &errors);
  if (!errors.empty()) {
    // Keys that do not fit their table cannot be sorted into it.
    *error = errors.Join();
    return false;
  }

  const std::vector<std::string_view> keys[3] = {
      KeysOf(d.words, [](const WordEntry& e) -> std::string_view { return e.headword; }),
      KeysOf(d.phrases, [](const PhraseEntry& e) -> std::string_view { return e.phrase; }),
      KeysOf(d.chinese, [](const ChineseEntry& e) -> std::string_view { return e.word; })};
  // Each order maps a table position to an entry index: if "dog" is entry 0, "cat" is entry 1 and
  // "cat" sorts first, the order is {1, 0}.
  const std::vector<size_t> order[3] = {SortedOrder(keys[0]), SortedOrder(keys[1]),
                                        SortedOrder(keys[2])};
  ReportDuplicates("headword", keys[0], order[0], &errors);
  ReportDuplicates("phrase", keys[1], order[1], &errors);
  ReportDuplicates("Chinese word", keys[2], order[2], &errors);
  // Duplicates alone do not stop the work here, so that bad links can be reported along with them.
  // Comparing counts singles out the size errors, and size() also counts messages beyond the
  // listing limit.
  const size_t errorsBeforeSizes = errors.size();
  CheckSizes(d, keys, &errors);
  if (errors.size() > errorsBeforeSizes) {
    // Too large to lay out at all.
    *error = errors.Join();
    return false;
  }

  // Built in a local and moved to `out` at the very end, so that a failure on the way leaves the
  // caller's files untouched.
  DataFileSet files;
  std::vector<uint32_t> wordAt, phraseBodyAt, chineseAt;
  // The phrase table comes before the word files because each link stores the offset of its phrase
  // in it.
  files.files[kPhraseTable] = LayOutTable(keys[1], order[1], kPlainEnglishShape, &phraseBodyAt);
  std::unordered_map<std::string_view, uint32_t> phraseAt;
  for (size_t n = 0; n < order[1].size(); ++n) {
    // phraseBodyAt runs in table order, so position n needs order[1] to find its key. For a
    // duplicate phrase emplace keeps the first offset, which is not used, since the duplicate
    // already recorded ends the call below.
    phraseAt.emplace(keys[1][order[1][n]], phraseBodyAt[n]);
  }
  CheckLinks(d, phraseAt, &errors);
  if (!errors.empty()) {
    *error = errors.Join();
    return false;
  }

  files.files[kWordTable] = LayOutTable(keys[0], order[0], kScrambledEnglishShape, &wordAt);
  files.files[kChineseTable] = LayOutTable(keys[2], order[2], kChineseShape, &chineseAt);

  // Following the table's order makes the nth pointer belong to the nth headword.
  for (const size_t index : order[0]) {
    const WordEntry& word = d.words[index];
    // The pointer must be added before the directory grows, because it takes the current size as
    // the word's offset. For a word with two links starting at D, the record fills D to D + 5 and
    // the links begin at D + 6 and D + 14.
    AppendPointer(&files.files[kWordPointers], static_cast<uint16_t>(word.links.size()),
                  files.files[kWordDirectory].size());
    AppendDirectory(&files.files[kWordDirectory], &files.files[kWordTexts], word.text);
    for (const LinkSpec& link : word.links) {
      AppendLink(&files.files[kWordDirectory], link, phraseAt.at(link.phrase));
    }
  }
  // The count field of phrase and Chinese pointers is never read; it is 0.
  for (const size_t index : order[1]) {
    AppendPointer(&files.files[kPhrasePointers], 0, files.files[kPhraseDirectory].size());
    AppendDirectory(&files.files[kPhraseDirectory], &files.files[kPhraseTexts],
                    d.phrases[index].gloss);
  }
  for (const size_t index : order[2]) {
    AppendPointer(&files.files[kChinesePointers], 0, files.files[kChineseDirectory].size());
    AppendDirectory(&files.files[kChineseDirectory], &files.files[kChineseTexts],
                    d.chinese[index].text);
  }
  *out = std::move(files);
  return true;
}

}  // namespace vokadic::writer
