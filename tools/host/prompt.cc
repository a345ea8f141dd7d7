#include "host/prompt.h"

#include <editline/readline.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/answer.h"
#include "frontend/report.h"

namespace vokadic::host {
namespace {

constexpr char kPrompt[] = "vokadic> ";
constexpr char kHelp[] =
    "Type a word, a phrase or a sentence (its first word is looked up in it),\n"
    "or Chinese text. Commands:\n"
    "  :next [WORD]   the headword after the last one shown (or after WORD)\n"
    "  :prev [WORD]   the headword before it\n"
    "  :page [N]      the headwords around it, N on either side\n"
    "  :help          this text\n"
    "  :quit          leave (so does Ctrl-D)\n";

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

class Prompt {
 public:
  Prompt(Session* session, const Options& options, bool json)
      : session_(session), options_(options), json_(json) {}
  // False when the line asks to leave.
  bool Handle(const std::string& line);

 private:
  void Show(const Reply& reply);
  void Browse(Mode mode, const std::string& argument);
  // The word a reply leaves in view, for the next browse.
  void Follow(const Reply& reply);

  Session* session_;
  Options options_;
  bool json_;
  std::string focus_;
};

bool Prompt::Handle(const std::string& line) {
  if (line.empty()) return true;
  if (line[0] != ':') {
    const Reply reply = session_->Run(Mode::kLookup, options_, line);
    Show(reply);
    Follow(reply);
    return true;
  }
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : Trim(line.substr(space));
  if (command == ":quit" || command == ":q") return false;
  if (command == ":help" || command == ":h") {
    std::fputs(kHelp, stdout);
  } else if (command == ":next" || command == ":n") {
    Browse(Mode::kNext, argument);
  } else if (command == ":prev" || command == ":p") {
    Browse(Mode::kPrevious, argument);
  } else if (command == ":page") {
    Browse(Mode::kPage, argument);
  } else {
    std::printf("Unknown command %s; :help lists them.\n", command.c_str());
  }
  return true;
}

void Prompt::Browse(Mode mode, const std::string& argument) {
  Options options = options_;
  std::string around = focus_;
  if (mode == Mode::kPage && !argument.empty()) {
    char* end = nullptr;
    const long half = std::strtol(argument.c_str(), &end, 10);
    if (*end != '\0' || half < kMinHalf || half > kMaxHalf) {
      std::printf(":page takes a number from %d to %d\n", kMinHalf, kMaxHalf);
      return;
    }
    options.half = static_cast<int32_t>(half);
  } else if (!argument.empty()) {
    around = argument;
  }
  if (around.empty()) {
    std::puts("Look a word up first, or name one: :next WORD");
    return;
  }
  const Reply reply = session_->Run(mode, options, around);
  Show(reply);
  if (mode != Mode::kPage) Follow(reply);
}

void Prompt::Follow(const Reply& reply) {
  if (!reply.error.empty()) return;
  focus_ = reply.request;
  if (!reply.found) return;
  const bool neighbourText =
      (reply.mode == Mode::kNext || reply.mode == Mode::kPrevious) && !reply.options.translate;
  if (neighbourText) {
    focus_ = reply.answer;
    if (!focus_.empty() && focus_.back() == '\n') focus_.pop_back();
    return;
  }
  const Translation parsed = ParseTranslation(reply.answer, reply.options.related);
  if (!parsed.headword.empty()) focus_ = parsed.headword;
}

void Prompt::Show(const Reply& reply) {
  if (json_) {
    std::printf("%s\n", JsonReport(reply).c_str());
  } else if (!reply.error.empty()) {
    std::printf("%s\n", reply.error.c_str());
  } else {
    std::fputs(TextReport(reply).c_str(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace

int RunPrompt(Session* session, const Options& options, bool json) {
  // Line editing counts characters by the locale's encoding; the host
  // reads and writes UTF-8 whatever the locale says.
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  using_history();
  Prompt prompt(session, options, json);
  std::puts("vokadic: type a word to look it up; :help for commands, Ctrl-D to leave.");
  for (;;) {
    const std::unique_ptr<char, decltype(&std::free)> line(readline(kPrompt), &std::free);
    if (line == nullptr) {
      std::putchar('\n');
      return 0;
    }
    const std::string text = Trim(line.get());
    if (!text.empty()) add_history(text.c_str());
    if (!prompt.Handle(text)) return 0;
  }
}

}  // namespace vokadic::host
