// The DICT protocol (RFC 2229) of one connection, apart from its socket:
// a command line in, the answer text out (CRLF lines, text blocks
// dot-stuffed and ended by a lone "."). Commands that need the engine come
// back as work for an engine thread, which writes the answer there.
#ifndef VOKADIC_TOOLS_SERVER_DICT_PROTOCOL_H_
#define VOKADIC_TOOLS_SERVER_DICT_PROTOCOL_H_

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/headwords/headword_index.h"
#include "text/engine/request.h"
#include "server/dict_databases.h"
#include "server/engine_lookup.h"

namespace vokadic::server {

// Status codes used, as RFC 2229 numbers them.
namespace dict {
inline constexpr int kDatabases = 110;
inline constexpr int kStrategies = 111;
inline constexpr int kDatabaseInfo = 112;
inline constexpr int kHelp = 113;
inline constexpr int kServerInfo = 114;
inline constexpr int kDefinitions = 150;
inline constexpr int kDefinition = 151;
inline constexpr int kMatches = 152;
inline constexpr int kStatus = 210;
inline constexpr int kBanner = 220;
inline constexpr int kBye = 221;
inline constexpr int kOk = 250;
inline constexpr int kUnavailable = 420;
inline constexpr int kShuttingDown = 421;
inline constexpr int kUnknownCommand = 500;
inline constexpr int kIllegalParameters = 501;
inline constexpr int kNotImplemented = 502;
inline constexpr int kParameterNotImplemented = 503;
inline constexpr int kInvalidDatabase = 550;
inline constexpr int kInvalidStrategy = 551;
inline constexpr int kNoMatch = 552;
inline constexpr int kNoDatabases = 554;
}  // namespace dict

// The longest command line, its CRLF included (RFC 2229, section 2.2).
inline constexpr size_t kMaxCommandLine = 1024;

// Related phrases a DEFINE shows, the most used first: a screen of them.
// The rest are listed by MATCH with the "phrases" strategy.
inline constexpr size_t kDictRelatedShown = 20;

// What every connection's answers share.
struct DictServerInfo {
  text::LazyHeadwordIndex* headwords = nullptr;
  std::string host;      // for the banner and the msg-id
  std::string version;   // the server's version
  std::chrono::steady_clock::time_point started;
  std::chrono::seconds idleTimeout{0};
  // The databases offered; none given, the one database on `headwords`.
  std::vector<DictDatabase> databases;
  // The whole stack, for the HTTP API's match routes; none given, the
  // first database.
  std::optional<DictDatabase> whole;
};

struct DictAction {
  std::string reply;  // sent now
  // When set, `lookup` goes to an engine thread, and `answer` makes the
  // reply's text back on the network side instead (an empty reply: the
  // lookup failed).
  std::optional<Lookup> lookup;
  std::function<std::string(std::optional<text::Reply>)> answer;
  // When not empty, these go to the engines one after another instead,
  // and `answerEach` makes the reply from their replies, in order.
  std::vector<Lookup> each;
  std::function<std::string(std::vector<std::optional<text::Reply>>)> answerEach;
  bool close = false;  // close the connection after the answer
};

// One connection's protocol state (OPTION MIME, the CLIENT text).
class DictProtocol {
 public:
  DictProtocol(const DictServerInfo* info, std::string msgId);

  // The greeting: 220, the host, capabilities and the msg-id.
  std::string Banner() const;
  // The answer to one command line (without its CRLF), from `info`'s
  // databases (the load of the dictionary the command is answered from),
  // or from those given at construction.
  DictAction Handle(std::string_view line, const DictServerInfo& info);
  DictAction Handle(std::string_view line) { return Handle(line, *info_); }

  const std::string& client() const { return client_; }

 private:
  std::string Show(const std::vector<std::string>& words, const DictServerInfo& info) const;

  const DictServerInfo* info_;
  std::string msgId_;
  bool mime_ = false;
  std::string client_;
};

// A status line: "NNN text\r\n", the text kept to one line.
std::string StatusLine(int code, std::string_view text);
// A refusal for a line over kMaxCommandLine bytes, for a connection over the
// cap, and for one the server is closing.
std::string LineTooLong();
std::string Unavailable();
std::string ShuttingDown();

// The databases `info` offers.
const std::vector<DictDatabase>& DatabasesOf(const DictServerInfo& info);
// The lookup DEFINE makes of `word` in `dictionary` of the stack.
Lookup DefineLookup(const std::string& word, size_t dictionary);
// One definition found in `database`: its 151 line and its text block.
std::string DefinitionBlock(const text::Reply& reply, bool mime, const DictDatabase& database);
// A text block after its status line, with the MIME header when asked.
void AppendText(bool mime, std::string_view text, std::string* out);
std::string Text(bool mime, std::string_view text);
std::string Ok();
std::string IllegalParameters();
std::string InvalidDatabase();

// Appends `text` to `out` as a DICT text block: CRLF lines, a "." doubled
// at the start of a line, ended by ".\r\n".
void AppendTextBlock(std::string_view text, std::string* out);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DICT_PROTOCOL_H_
