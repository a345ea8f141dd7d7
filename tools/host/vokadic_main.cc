// vokadic: looks words up in a vokadic dictionary from the shell, in UTF-8.
// It loads libvokadic.so at run time, as any host does, and calls
// SearchWords: one request from the command line, one per line of
// standard input (batch mode), or an interactive prompt on a terminal.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "data_files/folder_probe.h"
#include "platform/platform.h"
#include "text/engine/engine_library.h"
#include "text/headwords/headword_index.h"
#include "text/engine/host_config.h"
#include "text/engine/host_system.h"
#include "text/engine/open_dictionaries.h"
#include "text/output/report.h"
#include "text/engine/request.h"
#include "text/suggest/suggestions.h"
#include "host/batch_run.h"
#include "host/extra_requests.h"
#include "host/headword_requests.h"
#include "host/line_reader.h"
#include "host/prompt.h"
#include "host/ranking_pool.h"
#include "output/tool_output.h"

namespace {

using namespace vokadic::host;
using namespace vokadic::text;

// Exit statuses, as grep has them.
constexpr int kFound = 0;
constexpr int kNotFound = 1;
constexpr int kTrouble = 2;  // bad usage, no dictionary, text the engine cannot take

constexpr char kReadStandardInput[] = "-";

constexpr char kExamples[] = R"(Examples:
  vokadic "Take off your coat"      the first word, in its sentence: the phrase it begins
  vokadic apple                     a headword's entry
  vokadic 朋友                      Chinese to English
  vokadic --whole "look after"      the whole text as one phrase (or one Chinese word)
  vokadic --related take            the entry, then the phrases that begin with the word
  vokadic next apple                the headword after apple (prev: before it)
  vokadic page --half 3 apple       three headwords on either side of apple
  vokadic next --translate apple    the next headword's entry
  vokadic --json apple              the answer as a JSON object
  vokadic --prefix tak              the headwords that begin with "tak"
  vokadic --glob 'app?e'            the headwords that match a wildcard pattern
  vokadic --match suffix ness       the headwords that a matching strategy finds
  vokadic --all apple               every dictionary's answer, each under its name
  vokadic --dict ~/dict apple       the dictionary in ~/dict instead of the default one
  vokadic --dict ~/mine --dict ~/dict apple
                                    a stack: ~/mine first, then ~/dict
  vokadic --info                    which dictionary is used, why, and its counts
  vokadic --search 放弃             the entries whose senses hold the text
  vokadic --say apple               the word spoken (espeak-ng)
  printf 'apple\npear\n' | vokadic  batch mode: one request per line; each answer ends
                                    with a line holding a form feed (--json: one object
                                    per line)
  vokadic                           on a terminal: a prompt with line editing and history

Without --dict the dictionaries are those of $VOKADIC_DICT (folders separated
by ':'), else of the config file ($XDG_CONFIG_HOME/vokadic/config), else the
one in $XDG_DATA_HOME/vokadic, else the one beside the library. The config
file holds NAME = VALUE lines: dictionary = DIR (again for a stack below it),
json = yes|no, related = yes|no, suggestions = N (at most N for a miss).
The prompt keeps its history in $XDG_STATE_HOME/vokadic/history, and the
headwords it answers in $XDG_STATE_HOME/vokadic/words (--history, --export-anki).
Use "vokadic lookup next" to look up a word that is also a command.
Exit status: 0 when something was found (in batch mode: for some line), 1 when
nothing was, 2 for bad usage, a missing or broken dictionary, or text the
engine cannot take (such as a character with no GB2312 form), 3 when the
answers cannot be written (a full disk, a closed output).)";

struct Command {
  Mode mode = Mode::kLookup;
  std::vector<std::string> words;
  bool explicitMode = false;
};

// Names subcommands only where the first word stands, so that
// "vokadic take next" looks up "take next": a first word that names no
// subcommand gets "lookup" put before it.
std::vector<std::string> WithImplicitLookup(const CLI::App& app, int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::set<std::string> takesValue;
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_positional() || option->get_expected_min() == 0) continue;
    for (const std::string& name : option->get_lnames()) takesValue.insert("--" + name);
    for (const std::string& name : option->get_snames()) takesValue.insert("-" + name);
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg != "--" && arg.size() > 1 && arg[0] == '-') {
      if (takesValue.count(arg) != 0) ++i;
      continue;
    }
    if (arg == "--" || app.get_subcommands([&arg](const CLI::App* sub) {
                         return sub->check_name(arg);
                       }).empty()) {
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(i), "lookup");
    }
    break;
  }
  return args;
}

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The related phrases come with a lookup's answer and a neighbour's entry.
bool RelatedHasEffect(Mode mode, const Options& options) {
  const bool neighbour = mode == Mode::kNext || mode == Mode::kPrevious;
  return mode == Mode::kLookup || (neighbour && options.translate);
}

// Options that have no effect in a mode are refused rather than ignored.
bool CheckOptions(const CLI::App& app, Mode mode, const Options& options, bool prompt,
                  std::string* error) {
  if (prompt) return true;
  struct Rule {
    const char* option;
    bool allowed;
  };
  const bool lookup = mode == Mode::kLookup;
  const bool neighbour = mode == Mode::kNext || mode == Mode::kPrevious;
  const Rule rules[] = {{"--whole", lookup},
                        {"--before", lookup && !options.whole},
                        {"--related", RelatedHasEffect(mode, options)},
                        {"--phrases", !lookup},
                        {"--translate", neighbour},
                        {"--half", mode == Mode::kPage}};
  for (const Rule& rule : rules) {
    if (app.count(rule.option) != 0 && !rule.allowed) {
      *error = std::string(rule.option) + " has no effect on " + ModeName(mode) + " requests";
      return false;
    }
  }
  return true;
}

// --prefix, --glob and --info are requests of their own: given with each
// other, with a command or text, or with an option that shapes another
// kind of request, they are refused too.
bool CheckOwnRequest(const CLI::App& app, const Command& command, std::string* error) {
  const char* const requests[] = {"--prefix", "--glob", "--info", "--search", "--say",
                                  "--history", "--export-anki"};
  const char* own = nullptr;
  for (const char* request : requests) {
    if (app.count(request) == 0) continue;
    if (own != nullptr) {
      *error = std::string(own) + " and " + request + " cannot be asked at once";
      return false;
    }
    own = request;
  }
  if (own == nullptr) return true;
  if (command.explicitMode || !command.words.empty()) {
    *error = std::string(own) + " takes no other request";
    return false;
  }
  // --info has no JSON form; the lists do.
  const bool info = std::string_view(own) == "--info" || std::string_view(own) == "--history" ||
                    std::string_view(own) == "--export-anki";
  const char* const shaping[] = {"--whole", "--related", "--phrases", "--translate", "--half",
                                 info ? "--json" : nullptr};
  for (const char* option : shaping) {
    if (option != nullptr && app.count(option) != 0) {
      *error = std::string(option) + " has no effect on " + own + " requests";
      return false;
    }
  }
  return true;
}

int RunOne(Session* session, Mode mode, const Options& options, bool json,
           const std::string& text, const Presentation& presentation) {
  const Reply reply = session->Run(mode, options, text);
  if (json) {
    std::printf("%s\n", JsonReport(reply).c_str());
  } else if (reply.error.empty()) {
    Present(presentation, TextReport(reply));
  }
  if (!reply.error.empty()) {
    std::fprintf(stderr, "vokadic: %s\n", reply.error.c_str());
    return kTrouble;
  }
  return reply.found ? kFound : kNotFound;
}

// --prefix and --glob: headwords from the index, one a line.
int RunList(LazyHeadwordIndex* headwords, bool glob, const std::string& pattern, bool json) {
  std::string error;
  const HeadwordIndex* index = headwords->Get(&error);
  if (index == nullptr) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  constexpr size_t kAll = std::numeric_limits<size_t>::max();
  const std::vector<std::string> entries =
      glob ? index->Matching(pattern, kAll) : index->WithPrefix(pattern, kAll);
  if (json) {
    std::printf("%s\n", JsonList(glob ? "glob" : "prefix", pattern, entries).c_str());
  } else {
    for (const std::string& entry : entries) std::printf("%s\n", entry.c_str());
  }
  return entries.empty() ? kNotFound : kFound;
}

// --info: the dictionaries in use, why, and what they hold.
int RunInfo(const EngineStack& engines, const DictionaryChoice& choice, const HostConfig& config) {
  const std::vector<std::string> folders = engines.folders();
  for (size_t i = 0; i < folders.size(); ++i) {
    vokadic::data_files::EntryCounts counts;
    std::string why;
    vokadic::data_files::ProbeDictionaryFolder(folders[i], &why, &counts);
    std::printf("dictionary%s: %s\n", folders.size() > 1 ? (" " + std::to_string(i + 1)).c_str() : "",
                folders[i].c_str());
    std::printf("  headwords %lld, phrases %lld, Chinese words %lld\n",
                static_cast<long long>(counts.words), static_cast<long long>(counts.phrases),
                static_cast<long long>(counts.chinese));
  }
  std::printf("chosen by: %s\n", choice.reason.c_str());
  std::printf("library: %s\n", engines.front().libraryPath().c_str());
  std::printf("config: %s%s\n", config.path.c_str(), config.present ? "" : " (none)");
  return kFound;
}

// What the command line asks for.
struct Arguments {
  std::vector<std::string> dictionaries;
  bool json = false, info = false, all = false;
  std::string prefix, glob, strategy;
  ExtraRequests extra;
  Options options;
  Command command;
};

void AddOptions(CLI::App* app, Arguments* args) {
  app->add_option("--dict", args->dictionaries,
                  "Use the dictionary in DIR (its twelve VOKADIC?.DAT files); given again, "
                  "a stack looked up in order, the first that finds answering")
      ->type_name("DIR")
      ->allow_extra_args(false);
  app->add_flag("--info", args->info, "Say which dictionaries are used, why, and what they hold");
  app->add_option("--prefix", args->prefix, "List the headwords that begin with TEXT (case folded)")
      ->type_name("TEXT");
  app->add_option("--glob", args->glob,
                  "List the headwords that match PATTERN: * any run, ? one character, [a-z]")
      ->type_name("PATTERN");
  app->add_option("--match", args->strategy, "List the headwords that STRATEGY matches with TEXT: exact, "
                  "prefix, substring, suffix, re, regexp, soundex, lev, word, first, last, nearest, or . "
                  "(suggestions)")
      ->type_name("STRATEGY");
  app->add_flag("--all", args->all, "lookup: show every dictionary's answer, each under its name");
  AddExtraOptions(app, &args->extra);
  app->add_flag("--json", args->json, "Print each answer as one line of JSON");
  Options& options = args->options;
  app->add_flag("--whole", options.whole,
                "lookup: translate the whole text, not its first word; Chinese text as one word");
  app->add_flag("--related", options.related,
                "lookup, next, prev: append the phrases that begin with the word");
  app->add_flag("--phrases", options.phrases,
                "next, prev, page: browse the phrases of the word instead of the headwords");
  app->add_flag("--translate", options.translate,
                "next, prev: show the neighbour's entry instead of the headword alone");
  app->add_option("--before", options.before,
                  "lookup: the text before the word in its sentence (a phrase may begin there, and it "
                  "tells a verb from a noun)")
      ->type_name("TEXT");
  app->add_option("--half", options.half, "page: headwords on either side (default 5)")
      ->check(CLI::Range(kMinHalf, kMaxHalf));
}

// Parses the command line into `args`, its subcommands included: -1 to go
// on, else the status to exit with (help, --version, a usage error).
int Parse(int argc, char** argv, CLI::App* app, Arguments* args) {
  struct Sub {
    const char* name;
    Mode mode;
    const char* help;
  };
  const Sub subs[] = {{"lookup", Mode::kLookup, "Translate TEXT (what happens without a command)"},
                      {"next", Mode::kNext, "The headword after WORD"},
                      {"prev", Mode::kPrevious, "The headword before WORD"},
                      {"page", Mode::kPage, "The headwords around WORD"}};
  std::vector<std::vector<std::string>> words(std::size(subs));
  std::vector<CLI::App*> parsers;
  for (size_t i = 0; i < std::size(subs); ++i) {
    CLI::App* sub = app->add_subcommand(subs[i].name, subs[i].help);
    sub->fallthrough();
    sub->add_option("TEXT", words[i], "The text; - (or none, with input from a pipe) reads one "
                                      "request per line of standard input");
    parsers.push_back(sub);
  }

  std::vector<std::string> given = WithImplicitLookup(*app, argc, argv);
  std::vector<const char*> argvWithLookup{argv[0]};
  for (const std::string& arg : given) argvWithLookup.push_back(arg.c_str());
  try {
    app->parse(static_cast<int>(argvWithLookup.size()), argvWithLookup.data());
  } catch (const CLI::ParseError& e) {
    const int status = app->exit(e);
    return status == 0 ? 0 : kTrouble;
  }
  for (size_t i = 0; i < parsers.size(); ++i) {
    if (!parsers[i]->parsed()) continue;
    args->command.mode = subs[i].mode;
    args->command.words = words[i];
    args->command.explicitMode = true;
  }
  return -1;
}

// What the host does once its dictionaries are open.
struct Plan {
  bool listing = false;
  bool matching = false;
  bool readInput = false;
  bool prompt = false;
};

int Run(const CLI::App& app, const Arguments& args, const Plan& plan, const HostConfig& config,
        const Environment& environment, const OpenedDictionaries& opened) {
  const EngineStack& engines = *opened.stacks.front();
  LazyHeadwordIndex headwords(engines.indexedFolders());
  engines.CheckAgainstEngines(&headwords);
  const std::string cacheFolder = CacheFolder(environment);
  if (!cacheFolder.empty()) headwords.set_cache(HeadwordCache(cacheFolder));
  if (args.info) return RunInfo(engines, opened.choice, config);
  if (app.count("--prefix") + app.count("--glob") != 0) {
    const bool byPattern = app.count("--glob") != 0;
    return RunList(&headwords, byPattern, byPattern ? args.glob : args.prefix, args.json);
  }
  const Command& command = args.command;
  const size_t suggestions = static_cast<size_t>(config.suggestions.value_or(kDefaultSuggestions));
  if (plan.matching) {
    return RunMatch(&headwords, args.strategy, TrimSpaces(Join(command.words)), args.json, suggestions);
  }
  Session session(engines.searches(), &headwords);
  session.set_phrase_orders(engines.phraseOrders());
  session.set_supplements(engines.supplements());
  session.set_suggestion_limit(suggestions);
  if (const std::optional<int> status =
          RunWithDictionary(app, args.extra, engines.folders(), args.json, &session, environment)) {
    return *status;
  }
  if (args.all) return RunAll(engines, &session, args.options, TrimSpaces(Join(command.words)), args.json);
  if (plan.prompt) {
    PromptSetup setup{args.options, args.json, StateFolder(environment) + "/history",
                      WordListFile(environment), &headwords};
    return RunPrompt(&session, setup);
  }
  if (plan.readInput) {
    const BatchOutcome outcome =
        RunBatch(&session, BatchSetup{command.mode, args.options, args.json, RankingWorkers(),
                                      [&engines] { engines.ReleaseReadPages(); }});
    if (outcome.anyTrouble) return kTrouble;
    return outcome.anyFound ? kFound : kNotFound;
  }
  return RunOne(&session, command.mode, args.options, args.json, TrimSpaces(Join(command.words)),
                ChooseExtraPresentation(args.extra, environment));
}

}  // namespace

int main(int argc, char** argv) {
  vokadic::output::GuardStandardStreams();
  CLI::App app{"Looks English and Chinese words up in a vokadic dictionary. Text is\n"
               "read and written in UTF-8.",
               "vokadic"};
  app.set_version_flag("--version", "vokadic " VOKADIC_VERSION);
  app.footer(kExamples);
  app.require_subcommand(0, 1);
  Arguments args;
  AddOptions(&app, &args);
  if (const int status = Parse(argc, argv, &app, &args); status >= 0) return status;

  // Read after the command line, so that --help and --version work with
  // any config file; its output defaults apply where the command line
  // says nothing (--json=false sets one back).
  const Environment environment = [](const char* name) -> const char* { return std::getenv(name); };
  HostConfig config;
  std::string error;
  if (!ReadHostConfig(ConfigPath(environment), environment, &config, &error)) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  const Command& command = args.command;
  if (app.count("--json") == 0) args.json = config.json.value_or(false);
  // A default, unlike the option, is not refused where it has no effect.
  if (app.count("--related") == 0) {
    args.options.related = config.related.value_or(false) && RelatedHasEffect(command.mode, args.options);
  }

  if (!CheckOwnRequest(app, command, &error)) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  Plan plan;
  plan.listing = app.count("--prefix") + app.count("--glob") != 0 || AsksExtra(app);
  plan.readInput =
      command.words.empty() || (command.words.size() == 1 && command.words[0] == kReadStandardInput);
  plan.prompt = plan.readInput && !plan.listing && !args.info && command.words.empty() && StdinIsTerminal();
  if (plan.prompt && command.explicitMode) {
    std::fprintf(stderr, "vokadic: %s needs a word (or - to read them from standard input)\n",
                 ModeName(command.mode));
    return kTrouble;
  }
  plan.matching = app.count("--match") != 0;
  args.all = app.count("--all") != 0 ? args.all
                                      : config.all.value_or(false) && !plan.readInput && !plan.matching;
  if (!CheckOptions(app, command.mode, args.options, plan.prompt, &error) ||
      !CheckMatchAndAll(plan.matching, args.all, command.explicitMode && command.mode != Mode::kLookup,
                        plan.readInput, plan.listing || args.info, &error)) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  // The word list and speech need no dictionary.
  if (const std::optional<int> status = RunWithoutDictionary(app, args.extra, environment)) {
    return vokadic::output::FinishStandardOutput("vokadic") ? *status
                                                             : vokadic::output::kWriteErrorStatus;
  }
  // A batch reads the two text files (8 and 6.5 MB in the open
  // dictionary) a record a lookup, all over: mapped, nearly all of them
  // ends up resident. Read by pread through a small cache of their
  // blocks, a batch of 100k tokens peaks at 17.9 rather than 25.6 MB,
  // for 7 % more time; the smaller files, read more often, stay mapped.
  if (plan.readInput && !plan.prompt) vokadic::platform::MapFilesUpTo(kBatchMappedFileBytes);
  OpenedDictionaries opened;
  if (!ChooseAndOpen(args.dictionaries, config, environment, 1, &opened, &error)) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return kTrouble;
  }
  // Whatever runs, its output is checked once it is done.
  const int status = Run(app, args, plan, config, environment, opened);
  const int exitStatus = vokadic::output::FinishStandardOutput("vokadic")
                             ? status
                             : vokadic::output::kWriteErrorStatus;
  // Nothing is left to write: letting the engines and the index go one
  // mapping at a time would only repeat what the exit does at once (a
  // fifth of a one-word process's time went on those munmaps).
  std::fflush(stderr);
  std::_Exit(exitStatus);
}
