#include "server/dict_protocol.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "text/output/answer.h"
#include "text/output/report.h"
#include "server/dict_command.h"
#include "server/dict_lookups.h"

namespace vokadic::server {
namespace {

using text::Mode;
using text::Options;
using text::Reply;

constexpr std::string_view kCrlf = "\r\n";
constexpr char kMimeHeader[] =
    "Content-type: text/plain; charset=utf-8\r\nContent-transfer-encoding: 8bit\r\n\r\n";
constexpr char kRelatedHeading[] = "Related phrases:";
constexpr char kRelatedIndent[] = "  ";
constexpr char kRelatedGap[] = "  ";
// What the line after the shown phrases says: how many more, and the MATCH
// that lists them all.
constexpr char kMoreRelated[] = " more: MATCH ";
constexpr char kPhrasesStrategyWord[] = " phrases ";
// Room left for a status line's text within the line limit.
constexpr size_t kMaxStatusText = kMaxCommandLine - 8;
constexpr uint8_t kFirstPrintable = 0x20;
// Room to reserve for a text block's CRLFs and stuffed dots: a byte more
// for every so many of the text, as lines run longer than this.
constexpr size_t kBytesPerLineGuess = 16;
// Room for a definition's status lines and MIME header around its block.
constexpr size_t kStatusLinesBytes = 512;

constexpr char kHelpText[] =
    "DEFINE database word         -- look a word, phrase or Chinese word up\n"
    "MATCH database strategy word -- list headwords that match the word\n"
    "MATCH * phrases word         -- list every phrase the word begins\n"
    "SHOW DB                      -- list the databases\n"
    "SHOW STRAT                   -- list the matching strategies\n"
    "SHOW INFO database           -- what a database holds\n"
    "SHOW SERVER                  -- about this server\n"
    "STATUS                       -- how long the server has been up\n"
    "CLIENT info                  -- say which client this is\n"
    "OPTION MIME                  -- MIME headers before each text\n"
    "HELP                         -- this text\n"
    "QUIT                         -- end the connection\n"
    "Databases: SHOW DB lists them; * for all of them, ! for the first that\n"
    "has an answer. Quote words that hold spaces: DEFINE * \"take off\".\n";

// The definition's lines, before they are framed as a text block: the
// entry and its first kDictRelatedShown related phrases, then, when it has
// more, a line saying how many and how to list them.
std::string DefinitionText(const text::TranslationView& entry, const std::string& database) {
  const size_t shown = std::min(entry.related.size(), kDictRelatedShown);
  // The parts, and an indent, a gap and a line break for each phrase.
  size_t bytes = entry.headword.size() + entry.text.size() + kStatusLinesBytes;
  for (size_t i = 0; i < shown; ++i) {
    bytes += entry.related[i].phrase.size() + entry.related[i].gloss.size() + sizeof kRelatedIndent +
             sizeof kRelatedGap;
  }
  std::string text;
  text.reserve(bytes);
  text.append(entry.headword).append("\n").append(entry.text).append("\n");
  if (shown != 0) {
    text.append("\n").append(kRelatedHeading).append("\n");
    for (size_t i = 0; i < shown; ++i) {
      const text::RelatedPhraseView& p = entry.related[i];
      text.append(kRelatedIndent).append(p.phrase);
      if (!p.gloss.empty()) text.append(kRelatedGap).append(p.gloss);
      text += '\n';
    }
    if (shown < entry.related.size()) {
      text.append(kRelatedIndent)
          .append(std::to_string(entry.related.size() - shown))
          .append(kMoreRelated)
          .append(database)
          .append(kPhrasesStrategyWord)
          .append(QuoteWord(entry.headword))
          .append("\n");
    }
  }
  return text;
}

}  // namespace

Lookup DefineLookup(const std::string& word, size_t dictionary) {
  // A definition shows the first phrases with their glosses.
  Lookup lookup{.mode = Mode::kLookup,
                .options = {},
                .text = word,
                .dictionary = dictionary,
                .shown = RelatedPage{.offset = 0, .limit = kDictRelatedShown}};
  lookup.options.whole = true;
  lookup.options.related = true;
  return lookup;
}

std::string DefinitionBlock(const Reply& reply, bool mime, const DictDatabase& database) {
  const text::TranslationView entry = text::ReadTranslation(reply.answer, true);
  const std::string_view headword = entry.headword.empty() ? std::string_view(reply.request) : entry.headword;
  // A definition found in another form of the word says which, as the
  // host does.
  const std::string text = text::ReadingNote(reply) + DefinitionText(entry, database.name);
  std::string out;
  // The block's line ends and stuffed dots, and the lines around it.
  out.reserve(text.size() + text.size() / kBytesPerLineGuess + kStatusLinesBytes);
  out += StatusLine(dict::kDefinition,
                    QuoteWord(headword) + " " + database.name + " " + QuoteWord(database.description));
  AppendText(mime, text, &out);
  return out;
}

const std::vector<DictDatabase>& DatabasesOf(const DictServerInfo& info) {
  if (!info.databases.empty()) return info.databases;
  // A server given no databases (as tests make them) has the one.
  thread_local std::vector<DictDatabase> whole;
  whole = WholeDatabase(info.headwords);
  return whole;
}

std::string Ok() { return StatusLine(dict::kOk, "ok"); }

std::string InvalidDatabase() {
  return StatusLine(dict::kInvalidDatabase, "Invalid database, use \"SHOW DB\" for list of databases");
}

std::string IllegalParameters() {
  return StatusLine(dict::kIllegalParameters, "Syntax error, illegal parameters");
}

void AppendText(bool mime, std::string_view text, std::string* out) {
  if (mime) *out += kMimeHeader;
  AppendTextBlock(text, out);
}

std::string Text(bool mime, std::string_view text) {
  std::string block;
  AppendText(mime, text, &block);
  return block;
}

// Keeps any text to one line within the limit: control bytes, CR and LF among them, become spaces,
// so text taken from a client or an entry cannot start a second line. At most 1016 bytes of text
// are kept, which with the code, the space and CRLF makes 1022 of the 1024 allowed.
std::string StatusLine(int code, std::string_view text) {
  std::string line = std::to_string(code) + " ";
  size_t kept = 0;
  for (size_t i = 0; i < text.size() && kept < kMaxStatusText; ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and turn into spaces
    // below.
    const auto byte = static_cast<uint8_t>(text[i]);
    // Stop before a UTF-8 sequence that would not fit whole.
    if (kept + 4 > kMaxStatusText && byte >= 0xC0) break;
    line += byte < kFirstPrintable ? ' ' : text[i];
    ++kept;
  }
  return line + std::string(kCrlf);
}

std::string LineTooLong() { return StatusLine(dict::kUnknownCommand, "Syntax error, line too long"); }
std::string Unavailable() {
  return StatusLine(dict::kUnavailable, "Server temporarily unavailable, too many connections");
}
std::string ShuttingDown() { return StatusLine(dict::kShuttingDown, "Server shutting down"); }

void AppendTextBlock(std::string_view text, std::string* out) {
  out->reserve(out->size() + text.size() + text.size() / kBytesPerLineGuess + kCrlf.size() + 1);
  text::ForEachLine(text, [out](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '.') *out += '.';
    out->append(line).append(kCrlf);
  });
  out->append(".").append(kCrlf);
}

// Keeps the pointer, not a copy: `info` must outlive this object.
DictProtocol::DictProtocol(const DictServerInfo* info, std::string msgId)
    : info_(info), msgId_(std::move(msgId)) {}

std::string DictProtocol::Banner() const {
  return StatusLine(dict::kBanner,
                    info_->host + " vokadic-server " + info_->version + " <mime> " + msgId_);
}

std::string DictProtocol::Show(const std::vector<std::string>& words, const DictServerInfo& info) const {
  if (words.size() < 2) return IllegalParameters();
  const std::string what = AsciiLower(words[1]);
  if ((what == "db" || what == "databases") && words.size() == 2) return ShowDatabases(info, mime_);
  if ((what == "strat" || what == "strategies") && words.size() == 2) return ShowStrategies(mime_);
  if (what == "info" && words.size() == 3) return ShowDatabaseInfo(info, words[2], mime_);
  if (what == "server" && words.size() == 2) {
    const size_t databases = DatabasesOf(info).size();
    const std::string text = "vokadic-server " + info.version + " on " + info.host + "\n" +
                             std::to_string(databases) + (databases == 1 ? " database" : " databases") +
                             "; idle connections are closed after " +
                             std::to_string(info.idleTimeout.count()) + " s.\n";
    return StatusLine(dict::kServerInfo, "server information follows") + Text(mime_, text) + Ok();
  }
  return IllegalParameters();
}

DictAction DictProtocol::Handle(std::string_view line, const DictServerInfo& info) {
  DictAction action;
  std::vector<std::string> words;
  if (!SplitCommandLine(line, &words)) {
    action.reply = IllegalParameters();
    return action;
  }
  if (words.empty()) {
    action.reply = StatusLine(dict::kUnknownCommand, "Syntax error, command not recognized");
    return action;
  }
  const std::string command = AsciiLower(words[0]);
  const bool mime = mime_;
  if (command == "define") {
    if (words.size() == 3) {
      action = DefineCommand(info, words[1], words[2], mime);
    } else {
      action.reply = IllegalParameters();
    }
  } else if (command == "match") {
    if (words.size() == 4) {
      action = MatchCommand(info, words[1], words[2], words[3], mime);
    } else {
      action.reply = IllegalParameters();
    }
  } else if (command == "show") {
    action.reply = Show(words, info);
  } else if (command == "client") {
    if (words.size() < 2) {
      action.reply = IllegalParameters();
    } else {
      client_ = words[1];
      action.reply = Ok();
    }
  } else if (command == "status") {
    const auto up = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::steady_clock::now() - info.started);
    action.reply = StatusLine(dict::kStatus, "status [up " + std::to_string(up.count()) + " s]");
  } else if (command == "help") {
    action.reply = StatusLine(dict::kHelp, "help text follows") + Text(mime_, kHelpText) + Ok();
  } else if (command == "option") {
    if (words.size() != 2) {
      action.reply = IllegalParameters();
    } else if (AsciiLower(words[1]) == "mime") {
      mime_ = true;
      action.reply = Ok();
    } else {
      action.reply = StatusLine(dict::kParameterNotImplemented, "Command parameter not implemented");
    }
  } else if (command == "quit") {
    action.reply = StatusLine(dict::kBye, "bye");
    action.close = true;
  } else if (command == "auth" || command == "saslauth" || command == "saslresp") {
    action.reply = StatusLine(dict::kNotImplemented, "Command not implemented");
  } else {
    action.reply = StatusLine(dict::kUnknownCommand, "Syntax error, command not recognized");
  }
  return action;
}

}  // namespace vokadic::server
