#include "audit/audit.h"

#include <cstring>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "encoding/gb2312_decoder.h"
#include "audit/table_groups.h"
#include "audit/table_keys.h"
#include "writer/entry_limits.h"

namespace vokadic::audit {
namespace {

// The files that describe the entries of one table, and what to call them.
struct Kind {
  FileSlot table, pointers, directory, texts;
  writer::TableShape shape;
  const char* noun;  // "headword", "phrase", "Chinese word"
  bool hasLinks;     // word directory records are followed by PhraseLinks
};

constexpr Kind kWords = {kWordTable, kWordPointers, kWordDirectory, kWordTexts,
                         writer::kScrambledEnglishShape, "headword", true};
constexpr Kind kPhrases = {kPhraseTable, kPhrasePointers, kPhraseDirectory, kPhraseTexts,
                           writer::kPlainEnglishShape, "phrase", false};
constexpr Kind kChinese = {kChineseTable, kChinesePointers, kChineseDirectory, kChineseTexts,
                           writer::kChineseShape, "Chinese word", false};

// Offsets are signed 32-bit file positions in the engine.
constexpr uint32_t kMaxOffset = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

const char* Name(FileSlot slot) { return kDataFileNames[slot]; }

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

class Auditor {
 public:
  explicit Auditor(const DataFiles& files) : files_(files) {}
  Audit Run();

 private:
  bool Present(FileSlot slot) const { return files_.present[slot]; }
  const std::string& File(FileSlot slot) const { return files_.bytes[slot]; }

  void ReadTable(const Kind& kind, Table* table);
  void CheckKey(const Kind& kind, const std::string& key, const std::string* previous,
                int64_t at);
  // Walks the pointer, directory and text records of every entry. `read`
  // receives each entry's text, and for words its links.
  template <typename Read>
  void ReadRecords(const Kind& kind, const Table& table, Read read);
  // The descrambled text of a directory record, or false if it lies
  // outside its file.
  bool ReadText(const Kind& kind, const std::string& key, int64_t recordAt,
                std::string* text);
  void CheckLink(const std::string& word, int32_t number, int64_t at,
                 writer::LinkSpec* link, bool* usable);

  const DataFiles& files_;
  Audit out_;
  Problems& problems_ = out_.problems;
  Table words_, phrases_, chinese_;
  encoding::Gb2312Decoder decoder_;
};

Audit Auditor::Run() {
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

void Auditor::ReadTable(const Kind& kind, Table* table) {
  if (!Present(kind.table)) return;
  TableKeys read;
  table->usable = ReadTableKeys(File(kind.table), kind.shape, Name(kind.table), &read, &problems_);
  table->groups = read.groups;
  if (!table->usable) return;
  table->body = std::move(read.body);
  table->keys = std::move(read.keys);
  const TableGroups& groups = table->groups;
  size_t n = 0;
  for (int32_t group = 1; group <= kind.shape.groupsUsed; ++group) {
    for (int32_t k = 0; k < groups.Count(group); ++k, ++n) {
      const int64_t at = int64_t{groups.Start(group)} + int64_t{k} * groups.Width(group);
      CheckKey(kind, table->keys[n], k > 0 ? &table->keys[n - 1] : nullptr, kGroupTableBytes + at);
    }
  }
}

void Auditor::CheckKey(const Kind& kind, const std::string& key,
                         const std::string* previous, int64_t at) {
  std::string why;
  const bool good = kind.shape.charBytes == kChineseCharBytes
                        ? writer::CheckChineseKey(key, &why)
                        : writer::CheckEnglishKey(key, &why);
  if (!good) problems_.Error(Name(kind.table), at, std::string(kind.noun) + " " + ShowBytes(key) + " " + why);
  if (previous == nullptr) return;
  const int order = std::memcmp(previous->data(), key.data(), key.size());
  if (order == 0) {
    problems_.Error(Name(kind.table), at,
                    std::string(kind.noun) + " " + ShowBytes(key) + " stands twice");
  } else if (order > 0) {
    problems_.Error(Name(kind.table), at,
                    std::string(kind.noun) + " " + ShowBytes(key) + " sorts before " +
                        ShowBytes(*previous) + ", which precedes it; the searches "
                        "rely on ascending byte order");
  }
}

template <typename Read>
void Auditor::ReadRecords(const Kind& kind, const Table& table, Read read) {
  if (!table.usable || !Present(kind.pointers)) return;
  const std::string& pointers = File(kind.pointers);
  const int64_t entries = static_cast<int64_t>(table.keys.size());
  const int64_t records = static_cast<int64_t>(pointers.size()) / kPointerRecordBytes;
  if (records < entries) {
    problems_.Error(Name(kind.pointers), records * kPointerRecordBytes,
                    "holds " + std::to_string(records) + " records for " +
                        std::to_string(entries) + " " + kind.noun + "s; " +
                        "from ordinal " + std::to_string(records) + " on they have none");
  } else if (records > entries) {
    problems_.Warning(Name(kind.pointers), entries * kPointerRecordBytes,
                      "holds " + std::to_string(records) + " records for " +
                          std::to_string(entries) + " " + kind.noun + "s; the rest are "
                          "never read");
  }
  if (pointers.size() % kPointerRecordBytes != 0) {
    problems_.Warning(Name(kind.pointers), records * kPointerRecordBytes,
                      "ends with " + std::to_string(pointers.size() % kPointerRecordBytes) +
                          " bytes that make no whole record");
  }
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
      problems_.Error(Name(kind.pointers), pointerAt + kPointerDirectoryAt,
                      std::string(kind.noun) + " " + ShowBytes(key) +
                          (recordFits ? ": its " + std::to_string(count) + " phrase links at " +
                                            std::to_string(int64_t{recordAt} + kDirectoryRecordBytes) +
                                            " run"
                                      : ": its directory record at " + std::to_string(recordAt) +
                                            " runs") +
                          " past the end of " + Name(kind.directory) + " (" +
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
      CheckLink(key, static_cast<int32_t>(j + 1), linkAt, &link, &linksGood);
      links.push_back(std::move(link));
    }
    if (textGood && linksGood) read(static_cast<size_t>(n), std::move(text), std::move(links));
  }
}

bool Auditor::ReadText(const Kind& kind, const std::string& key, int64_t recordAt,
                         std::string* text) {
  const std::string& directory = File(kind.directory);
  const uint32_t length = DecodeU16(Bytes(directory, recordAt + kDirectoryLengthAt));
  const uint32_t offset = DecodeU32(Bytes(directory, recordAt + kDirectoryOffsetAt));
  if (!Present(kind.texts)) return false;
  const std::string& texts = File(kind.texts);
  if (offset > kMaxOffset || int64_t{offset} + length > static_cast<int64_t>(texts.size())) {
    problems_.Error(Name(kind.directory), recordAt + kDirectoryOffsetAt,
                    std::string(kind.noun) + " " + ShowBytes(key) + ": its text of " +
                        std::to_string(length) + " bytes at " + std::to_string(offset) +
                        " runs past the end of " + Name(kind.texts) + " (" +
                        std::to_string(texts.size()) + " bytes)");
    return false;
  }
  *text = texts.substr(offset, length);
  Descramble(reinterpret_cast<uint8_t*>(text->data()), static_cast<int32_t>(length));
  const size_t nul = text->find('\0');
  std::string utf8;
  size_t badAt = 0;
  if (nul != std::string::npos) {
    problems_.Warning(Name(kind.texts), int64_t{offset} + static_cast<int64_t>(nul),
                      std::string("the text of ") + kind.noun + " " + ShowBytes(key) +
                          " holds a NUL byte; answers end there");
  } else if (decoder_.available() && !decoder_.Decode(*text, &utf8, &badAt)) {
    problems_.Warning(Name(kind.texts), int64_t{offset} + static_cast<int64_t>(badAt),
                      std::string("the text of ") + kind.noun + " " + ShowBytes(key) +
                          " is not GB2312 from byte " + std::to_string(badAt) + " on");
  }
  return true;
}

void Auditor::CheckLink(const std::string& word, int32_t number, int64_t at,
                          writer::LinkSpec* link, bool* usable) {
  const std::string& directory = File(kWordDirectory);
  const uint8_t* bytes = Bytes(directory, at);
  const PhraseLink& raw = *reinterpret_cast<const PhraseLink*>(bytes);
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
    problems_.Error(Name(kWordDirectory), at,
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
  const std::string& phrase = link->phrase;
  if (raw.phraseLength != length) {
    *usable = false;
    problems_.Error(Name(kWordDirectory), at,
                    which + " gives the phrase " + ShowBytes(phrase) + " a length of " +
                        std::to_string(raw.phraseLength) + ", not " + std::to_string(length));
  }
  if (raw.firstByte != static_cast<uint8_t>(phrase.front()) ||
      raw.lastByte != static_cast<uint8_t>(phrase.back())) {
    *usable = false;
    problems_.Error(Name(kWordDirectory), at,
                    which + ": its first and last bytes " +
                        ShowBytes(std::string{static_cast<char>(raw.firstByte),
                                              static_cast<char>(raw.lastByte)}) +
                        " are not those of the phrase " + ShowBytes(phrase));
  }
  if (raw.headwordOffset > phrase.size() ||
      phrase.compare(raw.headwordOffset, word.size(), word) != 0) {
    problems_.Warning(Name(kWordDirectory), at,
                      which + ": the phrase " + ShowBytes(phrase) + " does not hold " +
                          ShowBytes(word) + " at byte " + std::to_string(raw.headwordOffset));
  }
}

}  // namespace

Audit AuditDictionary(const DataFiles& files) { return Auditor(files).Run(); }

}  // namespace vokadic::audit
