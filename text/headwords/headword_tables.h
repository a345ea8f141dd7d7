// The headwords of a dictionary folder's word and Chinese tables, read in
// bulk: each file in one read, every entry straight from the body.
#ifndef VOKADIC_TOOLS_FRONTEND_HEADWORD_TABLES_H_
#define VOKADIC_TOOLS_FRONTEND_HEADWORD_TABLES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokadic::text {

// Texts back to back: text i is bytes[ends[i - 1], ends[i]) (from 0 for
// the first).
struct TextList {
  std::string bytes;
  std::vector<uint32_t> ends;

  size_t size() const { return ends.size(); }
  std::string_view operator[](size_t i) const {
    const uint32_t from = i == 0 ? 0 : ends[i - 1];
    return std::string_view(bytes).substr(from, ends[i] - from);
  }
  void Add(std::string_view text) {
    bytes += text;
    ends.push_back(static_cast<uint32_t>(bytes.size()));
  }
};

// Appends `gb2312` to `out` in UTF-8, as Gb2312Decoder::DecodeLeniently
// converts it (U+FFFD for what is not GB2312), by a table made once.
void AppendGb2312(std::string_view gb2312, std::string* out);

// Appends the headwords of the word and Chinese tables of `folder` to
// `list`, in UTF-8, table by table in ordinal order; but those whose first
// byte begins a GB2312 Han character (or none at all, as damaged data
// may) to `han`, undecoded. Their keys begin with a character outside
// ASCII, so that a lookup of English words never needs them. Appends the
// identity of the files read (AppendFileIdentity) to `identity`. False
// with `error` when a file cannot be read or its group table is unusable.
bool ReadHeadwordTables(const std::string& folder, TextList* list, TextList* han,
                        std::string* identity, std::string* error);

// The files ReadHeadwordTables reads, in its order.
std::vector<std::string> HeadwordTablePaths(const std::string& folder);

// Decodes what ReadHeadwordTables put aside.
TextList DecodeGb2312(const TextList& gb2312);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_HEADWORD_TABLES_H_
