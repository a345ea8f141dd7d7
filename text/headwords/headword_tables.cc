#include "text/headwords/headword_tables.h"

#include <algorithm>
#include <filesystem>

#include "data_files/problems.h"
#include "data_files/table_groups.h"
#include "encoding/gb2312_table.h"
#include "text/headwords/cache_file.h"
#include "text/script/lookalikes.h"
#include "store/format.h"

namespace vokadic::text {
namespace {

constexpr unsigned char kFirstNonAscii = 0x80;

struct TableFile {
  const char* name;
  writer::TableShape shape;
};
constexpr TableFile kTables[] = {{kWordTableFile, writer::kScrambledEnglishShape},
                                 {kChineseTableFile, writer::kChineseShape}};

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < kFirstNonAscii; });
}

}  // namespace

void AppendGb2312(std::string_view gb2312, std::string* out) {
  // Shown as the answers show them: the marks, not their look-alikes.
  static const encoding::Gb2312Table table(FromGb2312Forms);
  table.Append(gb2312, out);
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
    data_files::TableGroups groups;
    data_files::Problems problems;
    if (!data_files::ReadTableGroups(file, static_cast<int64_t>(file.size()), table.shape,
                                     table.name, &groups, &problems)) {
      *error = problems.all().empty() ? std::string(table.name) + " cannot be read"
                                      : data_files::FormatProblem(problems.all().front());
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

}  // namespace vokadic::text
