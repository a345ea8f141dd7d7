#include "audit/audit.h"

#include <cstring>
#include <string>

#include "encoding/gb2312_decoder.h"
#include "writer/entry_limits.h"

namespace vokadic::audit {
namespace {

using data_files::FileName;
using data_files::Problems;
using data_files::ShowBytes;
using data_files::TableKind;

// The rules a dictionary follows beyond what reading it needs.
class FormatChecks final : public data_files::EntryChecks {
 public:
  void Key(Problems& problems, const TableKind& kind, const std::string& key,
           const std::string* previous, int64_t at) override;
  void Pointers(Problems& problems, const TableKind& kind, int64_t entries, int64_t records,
                size_t bytes) override;
  void Text(Problems& problems, const TableKind& kind, const std::string& key, uint32_t offset,
            const std::string& text) override;
  bool Link(Problems& problems, const std::string& word, const std::string& which,
            const PhraseLink& raw, const std::string& phrase, int64_t at) override;

 private:
  encoding::Gb2312Decoder decoder_;
};

void FormatChecks::Key(Problems& problems, const TableKind& kind, const std::string& key,
                       const std::string* previous, int64_t at) {
  std::string why;
  const bool good = kind.shape.charBytes == kChineseCharBytes
                        ? writer::CheckChineseKey(key, &why)
                        : writer::CheckEnglishKey(key, &why);
  const char* file = FileName(kind.table);
  if (!good) problems.Error(file, at, std::string(kind.noun) + " " + ShowBytes(key) + " " + why);
  if (previous == nullptr) return;
  const int order = std::memcmp(previous->data(), key.data(), key.size());
  if (order == 0) {
    problems.Error(file, at, std::string(kind.noun) + " " + ShowBytes(key) + " stands twice");
  } else if (order > 0) {
    problems.Error(file, at,
                   std::string(kind.noun) + " " + ShowBytes(key) + " sorts before " +
                       ShowBytes(*previous) + ", which precedes it; the searches "
                       "rely on ascending byte order");
  }
}

void FormatChecks::Pointers(Problems& problems, const TableKind& kind, int64_t entries,
                            int64_t records, size_t bytes) {
  const char* file = FileName(kind.pointers);
  if (records > entries) {
    problems.Warning(file, entries * kPointerRecordBytes,
                     "holds " + std::to_string(records) + " records for " +
                         std::to_string(entries) + " " + kind.noun + "s; the rest are "
                         "never read");
  }
  if (bytes % kPointerRecordBytes != 0) {
    problems.Warning(file, records * kPointerRecordBytes,
                     "ends with " + std::to_string(bytes % kPointerRecordBytes) +
                         " bytes that make no whole record");
  }
}

void FormatChecks::Text(Problems& problems, const TableKind& kind, const std::string& key,
                        uint32_t offset, const std::string& text) {
  const size_t nul = text.find('\0');
  std::string utf8;
  size_t badAt = 0;
  const char* file = FileName(kind.texts);
  if (nul != std::string::npos) {
    problems.Warning(file, int64_t{offset} + static_cast<int64_t>(nul),
                     std::string("the text of ") + kind.noun + " " + ShowBytes(key) +
                         " holds a NUL byte; answers end there");
  } else if (decoder_.available() && !decoder_.Decode(text, &utf8, &badAt)) {
    problems.Warning(file, int64_t{offset} + static_cast<int64_t>(badAt),
                     std::string("the text of ") + kind.noun + " " + ShowBytes(key) +
                         " is not GB2312 from byte " + std::to_string(badAt) + " on");
  }
}

bool FormatChecks::Link(Problems& problems, const std::string& word, const std::string& which,
                        const PhraseLink& raw, const std::string& phrase, int64_t at) {
  const char* file = FileName(data_files::kWordDirectory);
  bool usable = true;
  if (raw.phraseLength != phrase.size()) {
    usable = false;
    problems.Error(file, at,
                   which + " gives the phrase " + ShowBytes(phrase) + " a length of " +
                       std::to_string(raw.phraseLength) + ", not " + std::to_string(phrase.size()));
  }
  if (raw.firstByte != static_cast<uint8_t>(phrase.front()) ||
      raw.lastByte != static_cast<uint8_t>(phrase.back())) {
    usable = false;
    problems.Error(file, at,
                   which + ": its first and last bytes " +
                       ShowBytes(std::string{static_cast<char>(raw.firstByte),
                                             static_cast<char>(raw.lastByte)}) +
                       " are not those of the phrase " + ShowBytes(phrase));
  }
  if (raw.headwordOffset > phrase.size() ||
      phrase.compare(raw.headwordOffset, word.size(), word) != 0) {
    problems.Warning(file, at,
                     which + ": the phrase " + ShowBytes(phrase) + " does not hold " +
                         ShowBytes(word) + " at byte " + std::to_string(raw.headwordOffset));
  }
  return usable;
}

}  // namespace

Audit AuditDictionary(const data_files::DataFiles& files) {
  FormatChecks checks;
  return data_files::ReadDictionary(files, &checks);
}

}  // namespace vokadic::audit
