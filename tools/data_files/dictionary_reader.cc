#include "data_files/dictionary_reader.h"

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "data_files/table_groups.h"
#include "data_files/table_keys.h"

namespace vokadic::data_files {
namespace {

// Offsets are signed 32-bit file positions in the engine.
constexpr uint32_t kMaxOffset = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

const uint8_t* Bytes(const std::string& file, int64_t offset) {
  return reinterpret_cast<const uint8_t*>(file.data()) + offset;
}

// One table's groups and entries (keys in ordinal order).
struct Table {
  bool usable = false;
  TableGroups groups;
  std::string body;  // descrambled when the table is stored scrambled
  std::vector<std::string> keys;
};

class Reader {
 public:
  Reader(const DataFiles& files, EntryChecks* checks) : files_(files), checks_(checks ? checks : &none_) {}
  DictionaryRead Run();

 private:
  bool Present(FileSlot slot) const { return files_.present[slot]; }
  const std::string& File(FileSlot slot) const { return files_.bytes[slot]; }

  void ReadTable(const TableKind& kind, Table* table);
  // Walks the pointer, directory and text records of every entry. `read`
  // receives each entry's text, and for words its links.
  template <typename Read>
  void ReadRecords(const TableKind& kind, const Table& table, Read read);
  // The descrambled text of a directory record, or false if it lies
  // outside its file.
  bool ReadText(const TableKind& kind, const std::string& key, int64_t recordAt, std::string* text);
  void ReadLink(const std::string& word, int32_t number, int64_t at, writer::LinkSpec* link,
                bool* usable);

  const DataFiles& files_;
  EntryChecks none_;
  EntryChecks* checks_;
  DictionaryRead out_;
  Problems& problems_ = out_.problems;
  Table words_, phrases_, chinese_;
};

DictionaryRead Reader::Run() {
  for (size_t i = 0; i < kDataFileCount; ++i) {
    if (!files_.present[i]) problems_.Error(kDataFileNames[i], kWholeFile, files_.absence[i]);
  }
  ReadTable(kWords, &words_);
  ReadTable(kPhrases, &phrases_);
  ReadTable(kChinese, &chinese_);
  out_.counts.words = words_.usable ? words_.groups.TotalEntries() : 0;
  out_.counts.phrases = phrases_.usable ? phrases_.groups.TotalEntries() : 0;
  out_.counts.chinese = chinese_.usable ? chinese_.groups.TotalEntries() : 0;

  writer::Dictionary& d = out_.dictionary;
  ReadRecords(kWords, words_, [&](size_t n, std::string text, std::vector<writer::LinkSpec> links) {
    d.words.push_back(writer::WordEntry{words_.keys[n], std::move(text), std::move(links)});
  });
  ReadRecords(kPhrases, phrases_, [&](size_t n, std::string text, std::vector<writer::LinkSpec>) {
    d.phrases.push_back(writer::PhraseEntry{phrases_.keys[n], std::move(text)});
  });
  ReadRecords(kChinese, chinese_, [&](size_t n, std::string text, std::vector<writer::LinkSpec>) {
    d.chinese.push_back(writer::ChineseEntry{chinese_.keys[n], std::move(text)});
  });
  return std::move(out_);
}

void Reader::ReadTable(const TableKind& kind, Table* table) {
  if (!Present(kind.table)) return;
  TableKeys read;
  table->usable = ReadTableKeys(File(kind.table), kind.shape, FileName(kind.table), &read, &problems_);
  table->groups = read.groups;
  if (!table->usable) return;
  table->body = std::move(read.body);
  table->keys = std::move(read.keys);
  const TableGroups& groups = table->groups;
  size_t n = 0;
  for (int32_t group = 1; group <= kind.shape.groupsUsed; ++group) {
    for (int32_t k = 0; k < groups.Count(group); ++k, ++n) {
      const int64_t at = int64_t{groups.Start(group)} + int64_t{k} * groups.Width(group);
      checks_->Key(problems_, kind, table->keys[n], k > 0 ? &table->keys[n - 1] : nullptr,
                   kGroupTableBytes + at);
    }
  }
}

template <typename Read>
void Reader::ReadRecords(const TableKind& kind, const Table& table, Read read) {
  if (!table.usable || !Present(kind.pointers)) return;
  const std::string& pointers = File(kind.pointers);
  const int64_t entries = static_cast<int64_t>(table.keys.size());
  const int64_t records = static_cast<int64_t>(pointers.size()) / kPointerRecordBytes;
  if (records < entries) {
    problems_.Error(FileName(kind.pointers), records * kPointerRecordBytes,
                    "holds " + std::to_string(records) + " records for " +
                        std::to_string(entries) + " " + kind.noun + "s; " +
                        "from ordinal " + std::to_string(records) + " on they have none");
  }
  checks_->Pointers(problems_, kind, entries, records, pointers.size());
  if (!Present(kind.directory)) return;
  const std::string& directory = File(kind.directory);
  const int64_t directoryBytes = static_cast<int64_t>(directory.size());

  for (int64_t n = 0; n < entries && n < records; ++n) {
    const std::string& key = table.keys[static_cast<size_t>(n)];
    const int64_t pointerAt = n * kPointerRecordBytes;
    const uint32_t count = kind.hasLinks ? DecodeU16(Bytes(pointers, pointerAt + kPointerCountAt)) : 0;
    const uint32_t recordAt = DecodeU32(Bytes(pointers, pointerAt + kPointerDirectoryAt));
    const int64_t recordEnd = int64_t{recordAt} + kDirectoryRecordBytes +
                              int64_t{count} * kPhraseLinkBytes;
    if (recordAt > kMaxOffset || recordEnd > directoryBytes) {
      const bool recordFits = int64_t{recordAt} + kDirectoryRecordBytes <= directoryBytes;
      problems_.Error(FileName(kind.pointers), pointerAt + kPointerDirectoryAt,
                      std::string(kind.noun) + " " + ShowBytes(key) +
                          (recordFits ? ": its " + std::to_string(count) + " phrase links at " +
                                            std::to_string(int64_t{recordAt} + kDirectoryRecordBytes) +
                                            " run"
                                      : ": its directory record at " + std::to_string(recordAt) +
                                            " runs") +
                          " past the end of " + FileName(kind.directory) + " (" +
                          std::to_string(directoryBytes) + " bytes)");
      continue;
    }
    out_.counts.links += count;
    std::string text;
    const bool textGood = ReadText(kind, key, recordAt, &text);
    std::vector<writer::LinkSpec> links;
    bool linksGood = true;
    for (uint32_t j = 0; j < count; ++j) {
      writer::LinkSpec link;
      const int64_t linkAt = int64_t{recordAt} + kDirectoryRecordBytes + int64_t{j} * kPhraseLinkBytes;
      ReadLink(key, static_cast<int32_t>(j + 1), linkAt, &link, &linksGood);
      links.push_back(std::move(link));
    }
    if (textGood && linksGood) read(static_cast<size_t>(n), std::move(text), std::move(links));
  }
}

bool Reader::ReadText(const TableKind& kind, const std::string& key, int64_t recordAt, std::string* text) {
  const std::string& directory = File(kind.directory);
  const uint32_t length = DecodeU16(Bytes(directory, recordAt + kDirectoryLengthAt));
  const uint32_t offset = DecodeU32(Bytes(directory, recordAt + kDirectoryOffsetAt));
  if (!Present(kind.texts)) return false;
  const std::string& texts = File(kind.texts);
  if (offset > kMaxOffset || int64_t{offset} + length > static_cast<int64_t>(texts.size())) {
    problems_.Error(FileName(kind.directory), recordAt + kDirectoryOffsetAt,
                    std::string(kind.noun) + " " + ShowBytes(key) + ": its text of " +
                        std::to_string(length) + " bytes at " + std::to_string(offset) +
                        " runs past the end of " + FileName(kind.texts) + " (" +
                        std::to_string(texts.size()) + " bytes)");
    return false;
  }
  *text = texts.substr(offset, length);
  Descramble(reinterpret_cast<uint8_t*>(text->data()), static_cast<int32_t>(length));
  checks_->Text(problems_, kind, key, offset, *text);
  return true;
}

void Reader::ReadLink(const std::string& word, int32_t number, int64_t at, writer::LinkSpec* link,
                      bool* usable) {
  const std::string& directory = File(kWordDirectory);
  // The record lies inside the directory (ReadRecords checked its end).
  PhraseLink raw;
  std::memcpy(&raw, Bytes(directory, at), sizeof raw);
  const uint32_t target = PhraseLinkOffset(raw);
  link->headwordOffset = raw.headwordOffset;
  const std::string which = "link " + std::to_string(number) + " of " + ShowBytes(word);
  if (!phrases_.usable) {
    *usable = false;
    return;
  }
  const EntryLocation where = LocateEntry(phrases_.groups, target);
  if (!where.found || !where.atStart) {
    *usable = false;
    problems_.Error(FileName(kWordDirectory), at,
                    which + " points at phrase offset " + std::to_string(target) +
                        (where.found ? ", inside the phrase " +
                                           ShowBytes(phrases_.body.substr(
                                               where.start, phrases_.groups.Width(where.group))) +
                                           " that starts at " + std::to_string(where.start)
                                     : ", which lies in no phrase group"));
    return;
  }
  const int32_t length = phrases_.groups.Width(where.group);
  link->phrase = phrases_.body.substr(static_cast<size_t>(where.start), static_cast<size_t>(length));
  if (!checks_->Link(problems_, word, which, raw, link->phrase, at)) *usable = false;
}

}  // namespace

DictionaryRead ReadDictionary(const DataFiles& files, EntryChecks* checks) {
  return Reader(files, checks).Run();
}

}  // namespace vokadic::data_files
