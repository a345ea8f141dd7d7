#include "windows/console_arguments.h"

#include <cstdlib>

namespace vokadic::windows {
namespace {

// The page half-widths the Linux host accepts.
constexpr long kMinHalf = 2;
constexpr long kMaxHalf = 1000;

struct Given {
  bool whole = false, related = false, phrases = false, translate = false, half = false;
};

bool ParseHalf(const std::string& value, int32_t* half) {
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || n < kMinHalf || n > kMaxHalf) return false;
  *half = static_cast<int32_t>(n);
  return true;
}

bool CommandMode(const std::string& word, Mode* mode) {
  struct Name {
    const char* name;
    Mode mode;
  };
  static const Name kNames[] = {{"lookup", Mode::kLookup},
                                {"next", Mode::kNext},
                                {"prev", Mode::kPrevious},
                                {"page", Mode::kPage}};
  for (const Name& n : kNames) {
    if (word == n.name) {
      *mode = n.mode;
      return true;
    }
  }
  return false;
}

// An option that has no effect on the request made is refused, so that a
// mistyped command line does not silently answer something else.
bool CheckEffects(const Given& given, const ConsoleArguments& a, std::string* error) {
  const bool lookup = a.mode == Mode::kLookup;
  const bool neighbour = a.mode == Mode::kNext || a.mode == Mode::kPrevious;
  struct Rule {
    const char* option;
    bool given;
    bool allowed;
  };
  const Rule rules[] = {{"--whole", given.whole, lookup},
                        {"--related", given.related, lookup || (neighbour && a.options.translate)},
                        {"--phrases", given.phrases, !lookup},
                        {"--translate", given.translate, neighbour},
                        {"--half", given.half, a.mode == Mode::kPage}};
  for (const Rule& rule : rules) {
    if (rule.given && !rule.allowed) {
      *error = std::string(rule.option) + " has no effect on " + text::ModeName(a.mode) + " requests";
      return false;
    }
  }
  return true;
}

}  // namespace

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char kConsoleUsage[] =
    "Usage: vokadic [OPTIONS] [lookup|next|prev|page] TEXT...\n"
    "       vokadic [OPTIONS] [COMMAND] -     one request per line of standard input\n"
    "\n"
    "  --whole        translate the whole text as a phrase (or one Chinese word)\n"
    "  --related      append the phrases that begin with the word\n"
    "  --phrases      next, prev, page: browse the phrases of the word\n"
    "  --translate    next, prev: the neighbour's entry instead of its headword\n"
    "  --half N       page: N headwords on either side, 2 to 1000 (default 5)\n"
    "  --help, --version\n"
    "\n"
    "The dictionary is the VOKADIC?.DAT files beside vokadic.dll, which is\n"
    "loaded from this program's folder. Exit status: 0 found, 1 not found,\n"
    "2 bad usage or no dictionary.\n";

bool ParseConsoleArguments(const std::vector<std::string>& args, ConsoleArguments* out,
                           std::string* error) {
  Given given;
  std::vector<std::string> words;
  bool commandSeen = false, onlyWords = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!onlyWords && arg == "--") {
      onlyWords = true;
    } else if (!onlyWords && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--whole") {
        given.whole = out->options.whole = true;
      } else if (arg == "--related") {
        given.related = out->options.related = true;
      } else if (arg == "--phrases") {
        given.phrases = out->options.phrases = true;
      } else if (arg == "--translate") {
        given.translate = out->options.translate = true;
      } else if (arg == "--half") {
        if (i + 1 == args.size() || !ParseHalf(args[i + 1], &out->options.half)) {
          *error = "--half takes a number from 2 to 1000";
          return false;
        }
        given.half = true;
        ++i;
      } else if (arg == "--help" || arg == "-h") {
        out->help = true;
        return true;
      } else if (arg == "--version") {
        out->version = true;
        return true;
      } else {
        *error = "unknown option " + arg;
        return false;
      }
    } else if (!onlyWords && !commandSeen && words.empty() && CommandMode(arg, &out->mode)) {
      // A command name counts only as the first word.
      commandSeen = true;
    } else {
      words.push_back(arg);
    }
  }
  if (words.size() == 1 && words.front() == "-") {
    out->batch = true;
  } else {
    for (const std::string& word : words) out->text += (out->text.empty() ? "" : " ") + word;
    out->text = Trimmed(out->text);
    if (out->text.empty()) {
      *error = "nothing to look up (give a word, or - to read standard input)";
      return false;
    }
  }
  return CheckEffects(given, *out, error);
}

}  // namespace vokadic::windows
