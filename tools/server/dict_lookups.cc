#include "server/dict_lookups.h"

#include <vector>

#include "server/dict_command.h"
#include "text/match/match_strategies.h"
#include "text/output/answer.h"

namespace vokadic::server {
namespace {

using text::Reply;

constexpr char kDatabaseInfo[] =
    "An English-Chinese dictionary of English headwords, phrases and\n"
    "Chinese words.\n"
    "\n"
    "DEFINE resolves the word as a whole, as the engine does: an inflected\n"
    "form reaches its headword (running -> run), a phrase its entry\n"
    "(\"take off\"), and Chinese text is looked up as one Chinese word. A\n"
    "definition is the headword line, the entry text, and then, when the\n"
    "word has any, the first phrases that begin with it (the most used first)\n"
    "and their glosses; MATCH with the phrases strategy lists all of them.\n";

std::string Failed() { return StatusLine(dict::kUnavailable, "Server temporarily unavailable"); }
std::string NoMatch() { return StatusLine(dict::kNoMatch, "No match"); }

// MATCH's phrases strategy: every related phrase of the word's entry, in
// the order of use the lookup puts them in, from each database asked (the
// stack's first that has the word, for "!" or a lone database's "*").
DictAction PhrasesCommand(const std::vector<DictDatabase>& databases, const std::string& database,
                          const std::string& word, bool mime) {
  std::vector<DictDatabase> asked;
  if (const DictDatabase* named = FindDatabase(databases, database)) {
    asked.push_back(*named);
  } else if (database == kAllDatabases && databases.size() > 1) {
    asked = databases;
  }
  DictAction action;
  if (asked.empty()) {
    action.each.push_back(DefineLookup(word, text::EngineCalls::kEveryDictionary));
  } else {
    for (const DictDatabase& d : asked) action.each.push_back(DefineLookup(word, d.dictionary));
  }
  // The phrases alone are listed: no gloss is read.
  for (Lookup& lookup : action.each) lookup.shown = RelatedPage{.offset = 0, .limit = 0};
  action.answerEach = [databases, asked, mime](std::vector<std::optional<Reply>> replies) {
    std::string lines;
    size_t count = 0;
    for (size_t i = 0; i < replies.size(); ++i) {
      if (!replies[i]) return Failed();
      if (IsDamaged(*replies[i])) return StatusLine(dict::kUnavailable, replies[i]->error);
      if (!replies[i]->error.empty()) return StatusLine(dict::kIllegalParameters, replies[i]->error);
      if (!replies[i]->found) continue;
      const std::string& name =
          asked.empty() ? AnsweredBy(databases, replies[i]->dictionary).name : asked[i].name;
      for (const text::RelatedPhraseView& p : text::ReadTranslation(replies[i]->answer, true).related) {
        lines += name + " " + QuoteWord(std::string(p.phrase)) + "\n";
        ++count;
      }
    }
    return count == 0 ? NoMatch()
                       : StatusLine(dict::kMatches, std::to_string(count) + " matches found") +
                             Text(mime, lines) + Ok();
  };
  return action;
}

}  // namespace

DictAction DefineCommand(const DictServerInfo& info, const std::string& database, const std::string& word,
                         bool mime) {
  const std::vector<DictDatabase>& databases = DatabasesOf(info);
  DictAction action;
  if (!IsDatabaseName(databases, database)) {
    action.reply = InvalidDatabase();
    return action;
  }
  // Copies: the answer is made after the lookups, on the connection's
  // thread, and must not lean on the protocol object.
  std::vector<DictDatabase> asked;
  if (database == kAllDatabases) {
    asked = databases;
  } else if (const DictDatabase* named = FindDatabase(databases, database)) {
    asked.push_back(*named);
  }
  if (asked.empty() || (asked.size() == 1 && database == kAllDatabases)) {
    // "!", or "*" of one database: the stack in its order, the first that
    // finds answering.
    action.each.push_back(DefineLookup(word, text::EngineCalls::kEveryDictionary));
    action.answerEach = [databases, mime](std::vector<std::optional<Reply>> replies) {
      const std::optional<Reply>& reply = replies.front();
      if (!reply) return Failed();
      if (IsDamaged(*reply)) return StatusLine(dict::kUnavailable, reply->error);
      if (!reply->error.empty()) return StatusLine(dict::kIllegalParameters, reply->error);
      if (!reply->found) return NoMatch();
      return StatusLine(dict::kDefinitions, "1 definitions retrieved") +
             DefinitionBlock(*reply, mime, AnsweredBy(databases, reply->dictionary)) + Ok();
    };
    return action;
  }
  for (const DictDatabase& d : asked) action.each.push_back(DefineLookup(word, d.dictionary));
  action.answerEach = [asked, mime](std::vector<std::optional<Reply>> replies) {
    std::string blocks;
    size_t found = 0;
    for (size_t i = 0; i < replies.size(); ++i) {
      if (!replies[i]) return Failed();
      if (IsDamaged(*replies[i])) return StatusLine(dict::kUnavailable, replies[i]->error);
      if (!replies[i]->error.empty()) return StatusLine(dict::kIllegalParameters, replies[i]->error);
      if (!replies[i]->found) continue;
      blocks += DefinitionBlock(*replies[i], mime, asked[i]);
      ++found;
    }
    if (found == 0) return NoMatch();
    return StatusLine(dict::kDefinitions, std::to_string(found) + " definitions retrieved") + blocks + Ok();
  };
  return action;
}

DictAction MatchCommand(const DictServerInfo& info, const std::string& database, const std::string& strategy,
                        const std::string& word, bool mime) {
  const std::vector<DictDatabase>& databases = DatabasesOf(info);
  DictAction action;
  if (!IsDatabaseName(databases, database)) {
    action.reply = InvalidDatabase();
    return action;
  }
  const match::MatchStrategy* found = match::FindStrategy(strategy);
  if (found == nullptr) {
    action.reply = StatusLine(dict::kInvalidStrategy,
                              "Invalid strategy, use \"SHOW STRAT\" for a list of strategies");
    return action;
  }
  if (found->fromEntry) return PhrasesCommand(databases, database, word, mime);
  std::vector<const DictDatabase*> asked;
  if (const DictDatabase* named = FindDatabase(databases, database)) {
    asked.push_back(named);
  } else {
    for (const DictDatabase& d : databases) asked.push_back(&d);
  }
  std::string lines;
  size_t count = 0;
  for (const DictDatabase* d : asked) {
    std::string error;
    const text::HeadwordIndex* index = d->headwords->Get(&error);
    if (index == nullptr) {
      action.reply = StatusLine(dict::kIllegalParameters, error);
      return action;
    }
    match::MatchSources sources{index, nullptr};
    if (d->phrases != nullptr) {
      sources.phrases = d->phrases->Get(&error);
      if (sources.phrases == nullptr) {
        action.reply = StatusLine(dict::kIllegalParameters, error);
        return action;
      }
    }
    const match::MatchOutcome outcome = match::Match(sources, strategy, word);
    if (!outcome.error.empty()) {
      action.reply = StatusLine(dict::kIllegalParameters, "cannot match \"" + word + "\": " + outcome.error);
      return action;
    }
    for (const std::string& m : outcome.words) lines += d->name + " " + QuoteWord(m) + "\n";
    count += outcome.words.size();
    if (database == kFirstMatch && count != 0) break;
  }
  action.reply = count == 0 ? NoMatch()
                            : StatusLine(dict::kMatches, std::to_string(count) + " matches found") +
                                  Text(mime, lines) + Ok();
  return action;
}

std::string ShowDatabases(const DictServerInfo& info, bool mime) {
  const std::vector<DictDatabase>& databases = DatabasesOf(info);
  std::string lines;
  for (const DictDatabase& d : databases) lines += d.name + " " + QuoteWord(d.description) + "\n";
  return StatusLine(dict::kDatabases, std::to_string(databases.size()) + " databases present") +
         Text(mime, lines) + Ok();
}

std::string ShowStrategies(bool mime) {
  const std::vector<const match::MatchStrategy*> strategies = match::OfferedStrategies();
  std::string lines;
  for (const match::MatchStrategy* s : strategies) {
    lines += std::string(s->name) + " " + QuoteWord(std::string(s->description)) + "\n";
  }
  return StatusLine(dict::kStrategies, std::to_string(strategies.size()) + " strategies available") +
         Text(mime, lines) + Ok();
}

std::string ShowDatabaseInfo(const DictServerInfo& info, const std::string& name, bool mime) {
  const DictDatabase* database = FindDatabase(DatabasesOf(info), name);
  if (database == nullptr) return InvalidDatabase();
  std::string text = database->name + ": " + database->description + "\n";
  if (!database->folder.empty()) {
    text += "The dictionary in " + database->folder + ", number " + std::to_string(database->dictionary + 1) +
            " of the server's stack.\n";
  }
  text += std::string("\n") + kDatabaseInfo;
  return StatusLine(dict::kDatabaseInfo, "database information follows") + Text(mime, text) + Ok();
}

}  // namespace vokadic::server
