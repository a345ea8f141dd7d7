#include "export/source_text.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "data_files/problems.h"
#include "encoding/gb2312_decoder.h"
#include "writer/link_derivation.h"
#include "writer/source_parser.h"

namespace vokadic::dump {
namespace {

// What the parser calls the text when it reports a line of it.
constexpr char kSourceName[] = "dumped source";
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

std::string ControlName(uint8_t byte) {
  char name[8];
  std::snprintf(name, sizeof name, "U+%04X", byte);
  return name;
}

class SourceBuilder {
 public:
  SourceBuilder(std::string* source, std::vector<std::string>* errors)
      : source_(source), errors_(errors) {}

  void Section(const char* name) { *source_ += std::string("\n[") + name + "]\n"; }
  void Entry(const char* noun, const std::string& key, const std::string& text);

 private:
  // GB2312 to UTF-8, or false with `why`.
  bool Decode(const std::string& gb2312, std::string* utf8, std::string* why);
  // Escapes CR LF, tab and backslash; any other control character cannot
  // stand in a source line.
  bool Escape(const std::string& utf8, std::string* escaped, std::string* why);

  std::string* source_;
  std::vector<std::string>* errors_;
  encoding::Gb2312Decoder decoder_;
};

void SourceBuilder::Entry(const char* noun, const std::string& key, const std::string& text) {
  std::string utf8Key, utf8Text, escaped, why;
  const std::string name = std::string(noun) + " " + data_files::ShowBytes(key);
  if (!Decode(key, &utf8Key, &why)) {
    errors_->push_back(name + ": " + why);
    return;
  }
  for (const char c : utf8Key) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte < kFirstPrintable || byte == kDelete) {
      errors_->push_back(name + " holds the control character " + ControlName(byte) +
                         ", which a source key cannot carry");
      return;
    }
  }
  if (text.empty()) {
    errors_->push_back("the text of " + name + " is empty; a source entry needs one");
    return;
  }
  if (!Decode(text, &utf8Text, &why) || !Escape(utf8Text, &escaped, &why)) {
    errors_->push_back("the text of " + name + " " + why);
    return;
  }
  *source_ += utf8Key + "\t" + escaped + "\n";
}

bool SourceBuilder::Decode(const std::string& gb2312, std::string* utf8, std::string* why) {
  size_t badAt = 0;
  if (!decoder_.available()) {
    *why = "cannot be converted: this system has no GB2312 to UTF-8 converter";
    return false;
  }
  if (decoder_.Decode(gb2312, utf8, &badAt)) return true;
  *why = "is not GB2312 from byte " + std::to_string(badAt) + " on";
  return false;
}

bool SourceBuilder::Escape(const std::string& utf8, std::string* escaped, std::string* why) {
  escaped->clear();
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    const auto byte = static_cast<uint8_t>(c);
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      *escaped += "\\n";
      ++i;
    } else if (c == '\t') {
      *escaped += "\\t";
    } else if (c == '\\') {
      *escaped += "\\\\";
    } else if (byte < kFirstPrintable || byte == kDelete) {
      *why = "holds the control character " + ControlName(byte) + " at byte " +
             std::to_string(i) + ", which a source line cannot carry (a line break "
             "is CR LF)";
      return false;
    } else {
      *escaped += c;
    }
  }
  return true;
}

// Compares what the parser read back with what was written, by key.
template <typename Entry, typename Key, typename Text>
void CompareEntries(const std::vector<Entry>& written, const std::vector<Entry>& read,
                    const char* noun, Key key, Text text, std::vector<std::string>* errors) {
  std::unordered_map<std::string_view, std::string_view> back;
  for (const Entry& entry : read) back.emplace(key(entry), text(entry));
  for (const Entry& entry : written) {
    const auto found = back.find(key(entry));
    const std::string name = std::string(noun) + " " + data_files::ShowBytes(std::string(key(entry)));
    if (found == back.end()) {
      errors->push_back(name + " is not read back from the source (its key would be "
                        "taken for a comment or a section)");
    } else if (found->second != text(entry)) {
      errors->push_back("the text of " + name + " is read back changed");
    }
  }
}

bool SameLinks(const std::vector<writer::LinkSpec>& a, const std::vector<writer::LinkSpec>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].phrase != b[i].phrase || a[i].headwordOffset != b[i].headwordOffset) return false;
  }
  return true;
}

void CompareLinks(const writer::Dictionary& dictionary, std::vector<std::string>* warnings) {
  writer::Dictionary derived = dictionary;
  writer::DeriveLinks(&derived);
  size_t differing = 0;
  std::string first;
  for (size_t i = 0; i < dictionary.words.size(); ++i) {
    if (SameLinks(dictionary.words[i].links, derived.words[i].links)) continue;
    if (differing++ == 0) first = data_files::ShowBytes(dictionary.words[i].headword);
  }
  if (differing == 0) return;
  warnings->push_back("the phrase links of " + std::to_string(differing) +
                      " headwords (the first is " + first +
                      ") are not the ones the compiler derives; a build from this "
                      "source links them differently");
}

}  // namespace

bool WriteSourceText(const writer::Dictionary& dictionary, const std::string& origin,
                     std::string* source, std::vector<std::string>* errors,
                     std::vector<std::string>* warnings) {
  source->clear();
  // The origin goes into a comment, which ends at the line's end.
  std::string shownOrigin = origin;
  for (char& c : shownOrigin) {
    if (static_cast<uint8_t>(c) < kFirstPrintable) c = ' ';
  }
  *source = "# Written by vokadic-dump from " + shownOrigin +
            ". Compile it with vokadic-build.\n";
  SourceBuilder builder(source, errors);
  const size_t before = errors->size();
  builder.Section("words");
  for (const writer::WordEntry& e : dictionary.words) builder.Entry("headword", e.headword, e.text);
  builder.Section("phrases");
  for (const writer::PhraseEntry& e : dictionary.phrases) builder.Entry("phrase", e.phrase, e.gloss);
  builder.Section("chinese");
  for (const writer::ChineseEntry& e : dictionary.chinese) builder.Entry("Chinese word", e.word, e.text);
  if (errors->size() != before) return false;

  writer::SourceDictionary parsed;
  std::string parseErrors;
  if (!writer::ParseSource(*source, kSourceName, &parsed, &parseErrors)) {
    size_t start = 0;
    while (start < parseErrors.size()) {
      size_t end = parseErrors.find('\n', start);
      if (end == std::string::npos) end = parseErrors.size();
      errors->push_back(parseErrors.substr(start, end - start));
      start = end + 1;
    }
    return false;
  }
  const writer::Dictionary& back = parsed.dictionary;
  CompareEntries(dictionary.words, back.words, "headword",
                 [](const writer::WordEntry& e) -> std::string_view { return e.headword; },
                 [](const writer::WordEntry& e) -> std::string_view { return e.text; }, errors);
  CompareEntries(dictionary.phrases, back.phrases, "phrase",
                 [](const writer::PhraseEntry& e) -> std::string_view { return e.phrase; },
                 [](const writer::PhraseEntry& e) -> std::string_view { return e.gloss; }, errors);
  CompareEntries(dictionary.chinese, back.chinese, "Chinese word",
                 [](const writer::ChineseEntry& e) -> std::string_view { return e.word; },
                 [](const writer::ChineseEntry& e) -> std::string_view { return e.text; }, errors);
  if (errors->size() != before) return false;
  CompareLinks(dictionary, warnings);
  return true;
}

}  // namespace vokadic::dump
