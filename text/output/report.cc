#include "text/output/report.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "text/output/answer.h"
#include "text/output/json_text.h"
#include "text/output/shown_text.h"

namespace vokadic::text {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kDelete = 0x7F;

bool NeedsReplacing(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return (byte < kFirstPrintable && c != '\n' && c != '\t') || byte == kDelete;
}

// Looks at every byte, without stopping at the first: a loop the compiler
// makes into vector instructions.
bool AnyNeedsReplacing(const std::string& text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  uint8_t any = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t byte = bytes[i];
    any |= static_cast<uint8_t>(((byte < kFirstPrintable) & (byte != '\n') & (byte != '\t')) |
                                (byte == kDelete));
  }
  return any != 0;
}

std::string Printable(const std::string& text) {
  // Answers rarely hold a control character: most are copied whole.
  if (!AnyNeedsReplacing(text)) return text;
  std::string out;
  out.reserve(text.size() + 2);
  for (auto it = text.begin(); it != text.end(); ++it) {
    if (NeedsReplacing(*it)) {
      out += kReplacement;
    } else {
      out += *it;
    }
  }
  return out;
}

std::string NothingFound(const Reply& reply) {
  const std::string quoted = "\"" + ShownText(reply.request) + "\"";
  switch (reply.mode) {
    case Mode::kLookup: return "No entry for " + quoted + ".";
    case Mode::kNext: return "Nothing after " + quoted + ".";
    case Mode::kPrevious: return "Nothing before " + quoted + ".";
    case Mode::kPage: return "No headwords near " + quoted + ".";
  }
  return {};
}

// A translation is what a lookup answers, and a neighbour request with the
// translate-neighbour flag.
bool IsTranslation(const Reply& reply) {
  return reply.mode == Mode::kLookup ||
         ((reply.mode == Mode::kNext || reply.mode == Mode::kPrevious) &&
          reply.options.translate);
}

// The related phrases one to a line, a gloss's further lines indented
// under it, so that no gloss line reads as a phrase.
std::string WithIndentedGlosses(const std::string& text) {
  const size_t start = RelatedAppendixStart(text);
  if (start == std::string::npos) return text;
  std::string out = text.substr(0, start);
  for (const RelatedPhrase& p : ParseTranslation(text, true).related) {
    out += p.phrase + "\t";
    for (const char c : p.gloss) out += c == '\n' ? std::string("\n\t") : std::string(1, c);
    out += "\n";
  }
  return out;
}

Reply WithoutReading(Reply reply) {
  reply.readAs.clear();
  return reply;
}

}  // namespace

std::string ReadingNote(const Reply& reply) {
  if (reply.readAs.empty()) return {};
  return "(read as \"" + Printable(reply.readAs) + "\": " + reply.conversion + ")\n";
}

std::string TextReport(const Reply& reply) {
  // An empty request (a blank line in batch mode) asks nothing.
  if (!reply.error.empty() || reply.request.empty()) return {};
  if (!reply.readAs.empty()) return ReadingNote(reply) + TextReport(WithoutReading(reply));
  if (reply.found) {
    std::string text = Printable(reply.answer);
    if (text.back() != '\n') text += '\n';
    if (IsTranslation(reply) && reply.options.related) text = WithIndentedGlosses(text);
    return text;
  }
  std::string text = NothingFound(reply);
  if (reply.suggestions.empty()) return text + "\n";
  text += " Nearest headwords:\n";
  for (const std::string& word : reply.suggestions) text += "  " + Printable(word) + "\n";
  return text;
}

namespace {

bool AllUtf8(std::initializer_list<std::string_view> texts) {
  return std::all_of(texts.begin(), texts.end(), [](std::string_view text) { return IsUtf8(text); });
}

bool EachUtf8(const std::vector<std::string>& texts) {
  return std::all_of(texts.begin(), texts.end(), [](const std::string& text) { return IsUtf8(text); });
}

// Room for a report: a translation's answer is written whole and then in
// its parts, a little longer for its escaped line breaks and tabs, and
// each related phrase in an object of its own.
size_t ReportBytesGuess(const Reply& reply, const TranslationView& parsed) {
  constexpr size_t kAnswerCopies = 2;
  constexpr size_t kEscapesPerByte = 16;  // one escape in so many bytes, at a guess
  constexpr size_t kPhraseObjectBytes = sizeof R"({"phrase":"","gloss":""},)";
  constexpr size_t kFixedFieldsBytes = 512;
  const size_t answer = reply.answer.size();
  return kAnswerCopies * (answer + answer / kEscapesPerByte) +
         parsed.related.size() * kPhraseObjectBytes + kFixedFieldsBytes;
}

// JsonReport's object written straight out; false, with nothing written,
// when one of its texts is not UTF-8 (the tree's writer replaces what is
// not, and so decides how). The parts of a translation are cut from the
// answer at ASCII bytes, so they are UTF-8 when it is.
bool WriteReport(const Reply& reply, std::string* json) {
  const bool translation = reply.found && IsTranslation(reply);
  if (!AllUtf8({reply.request, reply.error, reply.readAs, reply.conversion, reply.answer,
                reply.phonetic.xsampa, reply.phonetic.ipa}) ||
      !EachUtf8(reply.suggestions)) {
    return false;
  }
  TranslationView parsed;
  if (translation) parsed = ReadTranslation(reply.answer, reply.options.related);
  JsonText out;
  out.Reserve(ReportBytesGuess(reply, parsed));
  out.Open().Key("request").String(reply.request).Key("mode").String(ModeName(reply.mode));
  out.Key("flags")
      .Open()
      .Key("whole").Bool((reply.flags & VOKADIC_WHOLE_SOURCE) != 0)
      .Key("related").Bool((reply.flags & VOKADIC_RELATED_PHRASES) != 0)
      .Key("phrases").Bool((reply.flags & VOKADIC_PHRASE_LIST) != 0)
      .Key("translate").Bool((reply.flags & VOKADIC_TRANSLATE_NEIGHBOUR) != 0)
      .Key("value").Number(reply.flags)
      .Close();
  if (reply.mode == Mode::kPage) out.Key("half").Number(reply.options.half);
  if (!reply.error.empty()) {
    out.Key("error").String(reply.error).Close();
    *json = out.Take();
    return true;
  }
  if (!reply.readAs.empty()) out.Key("readAs").String(reply.readAs).Key("conversion").String(reply.conversion);
  out.Key("result").Number(reply.result).Key("found").Bool(reply.found).Key("answer").String(reply.answer);
  if (translation) {
    out.Key("label").String(parsed.label).Key("headword").String(parsed.headword).Key("text").String(parsed.text);
    if (!reply.phonetic.xsampa.empty()) {
      out.Key("phonetic").Open().Key("xsampa").String(reply.phonetic.xsampa).Key("ipa").String(reply.phonetic.ipa).Close();
    }
    if (reply.options.related) {
      out.Key("related").OpenArray();
      for (const RelatedPhraseView& p : parsed.related) {
        out.Open().Key("phrase").String(p.phrase).Key("gloss").String(p.gloss).Close();
      }
      out.CloseArray();
    }
  } else if (reply.found && reply.mode == Mode::kPage) {
    out.Key("entries").Strings(SplitLines(reply.answer));
  } else if (reply.found) {
    out.Key("headword").String(reply.answer);
  }
  if (reply.mode == Mode::kLookup && !reply.found) out.Key("suggestions").Strings(reply.suggestions);
  out.Close();
  *json = out.Take();
  return true;
}

}  // namespace

std::string JsonReport(const Reply& reply) {
  std::string json;
  return WriteReport(reply, &json) ? json : JsonReportTree(reply);
}

std::string JsonReportTree(const Reply& reply) {
  using json = nlohmann::ordered_json;
  json out;
  out["request"] = reply.request;
  out["mode"] = ModeName(reply.mode);
  out["flags"] = {{"whole", (reply.flags & VOKADIC_WHOLE_SOURCE) != 0},
                  {"related", (reply.flags & VOKADIC_RELATED_PHRASES) != 0},
                  {"phrases", (reply.flags & VOKADIC_PHRASE_LIST) != 0},
                  {"translate", (reply.flags & VOKADIC_TRANSLATE_NEIGHBOUR) != 0},
                  {"value", reply.flags}};
  if (reply.mode == Mode::kPage) out["half"] = reply.options.half;
  if (!reply.error.empty()) {
    out["error"] = reply.error;
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
  }
  if (!reply.readAs.empty()) {
    out["readAs"] = reply.readAs;
    out["conversion"] = reply.conversion;
  }
  out["result"] = reply.result;
  out["found"] = reply.found;
  out["answer"] = reply.answer;
  if (reply.found && IsTranslation(reply)) {
    const Translation parsed = ParseTranslation(reply.answer, reply.options.related);
    out["label"] = parsed.label;
    out["headword"] = parsed.headword;
    out["text"] = parsed.text;
    if (!reply.phonetic.xsampa.empty()) {
      out["phonetic"] = {{"xsampa", reply.phonetic.xsampa}, {"ipa", reply.phonetic.ipa}};
    }
    if (reply.options.related) {
      json related = json::array();
      for (const RelatedPhrase& p : parsed.related) {
        related.push_back({{"phrase", p.phrase}, {"gloss", p.gloss}});
      }
      out["related"] = std::move(related);
    }
  } else if (reply.found && reply.mode == Mode::kPage) {
    out["entries"] = SplitLines(reply.answer);
  } else if (reply.found) {
    out["headword"] = reply.answer;
  }
  if (reply.mode == Mode::kLookup && !reply.found) out["suggestions"] = reply.suggestions;
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string JsonList(const char* mode, const std::string& request,
                     const std::vector<std::string>& entries) {
  using json = nlohmann::ordered_json;
  const json out = {{"request", request}, {"mode", mode}, {"found", !entries.empty()},
                    {"entries", entries}};
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace vokadic::text
