#include "text/headwords/headword_tables.h"

#include <algorithm>
#include <filesystem>

#include "audit/gb2312_decoder.h"
#include "audit/problems.h"
#include "audit/table_groups.h"
#include "text/headwords/cache_file.h"
#include "text/script/lookalikes.h"
#include "store/format.h"

namespace vokadic::frontend {
namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

struct TableFile {
  const char* name;
  writer::TableShape shape;
};
constexpr TableFile kTables[] = {{kWordTableFile, writer::kScrambledEnglishShape},
                                 {kChineseTableFile, writer::kChineseShape}};

// GB2312 to UTF-8 by table: every double-byte character converted once by
// the same converter as Gb2312Decoder (a row at a time), then looked up;
// what it cannot convert becomes U+FFFD, as Gb2312Decoder::DecodeLeniently
// makes it.
class Gb2312Table {
 public:
  Gb2312Table() {
    audit::Gb2312Decoder decoder;
    available_ = decoder.available();
    for (unsigned row = kFirstRowByte; row <= kLastRowByte && available_; ++row) {
      std::string pairs;
      for (unsigned cell = kFirstRowByte; cell <= kLastRowByte; ++cell) {
        pairs += static_cast<char>(row);
        pairs += static_cast<char>(cell);
      }
      // Past a pair that does not convert, go on with the next.
      for (size_t from = 0; from < pairs.size();) {
        std::string utf8;
        size_t badAt = 0;
        const bool whole = decoder.Decode(std::string_view(pairs).substr(from), &utf8, &badAt);
        const size_t converted = whole ? pairs.size() - from : badAt - badAt % kPairBytes;
        if (!whole) decoder.Decode(std::string_view(pairs).substr(from, converted), &utf8, &badAt);
        // One character for each pair, in order.
        size_t at = 0;
        for (size_t pair = from; pair < from + converted; pair += kPairBytes) {
          const size_t length = Utf8Length(static_cast<unsigned char>(utf8[at]));
          // Shown as the answers show them: the marks, not their look-alikes.
          const std::string shown = FromGb2312Forms(std::string_view(utf8).substr(at, length));
          Entry& entry = table_[Index(pairs[pair], pairs[pair + 1])];
          entry.length = static_cast<uint8_t>(std::min(shown.size(), kMostUtf8Bytes));
          std::copy_n(shown.begin(), entry.length, entry.bytes);
          at += length;
        }
        from += converted + (whole ? 0 : kPairBytes);
      }
    }
  }

  void Decode(std::string_view gb2312, std::string* out) const {
    if (!available_) {
      *out += FromGb2312Forms(audit::Gb2312Decoder().DecodeLeniently(gb2312));
      return;
    }
    for (size_t i = 0; i < gb2312.size();) {
      const auto byte = static_cast<unsigned char>(gb2312[i]);
      if (byte < kFirstNonAscii) {
        *out += static_cast<char>(byte);
        ++i;
        continue;
      }
      const bool pair = i + 1 < gb2312.size() && IsRowByte(byte) &&
                        IsRowByte(static_cast<unsigned char>(gb2312[i + 1]));
      const Entry* entry = pair ? &table_[Index(gb2312[i], gb2312[i + 1])] : nullptr;
      if (entry != nullptr && entry->length > 0) {
        out->append(entry->bytes, entry->length);
      } else {
        *out += kReplacement;
      }
      i += pair ? kPairBytes : 1;
    }
  }

 private:
  static constexpr unsigned kFirstRowByte = 0xA1;
  static constexpr unsigned kLastRowByte = 0xFE;
  static constexpr unsigned kRowBytes = kLastRowByte - kFirstRowByte + 1;
  static constexpr size_t kPairBytes = 2;
  static constexpr size_t kMostUtf8Bytes = 4;
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

  struct Entry {
    uint8_t length = 0;  // 0: not converted
    char bytes[kMostUtf8Bytes] = {};
  };

  static bool IsRowByte(unsigned char byte) { return byte >= kFirstRowByte && byte <= kLastRowByte; }
  static size_t Index(char row, char cell) {
    return (static_cast<unsigned char>(row) - kFirstRowByte) * kRowBytes +
           (static_cast<unsigned char>(cell) - kFirstRowByte);
  }
  static size_t Utf8Length(unsigned char lead) {
    constexpr unsigned char kTwo = 0xC0, kThree = 0xE0, kFour = 0xF0;
    return lead < kTwo ? 1 : lead < kThree ? 2 : lead < kFour ? 3 : 4;
  }

  bool available_ = false;
  Entry table_[kRowBytes * kRowBytes];
};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
}

}  // namespace

void AppendGb2312(std::string_view gb2312, std::string* out) {
  static const Gb2312Table table;
  table.Decode(gb2312, out);
}

TextList DecodeGb2312(const TextList& gb2312) {
  TextList out;
  out.bytes.reserve(gb2312.bytes.size() * 3 / 2);
  out.ends.reserve(gb2312.size());
  for (size_t i = 0; i < gb2312.size(); ++i) {
    AppendGb2312(gb2312[i], &out.bytes);
    out.ends.push_back(static_cast<uint32_t>(out.bytes.size()));
  }
  return out;
}

std::vector<std::string> HeadwordTablePaths(const std::string& folder) {
  std::vector<std::string> paths;
  for (const TableFile& table : kTables) paths.push_back((std::filesystem::path(folder) / table.name).string());
  return paths;
}

bool ReadHeadwordTables(const std::string& folder, TextList* list, TextList* han,
                        std::string* identity, std::string* error) {
  // The rows of GB2312's Han characters, and of nothing: what begins with
  // such a byte decodes to a Han character or U+FFFD.
  constexpr unsigned char kFirstHanRow = 0xB0;
  for (const TableFile& table : kTables) {
    std::string file;
    const std::string path = (std::filesystem::path(folder) / table.name).string();
    if (!ReadFileAndIdentity(path, &file, identity, error)) return false;
    audit::TableGroups groups;
    audit::Problems problems;
    if (!audit::ReadTableGroups(file, static_cast<int64_t>(file.size()), table.shape, table.name,
                                &groups, &problems)) {
      *error = problems.all().empty() ? std::string(table.name) + " cannot be read"
                                      : audit::FormatProblem(problems.all().front());
      return false;
    }
    // The groups have been checked to lie inside the body.
    std::string_view body = std::string_view(file).substr(kGroupTableBytes);
    if (table.shape.scrambled) {
      Descramble(reinterpret_cast<uint8_t*>(file.data() + kGroupTableBytes),
                 static_cast<int32_t>(body.size()));
    }
    list->ends.reserve(list->ends.size() + static_cast<size_t>(groups.TotalEntries()));
    list->bytes.reserve(list->bytes.size() + body.size());
    for (int32_t group = 1; group <= table.shape.groupsUsed; ++group) {
      const auto width = static_cast<size_t>(groups.Width(group));
      const auto start = static_cast<size_t>(groups.Start(group));
      for (int64_t k = 0; k < groups.Count(group); ++k) {
        const std::string_view entry = body.substr(start + static_cast<size_t>(k) * width, width);
        if (static_cast<unsigned char>(entry[0]) >= kFirstHanRow) {
          han->Add(entry);
        } else if (!IsAscii(entry)) {
          AppendGb2312(entry, &list->bytes);
          list->ends.push_back(static_cast<uint32_t>(list->bytes.size()));
        } else {
          list->Add(entry);
        }
      }
    }
  }
  return true;
}

}  // namespace vokadic::frontend
