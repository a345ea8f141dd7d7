#include "host/extra_requests.h"

#include "host/search_run.h"
#include "host/speech.h"
#include "host/word_list_run.h"
#include "text/history/word_list.h"

namespace vokadic::host {
namespace {

constexpr const char* kExtraRequestOptions[] = {"--search", "--say", "--history", "--export-anki"};

}  // namespace

void AddExtraOptions(CLI::App* app, ExtraRequests* extra) {
  app->add_option("--search", extra->search,
                  "List the entries whose senses hold TEXT: English in the English senses, "
                  "Chinese in the Chinese (needs the dictionary's search index)")
      ->type_name("TEXT");
  app->add_flag("--history", extra->history,
                "List the words looked up at the prompt, with their counts and dates");
  app->add_option("--export-anki", extra->ankiFile,
                  "Write the words looked up at the prompt to FILE, a CSV file Anki imports")
      ->type_name("FILE");
  app->add_option("--say", extra->say, "Say WORD aloud (espeak-ng)")->type_name("WORD");
  app->add_option("--say-to", extra->sayTo, "--say: write the speech to FILE.wav instead")
      ->type_name("FILE")
      ->needs("--say");
  app->add_option("--color", extra->colour,
                  "Colour the answers: auto (on a terminal, unless NO_COLOR), always or never")
      ->type_name("WHEN")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  app->add_flag("--no-pager", extra->noPager, "Never page an answer taller than the terminal");
}

bool AsksExtra(const CLI::App& app) {
  for (const char* option : kExtraRequestOptions) {
    if (app.count(option) != 0) return true;
  }
  return false;
}

std::string WordListFile(const text::Environment& environment) {
  return text::StateFolder(environment) + "/" + history::kWordListName;
}

Presentation ChooseExtraPresentation(const ExtraRequests& extra,
                                     const text::Environment& environment) {
  // The option's check admits only the three names.
  const text::ColourWhen when =
      text::ParseColourWhen(extra.colour).value_or(text::ColourWhen::kAuto);
  return ChoosePresentation(when, extra.noPager, environment);
}

std::optional<int> RunWithoutDictionary(const CLI::App& app, const ExtraRequests& extra,
                                        const text::Environment& environment) {
  if (app.count("--say") != 0) return RunSay(extra.say, extra.sayTo, environment("PATH"));
  if (extra.history) {
    return RunHistory(WordListFile(environment), ChooseExtraPresentation(extra, environment));
  }
  return std::nullopt;
}

std::optional<int> RunWithDictionary(const CLI::App& app, const ExtraRequests& extra,
                                     const std::vector<std::string>& folders, bool json,
                                     text::Session* session,
                                     const text::Environment& environment) {
  if (app.count("--search") != 0) {
    return RunSearch(folders, extra.search, json, ChooseExtraPresentation(extra, environment));
  }
  if (app.count("--export-anki") != 0) {
    return RunExportAnki(WordListFile(environment), extra.ankiFile, session);
  }
  return std::nullopt;
}

}  // namespace vokadic::host
