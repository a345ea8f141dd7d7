// A data file damaged under a running server: the server stays up, its
// lookups answer 420 "dictionary damaged" on every connection (none is
// dropped), the log says so once, and after SIGHUP, with the dictionary
// installed again, it answers from what is in the folder now. A new build
// installed under the server is answered from only after SIGHUP, each
// answer wholly from the old or the new.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "server_process.h"
#include "store/format.h"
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

writer::Dictionary NewEdition() {
  writer::Dictionary d = ServerDictionary();
  for (writer::WordEntry& word : d.words) {
    if (word.headword == "apple") word.text = kNewText;
  }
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

}  // namespace
}  // namespace vokadic::test
