// DICT's commands that name databases and strategies: DEFINE and MATCH
// over each dictionary of a stack, "*" and "!" as RFC 2229 has them, and
// SHOW DB, SHOW STRAT and SHOW INFO.
#ifndef VOKADIC_TOOLS_SERVER_DICT_LOOKUPS_H_
#define VOKADIC_TOOLS_SERVER_DICT_LOOKUPS_H_

#include <string>

#include "server/dict_protocol.h"

namespace vokadic::server {

// DEFINE database word: "!" the first dictionary with a definition (the
// stack's own order), "*" every dictionary's, a name that one's.
DictAction DefineCommand(const DictServerInfo& info, const std::string& database, const std::string& word,
                         bool mime);
// MATCH database strategy word, from the headword lists of the databases
// (text/match); "!" the first database with a match, "*" each one's.
DictAction MatchCommand(const DictServerInfo& info, const std::string& database, const std::string& strategy,
                        const std::string& word, bool mime);

std::string ShowDatabases(const DictServerInfo& info, bool mime);
std::string ShowStrategies(bool mime);
std::string ShowDatabaseInfo(const DictServerInfo& info, const std::string& name, bool mime);

}  // namespace vokadic::server

#endif  // VOKADIC_TOOLS_SERVER_DICT_LOOKUPS_H_
