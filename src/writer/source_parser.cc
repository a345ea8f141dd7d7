#include "writer/source_parser.h"

#include <cstdint>
#include <cstdio>

#include "encoding/gb2312_encoder.h"
#include "encoding/utf8.h"
#include "store/records.h"
#include "writer/entry_limits.h"
#include "writer/error_list.h"

namespace vokadic::writer {
namespace {

enum class Section { kNone, kWords, kPhrases, kChinese };

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kComment = '#';
constexpr char kTab = '\t';
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

// Where a line stands, and where its problems go.
struct Line {
  std::string where;  // "file:line"
  ErrorList* errors;
  void Error(const std::string& message) const { errors->Add(where + ": " + message); }
};

// The result is a view into `text`, empty when there is nothing but blanks. Callers also compare
// its size with the input's to learn whether a key has blanks at its ends.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string Quote(std::string_view utf8) { return "'" + std::string(utf8) + "'"; }

// An unknown name leaves `section` as it was, so after a bad header the next lines are still
// checked under the earlier section.
bool ParseSectionName(std::string_view name, Section* section) {
  if (name == "words") *section = Section::kWords;
  else if (name == "phrases") *section = Section::kPhrases;
  else if (name == "chinese") *section = Section::kChinese;
  else return false;
  return true;
}

// The first control character of a line, as a message, or empty.
std::string FindControlCharacter(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    if ((byte < kFirstPrintable && line[i] != kTab) || byte == kDelete) {
      return "holds the control character " + encoding::NameCharacterAt(line, i);
    }
  }
  return {};
}

// English headwords and phrases are ASCII: the engine's letter tests and
// case folding know ASCII only, and a byte of 0xA0 or above would make a
// query go to the Chinese lookup.
bool CheckEnglishSourceKey(std::string_view key, bool phrase, std::string* why) {
  if (Trim(key).size() != key.size()) {
    *why = "has a space or tab at its start or end";
    return false;
  }
  for (size_t i = 0; i < key.size(); ++i) {
    if (static_cast<uint8_t>(key[i]) >= 0x80) {
      *why = "holds the non-ASCII character " + encoding::NameCharacterAt(key, i) +
             "; English keys are ASCII";
      return false;
    }
  }
  if (!phrase && key.find(' ') != std::string_view::npos) {
    *why = "holds a space; a query with a space is a phrase, so it belongs under [phrases]";
    return false;
  }
  if (phrase && key.find("  ") != std::string_view::npos) {
    *why = "holds two spaces in a row; phrase lookups compare single-spaced text";
    return false;
  }
  return CheckEnglishKey(key, why);
}

class SourceParser {
 public:
  SourceParser(const std::string& fileName, SourceDictionary* into, ErrorList* errors)
      : fileName_(fileName), into_(into), errors_(errors) {}

  void ParseLine(std::string_view text, size_t number);

 private:
  bool EncodeKey(const Line& line, std::string_view key, std::string* gb2312);
  bool EncodeText(const Line& line, std::string_view raw, std::string* gb2312);
  bool Claim(const Line& line, std::unordered_map<std::string, std::string>* at,
             const std::string& key, const char* kind, std::string_view shown);
  void AddEntry(const Line& line, std::string_view key, std::string_view raw);

  const std::string& fileName_;
  SourceDictionary* into_;
  ErrorList* errors_;
  encoding::Gb2312Encoder encoder_;
  Section section_ = Section::kNone;
};

void SourceParser::ParseLine(std::string_view text, size_t number) {
  const Line line{fileName_ + ":" + std::to_string(number), errors_};
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (number == 1 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  const size_t invalid = encoding::FindInvalidUtf8(text);
  if (invalid != std::string_view::npos) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<uint8_t>(text[invalid]));
    line.Error(std::string("is not valid UTF-8 (byte ") + byte + " at byte " +
               std::to_string(invalid + 1) + " of the line)");
    return;
  }
  const std::string_view trimmed = Trim(text);
  if (trimmed.empty() || trimmed.front() == kComment) return;
  if (text.find(kTab) == std::string_view::npos && trimmed.front() == '[' &&
      trimmed.back() == ']') {
    const std::string_view name = trimmed.substr(1, trimmed.size() - 2);
    if (!ParseSectionName(name, &section_)) {
      line.Error("unknown section " + Quote(trimmed) +
                 "; the sections are [words], [phrases] and [chinese]");
    }
    return;
  }
  const std::string control = FindControlCharacter(text);
  if (!control.empty()) {
    line.Error("line " + control);
    return;
  }
  if (section_ == Section::kNone) {
    line.Error("entry before the first section header ([words], [phrases] or [chinese])");
    return;
  }
  const size_t tab = text.find(kTab);
  if (tab == std::string_view::npos) {
    line.Error("no tab between the key and the entry text");
    return;
  }
  const std::string_view raw = text.substr(tab + 1);
  if (raw.find(kTab) != std::string_view::npos) {
    line.Error("a second tab; write \\t for a tab inside the entry text");
    return;
  }
  AddEntry(line, text.substr(0, tab), raw);
}

// An English key is copied unchanged, its check having proved it ASCII. A Chinese key is encoded
// first, because CheckChineseKey works on the GB2312 bytes.
bool SourceParser::EncodeKey(const Line& line, std::string_view key, std::string* gb2312) {
  std::string why;
  if (section_ != Section::kChinese) {
    if (!CheckEnglishSourceKey(key, section_ == Section::kPhrases, &why)) {
      line.Error((section_ == Section::kPhrases ? "phrase " : "headword ") + Quote(key) +
                 " " + why);
      return false;
    }
    *gb2312 = std::string(key);
    return true;
  }
  if (Trim(key).size() != key.size()) {
    line.Error("Chinese word " + Quote(key) + " has a space or tab at its start or end");
    return false;
  }
  if (!encoder_.Encode(key, gb2312, &why)) {
    line.Error("Chinese word " + Quote(key) + ": " + why);
    return false;
  }
  if (!CheckChineseKey(*gb2312, &why)) {
    line.Error("Chinese word " + Quote(key) + " " + why);
    return false;
  }
  return true;
}

// Escapes are replaced before encoding, so CheckText sees the bytes that will be stored: a line
// break written as two characters counts as CR and LF. ParseLine has already refused raw control
// characters, so those that reach the encoder come from escapes.
bool SourceParser::EncodeText(const Line& line, std::string_view raw, std::string* gb2312) {
  std::string unescaped, why;
  if (!UnescapeEntryText(raw, &unescaped, &why)) {
    line.Error("entry text: " + why);
    return false;
  }
  if (unescaped.empty()) {
    line.Error("entry text is empty");
    return false;
  }
  if (!encoder_.Encode(unescaped, gb2312, &why)) {
    line.Error("entry text: " + why);
    return false;
  }
  if (!CheckText(*gb2312, &why)) {
    line.Error("entry text " + why + " in GB2312");
    return false;
  }
  return true;
}

bool SourceParser::Claim(const Line& line, std::unordered_map<std::string, std::string>* at,
                         const std::string& key, const char* kind, std::string_view shown) {
  // emplace leaves an existing key alone, so `found` still names the first place and the first
  // definition stays. The maps belong to the SourceDictionary, which is how a repeat in a later
  // source is noticed.
  const auto [found, added] = at->emplace(key, line.where);
  if (!added) {
    line.Error(std::string("duplicate ") + kind + " " + Quote(shown) + " (first at " +
               found->second + ")");
  }
  return added;
}

void SourceParser::AddEntry(const Line& line, std::string_view key, std::string_view raw) {
  std::string gbKey, gbText;
  // Both halves are checked, so one run reports a bad key and a bad text.
  const bool keyGood = EncodeKey(line, key, &gbKey);
  const bool textGood = EncodeText(line, raw, &gbText);
  if (!keyGood || !textGood) return;
  Dictionary& d = into_->dictionary;
  switch (section_) {
    case Section::kWords:
      if (Claim(line, &into_->wordAt, gbKey, "headword", key)) {
        // Claim put its own copy of the key in the map, so the strings can be moved out. The links
        // stay empty until DeriveLinks.
        d.words.push_back(WordEntry{std::move(gbKey), std::move(gbText), {}});
      }
      break;
    case Section::kPhrases:
      if (Claim(line, &into_->phraseAt, gbKey, "phrase", key)) {
        // Only a warning: the gloss is stored whole below, and one of exactly kMaxGlossRead bytes
        // raises none. The size must be read before gbText is moved.
        if (gbText.size() > static_cast<size_t>(kMaxGlossRead)) {
          into_->warnings.push_back(line.where + ": the gloss of " + Quote(key) + " is " +
                                    std::to_string(gbText.size()) +
                                    " bytes; word lookups and related lists show only "
                                    "its first " + std::to_string(kMaxGlossRead));
        }
        d.phrases.push_back(PhraseEntry{std::move(gbKey), std::move(gbText)});
      }
      break;
    case Section::kChinese:
      if (Claim(line, &into_->chineseAt, gbKey, "Chinese word", key)) {
        d.chinese.push_back(ChineseEntry{std::move(gbKey), std::move(gbText)});
      }
      break;
    // ParseLine returns before AddEntry while no section is open.
    case Section::kNone:
      break;
  }
}

}  // namespace

bool UnescapeEntryText(std::string_view text, std::string* out, std::string* why) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out->push_back(text[i]);
      continue;
    }
    if (i + 1 == text.size()) {
      *why = "a backslash ends the line; write \\\\ for a backslash";
      return false;
    }
    switch (text[++i]) {
      case 'n': out->append("\r\n"); break;
      case 't': out->push_back('\t'); break;
      case '\\': out->push_back('\\'); break;
      default:
        *why = "unknown escape: a backslash before " + encoding::NameCharacterAt(text, i) +
               "; the escapes are \\n (line break), \\t (tab) and \\\\ (backslash)";
        return false;
    }
  }
  return true;
}

bool ParseSource(std::string_view text, const std::string& fileName,
                 SourceDictionary* into, std::string* error) {
  ErrorList errors;
  SourceParser parser(fileName, into, &errors);
  size_t number = 0;
  // A last line without a line feed runs to the end of the text, and one with it adds no empty
  // line: "a\nb" gives lines at 0 and 2, then start becomes 4 and the loop ends.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    parser.ParseLine(text.substr(start, end - start), ++number);
    start = end + 1;
  }
  if (errors.empty()) return true;
  *error = errors.Join();
  return false;
}

}  // namespace vokadic::writer
