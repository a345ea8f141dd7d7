#include "host/prompt.h"
#include "host/word_list_run.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/engine/across_character.h"
#include "text/output/answer.h"
#include "text/engine/host_config.h"
#include "text/output/report.h"
#include "text/suggest/suggestions.h"
#include "host/line_editor.h"
#include "host/line_reader.h"
#include "host/terminal_keys.h"

namespace vokadic::host {
namespace {

constexpr char kPrompt[] = "vokadic> ";
// The exit status when the line editor cannot be loaded, as for any
// other missing part the host needs.
constexpr int kNoEditor = 2;
// The history keeps its last kHistoryLines entries; a line longer than
// kMaxHistoryLine is not kept; a history file larger than
// kMaxHistoryBytes (or not a regular file) is not read.
constexpr int kHistoryLines = 1000;
constexpr size_t kMaxHistoryLine = 4096;
constexpr uintmax_t kMaxHistoryBytes = uintmax_t{10} << 20;
// Headwords offered for one Tab.
constexpr size_t kMostCompletions = 200;
// UTF-8 lead bytes and the bits they and continuation bytes carry.
constexpr int kFirstMultiByte = 0x80;
constexpr int kTwoByteLead = 0xC0;
constexpr int kThreeByteLead = 0xE0;
constexpr int kFourByteLead = 0xF0;
constexpr int kLeadBits = 0x3F;
constexpr int kContinuationBits = 0x3F;
constexpr int kContinuationShift = 6;
constexpr char kHelp[] =
    "Type a word, a phrase or a sentence (its first word is looked up in it),\n"
    "or Chinese text. Commands:\n"
    "  :next [WORD]   the entry of the headword after the last one shown (or after\n"
    "                 WORD), on into the next first letter or character\n"
    "  :prev [WORD]   the entry of the headword before it\n"
    "  :page [N]      the headwords around it, N on either side\n"
    "  :help          this text\n"
    "  :quit          leave (so does Ctrl-D)\n"
    "Tab completes a headword; Ctrl-C clears the line.\n";

class Prompt {
 public:
  Prompt(Session* session, const PromptSetup& setup)
      : session_(session), options_(setup.options), json_(setup.json),
        headwords_(setup.headwords), wordList_(setup.wordListFile) {}
  // False when the line asks to leave.
  bool Handle(const std::string& line);

 private:
  void Show(const Reply& reply);
  void Browse(Mode mode, const std::string& argument);
  // The word a reply leaves in view, for the next browse.
  void Follow(const Reply& reply);

  // After "Nothing after WORD": the entry of the first headword of the
  // next first letter or Chinese character (or the last of the one
  // before), if any.
  bool Across(Mode mode, const std::string& word, const Options& options);

  Session* session_;
  Options options_;
  bool json_;
  LazyHeadwordIndex* headwords_;
  std::string wordList_;
  std::string focus_;
};

bool Prompt::Handle(const std::string& line) {
  if (line.empty()) return true;
  if (line[0] != ':') {
    const Reply reply = session_->Run(Mode::kLookup, options_, line);
    KeepWordUse(wordList_, reply, line);
    Show(reply);
    Follow(reply);
    return true;
  }
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : TrimSpaces(line.substr(space));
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
  // Stepping shows the neighbour's entry, not only its headword.
  if (mode != Mode::kPage) options.translate = true;
  const Reply reply = session_->Run(mode, options, around);
  if (mode != Mode::kPage && reply.error.empty() && !reply.found && Across(mode, around, options)) {
    return;
  }
  Show(reply);
  if (mode != Mode::kPage) Follow(reply);
}

bool Prompt::Across(Mode mode, const std::string& word, const Options& options) {
  std::string ignored;
  const HeadwordIndex* index = headwords_ == nullptr ? nullptr : headwords_->Get(&ignored);
  if (index == nullptr) return false;
  std::string beyond = index->AcrossInitial(word, mode == Mode::kNext);
  if (beyond.empty()) beyond = AcrossFirstCharacter(*index, word, mode == Mode::kNext);
  if (beyond.empty()) return false;
  Options lookup = options;
  lookup.whole = true;
  const Reply reply = session_->Run(Mode::kLookup, lookup, beyond);
  if (!reply.found) return false;
  Show(reply);
  Follow(reply);
  return true;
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

LazyHeadwordIndex* gCompletionWords = nullptr;
// The loaded line editor, while the prompt runs.
const LineEditor* gEditor = nullptr;

// The line editor's key reader, so that a Ctrl-C empties the line instead
// of ending the program. The editor takes what it returns as one wide
// character, so a UTF-8 sequence is read whole and returned decoded.
int ReadKey(FILE*) {
  const int lead = ReadTerminalByte(STDIN_FILENO);
  if (lead == EOF || lead < kFirstMultiByte) return lead;
  const int more = lead >= kFourByteLead ? 3 : lead >= kThreeByteLead ? 2 : lead >= kTwoByteLead ? 1 : 0;
  if (more == 0) return lead;
  int c = lead & (kLeadBits >> more);
  for (int i = 0; i < more; ++i) {
    const int next = ReadTerminalByte(STDIN_FILENO);
    if (next == EOF || next == kKillLine) return next;
    c = (c << kContinuationShift) | (next & kContinuationBits);
  }
  return c;
}

// Tab: the headwords that begin with the word being typed.
char* NextCompletion(const char* text, int state) {
  static std::vector<std::string> matches;
  static size_t next = 0;
  if (state == 0) {
    matches.clear();
    next = 0;
    std::string ignored;
    const HeadwordIndex* index = gCompletionWords == nullptr ? nullptr : gCompletionWords->Get(&ignored);
    if (index != nullptr && text[0] != '\0' && text[0] != ':') {
      // Only what a lookup finds: Enter on a completed Chinese word of
      // more than five characters would answer that there is no entry.
      matches = index->WithPrefix(text, kMostCompletions, text::FoundByLookup);
    }
  }
  if (next >= matches.size()) return nullptr;
  return strdup(matches[next++].c_str());
}

char** Complete(const char* text, int, int) {
  // No file names when no headword fits.
  *gEditor->attemptedCompletionOver = 1;
  return gEditor->completionMatches(text, NextCompletion);
}

// Reads the history file into the editor's history (in place of what it
// holds, when `replace`), if it is one to read; false, having said why,
// for one that must be neither read nor replaced.
bool ReadHistoryFile(const std::string& file, bool replace) {
  int descriptor = -1;
  std::string why;
  const text::SmallFile opened =
      text::OpenSmallFile(file, kMaxHistoryBytes, "the history file", &descriptor, &why);
  if (opened == text::SmallFile::kRefused) {
    std::fprintf(stderr, "vokadic: %s; this session's lines are not kept\n", why.c_str());
    return false;
  }
  if (opened == text::SmallFile::kFits) {
    if (replace) gEditor->clearHistory();
    // The file checked, not whatever the name may lead to by now.
    gEditor->readHistory(("/proc/self/fd/" + std::to_string(descriptor)).c_str());
    close(descriptor);
  }
  return true;
}

// False when the history file is not to be used.
bool PrepareHistory(const std::string& file) {
  gEditor->usingHistory();
  gEditor->stifleHistory(kHistoryLines);
  if (file.empty()) return true;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
  return ReadHistoryFile(file, false);
}

// The history, kept in a file that prompts open at the same time share.
class History {
 public:
  History(std::string file, bool kept) : file_(std::move(file)), kept_(kept) {}

  // Adds `line`, and the file's lines first, so that each prompt keeps
  // the others' lines rather than the last one to write keeping only its
  // own. The file is replaced whole, so that a prompt reading it never
  // sees it half written. Once it cannot be written, the history is this
  // session's alone.
  void Add(const std::string& line) {
    if (line.size() > kMaxHistoryLine) return;
    std::error_code ignored;
    bool shared = kept_ && !file_.empty();
    if (shared) shared = kept_ = ReadHistoryFile(file_, true);
    gEditor->addHistory(line.c_str());
    if (!shared) return;
    const std::string written = file_ + "." + std::to_string(getpid());
    // write_history answers with an errno value; rename sets errno.
    int failure = gEditor->writeHistory(written.c_str());
    if (failure == 0 && std::rename(written.c_str(), file_.c_str()) != 0) failure = errno;
    kept_ = failure == 0;
    if (kept_) return;
    std::filesystem::remove(written, ignored);
    // Said once: from now on the history is this session's alone.
    std::fprintf(stderr, "\nvokadic: cannot write the history file %s: %s; this session's lines are not kept\n",
                 file_.c_str(), std::strerror(failure));
  }

 private:
  std::string file_;
  bool kept_ = true;
};

}  // namespace

int RunPrompt(Session* session, const PromptSetup& setup) {
  text::SharedLibrary library;
  LineEditor editor;
  std::string why;
  if (!editor.Load(&library, &why)) {
    std::fprintf(stderr, "vokadic: cannot load the line editor: %s\n", why.c_str());
    return kNoEditor;
  }
  gEditor = &editor;
  // Line editing counts characters by the locale's encoding; the host
  // reads and writes UTF-8 whatever the locale says.
  std::setlocale(LC_CTYPE, "");
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  // Set before the editor starts, which using_history does.
  gCompletionWords = setup.headwords;
  *editor.attemptedCompletionFunction = Complete;
  // The editor's own signal handling would end the program on Ctrl-C.
  *editor.catchSignals = 0;
  *editor.getcFunction = ReadKey;
  const bool historyKept = PrepareHistory(setup.historyFile);
  const InterruptsAsKeys interrupts;

  Prompt prompt(session, setup);
  History history(setup.historyFile, historyKept);
  std::puts("vokadic: type a word to look it up; :help for commands, Ctrl-D to leave.");
  for (;;) {
    const std::unique_ptr<char, decltype(&std::free)> line(editor.readLine(kPrompt), &std::free);
    if (line == nullptr) {
      std::putchar('\n');
      break;
    }
    const std::string text = TrimSpaces(line.get());
    if (!text.empty()) history.Add(text);
    if (!prompt.Handle(text)) break;
  }
  gEditor = nullptr;
  return 0;
}

}  // namespace vokadic::host
