// A data file damaged under a running server: the server stays up, its
// lookups answer 420 "dictionary damaged" on every connection (none is
// dropped), the log says so once, and after SIGHUP, with the dictionary
// installed again, it answers from what is in the folder now. A new build
// installed under the server is answered from only after SIGHUP (or by
// itself with --reload-on-change, once the install is over), every kind of
// answer (lookups, headword lists, suggestions) wholly from the old or the
// new; a reload that fails keeps all of the old.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server_process.h"
#include "store/format.h"
#include "text/search/index_entries.h"
#include "writer/install.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr char kDamaged[] = "420 dictionary damaged under the server, reload it (SIGHUP)\r\n";
constexpr char kDefined[] = "150 1 definitions retrieved\r\n";
constexpr char kNewText[] = "n. NEWAPPLE";
// Polls for the reload, a tenth of a second apart, five seconds at most.
constexpr int kReloadPolls = 50;
constexpr auto kReloadPoll = std::chrono::milliseconds(100);
constexpr off_t kShortLength = 100;
// A headword only the new edition has.
constexpr char kNewWord[] = "applejack";
// How long the watch is given to see a change: several of its looks.
constexpr double kWatchSeconds = 5;

writer::Dictionary NewEdition() {
  writer::Dictionary d = ServerDictionary();
  for (writer::WordEntry& word : d.words) {
    if (word.headword == "apple") word.text = kNewText;
  }
  d.words.push_back({kNewWord, Gb("n. 苹果酒"), {}});
  return d;
}

void Install(const writer::Dictionary& dictionary, const std::string& folder) {
  writer::DataFileSet files;
  std::string error;
  ASSERT_TRUE(writer::EncodeDictionary(dictionary, &files, &error)) << error;
  ASSERT_TRUE(writer::InstallDataFiles(files, folder, &error)) << error;
}

std::string Define(Client* client, const std::string& word) {
  client->Send("DEFINE * " + word + "\r\n");
  return ReadDictAnswer(client);
}

// Asks for apple until the answer holds `wanted`; the last answer. The
// server asks for its files' stamps a tenth of a second apart at most, so
// a file written in place may be answered from before it is noticed.
std::string DefineUntil(Client* client, const std::string& wanted) {
  std::string answer;
  for (int poll = 0; poll < kReloadPolls; ++poll) {
    answer = Define(client, "apple");
    if (answer.find(wanted) != std::string::npos) break;
    std::this_thread::sleep_for(kReloadPoll);
  }
  return answer;
}

// Sends SIGHUP, then asks until the answer holds `wanted`; the last answer.
std::string ReloadUntil(ServerProcess* server, Client* client, const std::string& wanted) {
  server->child().Signal(SIGHUP);
  return DefineUntil(client, wanted);
}

size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

enum class Damage { kTruncateToZero, kTruncateShort, kOverwriteSameSize };
struct Case {
  const char* name;
  Damage damage;
};
const Case kCases[] = {
    {"cut to nothing", Damage::kTruncateToZero},
    {"cut short", Damage::kTruncateShort},
    {"written over in place at its length", Damage::kOverwriteSameSize},
};

void DoDamage(const std::string& path, Damage damage) {
  if (damage == Damage::kOverwriteSameSize) {
    // As cp over the file does: opened for writing, cut, written again.
    const auto size = fs::file_size(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(size, 'z');
    return;
  }
  ASSERT_EQ(::truncate(path.c_str(), damage == Damage::kTruncateToZero ? 0 : kShortLength), 0);
}

TEST(Reload, ADamagedFileIsAnsweredAsDamageUntilReloaded) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DictionaryFolder folder(ServerDictionary());
    ServerProcess server(folder.path(), {"--engines", "2", "--threads", "2", "--http-listen", "off"});
    ASSERT_TRUE(server.started());
    Client before(server.dictPort());
    before.ReadLine();
    ASSERT_TRUE(Define(&before, "apple").starts_with(kDefined));

    DoDamage(folder.File(kWordTextFile), c.damage);
    Client after(server.dictPort());
    after.ReadLine();
    EXPECT_EQ(DefineUntil(&after, kDamaged), kDamaged);
    EXPECT_EQ(Define(&after, "apple"), kDamaged);
    EXPECT_EQ(Define(&before, "apple"), kDamaged);
    EXPECT_EQ(Define(&before, "coat"), kDamaged);
    // The rest of the protocol goes on.
    before.Send("SHOW DB\r\n");
    EXPECT_TRUE(ReadDictAnswer(&before).starts_with("110 ")) << "the connection went";

    // The dictionary installed again, and reloaded: answers as before.
    Install(ServerDictionary(), folder.path());
    EXPECT_TRUE(ReloadUntil(&server, &after, kDefined).starts_with(kDefined));
    EXPECT_TRUE(Define(&before, "apple").starts_with(kDefined));

    server.child().Signal(SIGTERM);
    const Finished run = server.child().Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Count(run.err, "was cut short or written in place"), 1u) << run.err;
    EXPECT_EQ(Count(run.err, "reloaded the dictionary"), 1u) << run.err;
  }
}

// A build installed under the server is not seen until SIGHUP; from then
// on every engine answers the new dictionary, and clients that asked all
// along, on connections kept open, had whole answers of one or the other.
TEST(Reload, ANewBuildIsAnsweredAfterSighupEachAnswerWhole) {
  DictionaryFolder folder(ServerDictionary());
  // Engines on threads of their own, so that more than one is reloaded.
  ServerProcess server(folder.path(), {"--engines", "4", "--threads", "2", "--http-listen", "off"});
  ASSERT_TRUE(server.started());
  Client client(server.dictPort());
  client.ReadLine();
  const std::string oldAnswer = Define(&client, "apple");
  ASSERT_TRUE(oldAnswer.starts_with(kDefined)) << oldAnswer;

  Install(NewEdition(), folder.path());
  EXPECT_EQ(Define(&client, "apple"), oldAnswer) << "answered from files not yet loaded";
  const std::string newAnswer = ReloadUntil(&server, &client, kNewText);
  ASSERT_NE(newAnswer.find(kNewText), std::string::npos) << newAnswer;
  // Every engine took the new dictionary: many answers in a row, spread
  // over the engines, are all new.
  constexpr int kAnswers = 40;
  int old = 0;
  for (int i = 0; i < kAnswers; ++i) {
    const std::string answer = Define(&client, "apple");
    if (answer != newAnswer) ++old;
  }
  EXPECT_EQ(old, 0);
  server.child().Signal(SIGTERM);
  EXPECT_EQ(server.child().Wait().status, 0);
}

// The data files the process `pid` holds open.
int HeldDataFiles(pid_t pid) {
  int held = 0;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code gone;
    if (fs::read_symlink(entry.path(), gone).filename().string().starts_with("VOKADIC") && !gone) ++held;
  }
  return held;
}

// The headwords MATCH prefix lists for "app", as "vokadic apple" lines.
std::string MatchApp(Client* client) {
  client->Send("MATCH * prefix app\r\n");
  return ReadDictAnswer(client);
}

HttpReply Get(Client* client, const std::string& target) {
  client->Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  return ReadHttpReply(client);
}

// What /api/lookup answers for the new word: "new" (found), "old" (a miss
// suggesting headwords of the old edition only) or "mixed": a miss of the
// old engines with suggestions from the new headwords, which hold the
// word itself.
std::string LookupEdition(const HttpReply& reply) {
  const auto body = nlohmann::json::parse(reply.body, nullptr, false);
  if (body.is_discarded()) return "unreadable: " + reply.body;
  if (body.value("found", false)) return "new";
  for (const auto& suggestion : body.value("suggestions", nlohmann::json::array())) {
    if (suggestion == kNewWord) return "mixed";
  }
  return "old";
}

// Writes the search index of `dictionary` into `folder` by a rename, as
// an install moves its files.
void InstallSearchIndex(const writer::Dictionary& dictionary, const std::string& folder) {
  const std::string path = folder + "/" + search::kSearchIndexName;
  std::string error;
  ASSERT_TRUE(search::WriteSearchIndex(search::IndexEntries(dictionary, {}), path + ".new", &error)) << error;
  fs::rename(path + ".new", path);
}

// After SIGHUP everything answers from the new build: the lookups, MATCH
// and /api/prefix (the server's headword index), the suggestions of a miss,
// the search index and the databases; while the reload happens, clients
// asking all along get answers each of one edition, and no connection is
// dropped.
TEST(Reload, EveryAnswerComesFromTheNewBuildAfterSighupNoneMixed) {
  DictionaryFolder folder(ServerDictionary());
  InstallSearchIndex(ServerDictionary(), folder.path());
  ServerProcess server(folder.path(), {"--engines", "4", "--threads", "2"});
  ASSERT_TRUE(server.started());
  Client dict(server.dictPort());
  dict.ReadLine();
  Client http(server.httpPort());
  const std::string oldMatches = MatchApp(&dict);
  ASSERT_TRUE(oldMatches.starts_with("152 ")) << oldMatches;
  ASSERT_EQ(oldMatches.find(kNewWord), std::string::npos) << oldMatches;
  EXPECT_EQ(Get(&http, "/api/prefix?q=app").body.find(kNewWord), std::string::npos);
  ASSERT_EQ(LookupEdition(Get(&http, std::string("/api/lookup?q=") + kNewWord)), "old");
  const std::string searchNew = "/api/search?q=NEWAPPLE";
  EXPECT_EQ(Get(&http, searchNew).status, 404u);

  Install(NewEdition(), folder.path());
  InstallSearchIndex(NewEdition(), folder.path());
  // Not loaded yet: the headword and search indexes read before are the
  // old ones.
  EXPECT_EQ(MatchApp(&dict), oldMatches);
  EXPECT_EQ(Get(&http, searchNew).status, 404u);

  // Clients on connections of their own, asking until the reload is seen.
  std::atomic<bool> stop{false};
  std::vector<std::string> http_answers, dict_answers;
  std::thread asker([&] {
    Client lookups(server.httpPort());
    Client matches(server.dictPort());
    matches.ReadLine();
    constexpr int kMostRounds = 2000;
    for (int round = 0; round < kMostRounds && !stop; ++round) {
      http_answers.push_back(LookupEdition(Get(&lookups, std::string("/api/lookup?q=") + kNewWord)));
      dict_answers.push_back(MatchApp(&matches));
    }
  });
  const std::string newAnswer = ReloadUntil(&server, &dict, kNewText);
  stop = true;
  asker.join();
  ASSERT_NE(newAnswer.find(kNewText), std::string::npos) << newAnswer;

  const std::string newMatches = MatchApp(&dict);
  EXPECT_NE(newMatches.find(std::string("vokadic \"") + kNewWord + "\""), std::string::npos) << newMatches;
  const HttpReply prefix = Get(&http, "/api/prefix?q=app");
  EXPECT_NE(prefix.body.find(std::string("\"") + kNewWord + "\""), std::string::npos) << prefix.body;
  EXPECT_EQ(LookupEdition(Get(&http, std::string("/api/lookup?q=") + kNewWord)), "new");
  // A miss near the new word is offered it: the suggestions are the new
  // build's too.
  const HttpReply near = Get(&http, std::string("/api/lookup?q=") + kNewWord + "z");
  EXPECT_NE(near.body.find(std::string("\"") + kNewWord + "\""), std::string::npos) << near.body;
  dict.Send(std::string("DEFINE * ") + kNewWord + "\r\n");
  EXPECT_TRUE(ReadDictAnswer(&dict).starts_with(kDefined));
  const HttpReply searched = Get(&http, searchNew);
  EXPECT_EQ(searched.status, 200u) << searched.body;
  EXPECT_NE(searched.body.find("\"apple\""), std::string::npos) << searched.body;
  // The old load went once its answers were sent: the process holds the
  // files of one load, twelve an engine.
  constexpr int kEngines = 4;
  int held = 0;
  for (int poll = 0; poll < kReloadPolls && held != kEngines * static_cast<int>(kDataFileCount); ++poll) {
    held = HeldDataFiles(server.child().pid());
    std::this_thread::sleep_for(kReloadPoll);
  }
  EXPECT_EQ(held, kEngines * static_cast<int>(kDataFileCount));

  ASSERT_FALSE(http_answers.empty());
  for (const std::string& answer : http_answers) EXPECT_TRUE(answer == "old" || answer == "new") << answer;
  for (const std::string& answer : dict_answers) {
    EXPECT_TRUE(answer == oldMatches || answer == newMatches) << answer;
  }
  server.child().Signal(SIGTERM);
  const Finished run = server.child().Wait();
  EXPECT_EQ(run.status, 0) << run.err;
}

// A reload that cannot open the folder (a marker left by an install cut
// short) keeps the whole of what was loaded: lookups, headword lists and
// suggestions all go on from it.
TEST(Reload, AFailedReloadKeepsEveryPartOfTheOldLoad) {
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(), {"--engines", "2", "--threads", "2"});
  ASSERT_TRUE(server.started());
  Install(NewEdition(), folder.path());
  Client dict(server.dictPort());
  dict.ReadLine();
  ASSERT_NE(ReloadUntil(&server, &dict, kNewText).find(kNewText), std::string::npos);
  const std::string matches = MatchApp(&dict);

  WriteFileBytes(folder.File(kInstallMarkerFile), ".staging-1-0\n");
  server.child().Signal(SIGHUP);
  ASSERT_TRUE(server.child().WaitForError("not reloaded", kWatchSeconds));
  EXPECT_NE(Define(&dict, "apple").find(kNewText), std::string::npos);
  EXPECT_EQ(MatchApp(&dict), matches);
  Client http(server.httpPort());
  EXPECT_EQ(LookupEdition(Get(&http, std::string("/api/lookup?q=") + kNewWord)), "new");
  EXPECT_NE(Get(&http, "/api/prefix?q=app").body.find(kNewWord), std::string::npos);
  server.child().Signal(SIGTERM);
  EXPECT_EQ(server.child().Wait().status, 0);
}

// Without --reload-on-change a build installed under the server is said
// on the log once, and answered from only after SIGHUP.
TEST(Watch, ANewBuildIsLoggedOnceAndNotLoaded) {
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(), {"--engines", "2", "--threads", "2", "--http-listen", "off"});
  ASSERT_TRUE(server.started());
  Client dict(server.dictPort());
  dict.ReadLine();
  const std::string oldAnswer = Define(&dict, "apple");
  Install(NewEdition(), folder.path());
  ASSERT_TRUE(server.child().WaitForError("reload with SIGHUP", kWatchSeconds));
  // Several more looks at the folder: nothing more is said, nothing loaded.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Define(&dict, "apple"), oldAnswer);
  server.child().Signal(SIGTERM);
  const Finished run = server.child().Wait();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Count(run.err, "dictionary changed on disk: " + folder.path()), 1u) << run.err;
  EXPECT_EQ(Count(run.err, "reloaded"), 0u) << run.err;
}

// With --reload-on-change the server loads a new build by itself, but not
// while its install is under way (the marker there, half the files moved):
// only once it has finished, and again for the next build.
TEST(Watch, ReloadOnChangeLoadsEachBuildOnceItsInstallIsOver) {
  DictionaryFolder folder(ServerDictionary());
  ServerProcess server(folder.path(),
                       {"--engines", "2", "--threads", "2", "--http-listen", "off", "--reload-on-change"});
  ASSERT_TRUE(server.started());
  Client dict(server.dictPort());
  dict.ReadLine();
  const std::string oldAnswer = Define(&dict, "apple");

  // An install frozen halfway, by hand: the marker, then six new files.
  DictionaryFolder staging(NewEdition());
  WriteFileBytes(folder.File(kInstallMarkerFile), ".staging-1-0\n");
  for (size_t i = 0; i < kDataFileCount / 2; ++i) fs::rename(staging.File(kDataFileNames[i]), folder.File(kDataFileNames[i]));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Define(&dict, "apple"), oldAnswer) << "loaded during the install";
  for (size_t i = kDataFileCount / 2; i < kDataFileCount; ++i) fs::rename(staging.File(kDataFileNames[i]), folder.File(kDataFileNames[i]));
  fs::remove(folder.File(kInstallMarkerFile));
  ASSERT_TRUE(server.child().WaitForError("reloaded the dictionary", kWatchSeconds));
  EXPECT_NE(DefineUntil(&dict, kNewText).find(kNewText), std::string::npos);
  dict.Send(std::string("DEFINE * ") + kNewWord + "\r\n");
  EXPECT_TRUE(ReadDictAnswer(&dict).starts_with(kDefined));

  // The old edition again, as a build installs it.
  Install(ServerDictionary(), folder.path());
  EXPECT_EQ(DefineUntil(&dict, "苹果"), oldAnswer);
  server.child().Signal(SIGTERM);
  const Finished run = server.child().Wait();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Count(run.err, "dictionary changed on disk: " + folder.path() + ", reloading"), 2u) << run.err;
  EXPECT_EQ(Count(run.err, "reloaded the dictionary"), 2u) << run.err;
}

}  // namespace
}  // namespace vokadic::test
