// A pool of engines answers as one engine does. Each engine is a copy of
// the library with a word list of its own, and consecutive requests of one
// client may go to different engines, so a browse must never lean on what
// an earlier request left in an engine's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/engine_pool.h"
#include "store/format.h"
#include "server_process.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

// ServerDictionary() and words a browse finds otherwise in a reused list
// than in a fresh one: "a.m." is looked up as "a.m" by a fresh fill.
writer::Dictionary PoolDictionary() {
  writer::Dictionary d = ServerDictionary();
  d.words.push_back({"a.m.", Gb("上午"), {}});
  d.words.push_back({"am", Gb("是"), {}});
  writer::DeriveLinks(&d);
  return d;
}

// One request and what the answer is: the HTTP body, or the DICT answer.
struct Asked {
  const char* dict;    // a DICT command, or null
  const char* target;  // else an HTTP target
};

const std::vector<Asked>& Requests() {
  static const std::vector<Asked> requests{
      {nullptr, "/api/lookup?q=Take+off+your+coat"},
      {nullptr, "/api/lookup?q=look+after&whole=1"},
      {nullptr, "/api/lookup?q=take&related=1"},
      {nullptr, "/api/lookup?q=%E8%8B%B9%E6%9E%9C"},
      {nullptr, "/api/lookup?q=%E8%98%8B%E6%9E%9C"},
      {nullptr, "/api/lookup?q=applz"},
      {nullptr, "/api/lookup?q=coat%27s+sleeve"},
      {nullptr, "/api/list?word=apply&half=2"},
      {nullptr, "/api/list?word=take&phrases=1"},
      {nullptr, "/api/list?word=a.m.&half=2"},
      {nullptr, "/api/next?word=apple"},
      {nullptr, "/api/next?word=Apple"},
      {nullptr, "/api/next?word=a.m."},
      {nullptr, "/api/prev?word=apply&translate=1"},
      {nullptr, "/api/next?word=take+off&phrases=1"},
      {nullptr, "/api/prev?word=apple"},
      {"DEFINE * running", nullptr},
      {"DEFINE * \"take off\"", nullptr},
      {"DEFINE * 苹果", nullptr},
      {"DEFINE * applz", nullptr},
      {"MATCH * exact Take", nullptr},
      {"MATCH * prefix ap", nullptr},
      {"MATCH * . applz", nullptr},
  };
  return requests;
}

// The answers to Requests(), from `rotation` on, in the table's order.
std::vector<std::string> AskAll(const ServerProcess& server, size_t rotation) {
  const std::vector<Asked>& requests = Requests();
  std::vector<std::string> answers(requests.size());
  Client dict(server.dictPort());
  dict.ReadLine();
  Client http(server.httpPort());
  for (size_t n = 0; n < requests.size(); ++n) {
    const size_t i = (n + rotation) % requests.size();
    if (requests[i].dict != nullptr) {
      dict.Send(std::string(requests[i].dict) + "\r\n");
      answers[i] = ReadDictAnswer(&dict);
    } else {
      http.Send("GET " + std::string(requests[i].target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      const HttpReply reply = ReadHttpReply(&http);
      answers[i] = std::to_string(reply.status) + " " + reply.body;
    }
  }
  return answers;
}

TEST(EnginePool, AnswersAsOneEngineDoes) {
  DictionaryFolder folder(PoolDictionary());
  ServerProcess one(folder.path(), {"--engines", "1"});
  // Three engines on threads of their own, and three held by the network
  // threads, where a client's requests meet whichever engine its
  // connection's thread holds.
  ServerProcess threads(folder.path(), {"--engines", "3", "--threads", "4"});
  ServerProcess held(folder.path(), {"--engines", "3", "--threads", "3"});
  ASSERT_TRUE(one.started());
  ASSERT_TRUE(threads.started());
  ASSERT_TRUE(held.started());
  const std::vector<std::string> alone = AskAll(one, 0);
  for (const std::string& answer : alone) ASSERT_FALSE(answer.empty());

  for (const ServerProcess* three : {&threads, &held}) {
    SCOPED_TRACE(three == &held ? "held" : "engine threads");
    // Three clients at once, each starting elsewhere in the table, so that
    // each request meets engines that others have just browsed with.
    constexpr size_t kClients = 3;
    std::vector<std::string> got[kClients];
    std::vector<std::thread> clients;
    for (size_t c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] { got[c] = AskAll(*three, c * 7 + 1); });
    }
    for (std::thread& client : clients) client.join();
    for (size_t c = 0; c < kClients; ++c) {
      for (size_t i = 0; i < alone.size(); ++i) {
        const Asked& asked = Requests()[i];
        EXPECT_EQ(got[c][i], alone[i]) << (asked.dict != nullptr ? asked.dict : asked.target);
      }
    }
  }
}

// The most engines, each a stack of three dictionaries: every engine reads
// the files in place, so a read-only, empty TMPDIR is no obstacle, nothing
// is made there, and the process holds twelve descriptors an engine and no
// engine library.
TEST(Server, EightStacksOfThreeAnswerWithAReadOnlyEmptyTmpdir) {
  DictionaryFolder folder(ServerDictionary());
  TempDir temporary;
  const std::filesystem::path readOnly = std::filesystem::path(temporary.path()) / "read-only";
  std::filesystem::create_directory(readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  constexpr int kEngines = 8;
  constexpr int kStacked = 3;
  ServerProcess server(folder.path(),
                       {"--engines", std::to_string(kEngines), "--dict", folder.path(), "--dict", folder.path()},
                       {"TMPDIR=" + readOnly.string()});
  ASSERT_TRUE(server.started());
  Client http(server.httpPort());
  http.Send("GET /api/lookup?q=apple HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  const HttpReply reply = ReadHttpReply(&http);
  EXPECT_EQ(reply.status, 200u);
  EXPECT_NE(reply.body.find("apple"), std::string::npos) << reply.body;

  int dataFiles = 0;
  const std::string proc = "/proc/" + std::to_string(server.child().pid());
  for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd")) {
    std::error_code gone;
    const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), gone);
    if (!gone && target.filename().string().starts_with("VOKADIC")) ++dataFiles;
  }
  EXPECT_EQ(dataFiles, kEngines * kStacked * static_cast<int>(kDataFileCount));
  std::ifstream maps(proc + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  EXPECT_EQ(mapped.find("libvokadic"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(readOnly));
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
}

// Engine counts the server cannot load are usage errors, said before any
// engine is loaded.
struct BadEngines {
  const char* name;
  std::vector<std::string> args;  // after --dict DIR; "DIR" stands for it
  const char* said;
};

class EngineCounts : public ::testing::TestWithParam<BadEngines> {};

TEST_P(EngineCounts, AreRefusedAsUsageErrors) {
  DictionaryFolder folder;
  std::vector<std::string> args{"--dict", folder.path(), "--dict-listen", "127.0.0.1:0", "--http-listen", "off"};
  for (const std::string& arg : GetParam().args) args.push_back(arg == "DIR" ? folder.path() : arg);
  const Finished run = RunTool(ServerProgram(), args);
  EXPECT_EQ(run.status, kTrouble) << run.err;
  EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Server, EngineCounts,
    ::testing::Values(BadEngines{"None", {"--engines", "0"}, "--engines"},
                      BadEngines{"OverTheTop", {"--engines", "9"}, "--engines"},
                      BadEngines{"NotANumber", {"--engines", "many"}, "--engines"}),
    [](const ::testing::TestParamInfo<BadEngines>& info) { return std::string(info.param.name); });

// A browse after another that filled the engine's list: the answer must be
// the one a freshly started host gives, whatever the list held.
struct AfterBrowse {
  const char* name;
  std::string before;  // an HTTP target asked first
  std::string target;
  std::vector<std::string> hostArgs;  // after --json
};

class BrowseAfterBrowse : public ::testing::TestWithParam<AfterBrowse> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new DictionaryFolder(PoolDictionary());
    // One engine, so the browse before surely filled the list this one meets.
    server_ = new ServerProcess(folder_->path(), {"--dict-listen", "off", "--engines", "1"});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  static inline DictionaryFolder* folder_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
};

TEST_P(BrowseAfterBrowse, AnswersAsAFreshEngine) {
  ASSERT_TRUE(server_->started());
  const AfterBrowse& c = GetParam();
  Client client(server_->httpPort());
  for (const std::string& target : {c.before, c.target}) {
    client.Send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  }
  ASSERT_TRUE(ReadHttpReply(&client).complete);
  const HttpReply reply = ReadHttpReply(&client);
  ASSERT_TRUE(reply.complete);
  std::vector<std::string> args{"--dict", folder_->path(), "--json"};
  args.insert(args.end(), c.hostArgs.begin(), c.hostArgs.end());
  EXPECT_EQ(reply.body + "\n", RunTool(HostProgram(), args).out);
}

INSTANTIATE_TEST_SUITE_P(
    Server, BrowseAfterBrowse,
    ::testing::Values(
        // The list of "a..." holds "apple", which "Apple" matches letter
        // case aside; a fresh fill lists only capitals.
        AfterBrowse{"CapitalAfterItsLowerCase", "/api/next?word=apple", "/api/next?word=Apple",
                    {"next", "Apple"}},
        AfterBrowse{"CapitalPageAfterItsLowerCase", "/api/list?word=apply", "/api/list?word=Apple",
                    {"page", "Apple"}},
        // The list holds "a.m." itself; a fresh fill places "a.m".
        AfterBrowse{"DottedWordAfterItsFamily", "/api/list?word=apple", "/api/next?word=a.m.",
                    {"next", "a.m."}},
        AfterBrowse{"DottedPageAfterItsFamily", "/api/next?word=am", "/api/list?word=a.m.&half=2",
                    {"page", "--half", "2", "a.m."}},
        AfterBrowse{"PreviousAfterNext", "/api/next?word=apple", "/api/prev?word=apply",
                    {"prev", "apply"}},
        AfterBrowse{"OtherFlagsSameWord", "/api/next?word=apple&translate=1", "/api/next?word=apple",
                    {"next", "apple"}},
        AfterBrowse{"WordsAfterPhrases", "/api/list?word=take&phrases=1", "/api/next?word=take",
                    {"next", "take"}},
        AfterBrowse{"PhrasesAfterPhrases", "/api/list?word=take&phrases=1",
                    "/api/next?word=take+off&phrases=1", {"next", "--phrases", "take off"}},
        AfterBrowse{"ChineseAfterEnglish", "/api/next?word=apple",
                    "/api/next?word=%E8%8B%B9%E6%9E%9C", {"next", "苹果"}}),
    [](const ::testing::TestParamInfo<AfterBrowse>& info) { return std::string(info.param.name); });

// The pool in this process, on engines that are plain functions: each
// engine is called from one thread only, never twice at once, and the
// engines answer at once with one another.
constexpr int kEngines = 3;
std::atomic<int> gInside[kEngines];
std::atomic<int> gMostInside[kEngines];
std::atomic<int> gEnginesInside{0};
std::atomic<int> gMostEnginesInside{0};
std::mutex gThreadsLock;
std::vector<std::thread::id> gThreads[kEngines];

void RaiseTo(std::atomic<int>* most, int value) {
  int seen = most->load();
  while (value > seen && !most->compare_exchange_weak(seen, value)) {
  }
}

template <int kEngine>
int32_t FakeSearch(char*, char* destination, int32_t size, int32_t, uint32_t) {
  RaiseTo(&gMostInside[kEngine], ++gInside[kEngine]);
  RaiseTo(&gMostEnginesInside, ++gEnginesInside);
  {
    std::lock_guard<std::mutex> lock(gThreadsLock);
    auto& threads = gThreads[kEngine];
    if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end()) {
      threads.push_back(std::this_thread::get_id());
    }
  }
  // Waits a while for another engine to be inside too: a pool that ran one
  // job at a time would keep every call waiting to the end of this.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (gMostEnginesInside.load() < 2 && std::chrono::steady_clock::now() < until) {
    std::this_thread::yield();
  }
  const std::string answer = "engine " + std::to_string(kEngine);
  std::snprintf(destination, static_cast<size_t>(size), "%s", answer.c_str());
  --gEnginesInside;
  --gInside[kEngine];
  return 1;
}

class CountedJob final : public server::EngineJob {
 public:
  CountedJob(const server::EngineSet* engines, std::atomic<int>* finished, std::string* answer)
      : EngineJob(engines), finished_(finished), answer_(answer) {}
  void Run(text::EngineCalls& calls) override {
    text::Prepared prepared;
    prepared.source = "word";
    *answer_ = calls.Ask(prepared).answer;
  }
  void Finish() override { ++*finished_; }

 private:
  std::atomic<int>* finished_;
  std::string* answer_;
};

void ResetEngines() {
  for (int e = 0; e < kEngines; ++e) {
    gInside[e] = 0;
    gMostInside[e] = 0;
    gThreads[e].clear();
  }
  gEnginesInside = 0;
  gMostEnginesInside = 0;
}

void ExpectEachEngineOnOneThreadAndTheEnginesAtOnce() {
  EXPECT_GE(gMostEnginesInside.load(), 2);
  for (int e = 0; e < kEngines; ++e) {
    EXPECT_LE(gMostInside[e].load(), 1) << "engine " << e << " called twice at once";
    EXPECT_LE(gThreads[e].size(), 1u) << "engine " << e << " called from several threads";
  }
}

TEST(EnginePoolThreads, EachEngineOnOneThreadAndTheEnginesAtOnce) {
  ResetEngines();
  constexpr int kSubmitters = 4;
  constexpr int kJobsEach = 50;
  std::atomic<int> finished{0};
  std::vector<std::string> answers(kSubmitters * kJobsEach);
  {
    const server::EngineSet engines({{&FakeSearch<0>}, {&FakeSearch<1>}, {&FakeSearch<2>}});
    server::EnginePool pool(engines.size());
    ASSERT_EQ(pool.size(), static_cast<size_t>(kEngines));
    std::vector<std::thread> submitters;
    for (int s = 0; s < kSubmitters; ++s) {
      submitters.emplace_back([&, s] {
        for (int j = 0; j < kJobsEach; ++j) {
          pool.Submit(std::make_unique<CountedJob>(&engines, &finished, &answers[s * kJobsEach + j]));
        }
      });
    }
    for (std::thread& submitter : submitters) submitter.join();
    // The pool's end runs what is still queued.
  }
  EXPECT_EQ(finished.load(), kSubmitters * kJobsEach);
  for (const std::string& answer : answers) EXPECT_TRUE(answer.starts_with("engine ")) << answer;
  ExpectEachEngineOnOneThreadAndTheEnginesAtOnce();
}

// Engines held by threads of the caller's: a holder's job runs on its own
// engine and finishes before Submit returns, and the holders still answer
// at once with one another.
TEST(EnginePoolThreads, AHeldEngineRunsItsHoldersJobsThereAndThen) {
  ResetEngines();
  constexpr int kJobsEach = 50;
  std::atomic<int> finished{0};
  std::vector<std::string> answers(kEngines * kJobsEach);
  std::vector<int> finishedAtOnce(kEngines, 0);
  {
    const server::EngineSet engines({{&FakeSearch<0>}, {&FakeSearch<1>}, {&FakeSearch<2>}});
    server::EnginePool pool(engines.size(), kEngines);
    ASSERT_EQ(pool.held(), static_cast<size_t>(kEngines));
    std::vector<std::thread> holders;
    for (int k = 0; k < kEngines; ++k) {
      holders.emplace_back([&, k] {
        pool.Hold(static_cast<size_t>(k));
        for (int j = 0; j < kJobsEach; ++j) {
          std::string& answer = answers[k * kJobsEach + j];
          pool.Submit(std::make_unique<CountedJob>(&engines, &finished, &answer));
          if (answer == "engine " + std::to_string(k)) ++finishedAtOnce[k];
        }
        pool.Release();
      });
    }
    for (std::thread& holder : holders) holder.join();
  }
  EXPECT_EQ(finished.load(), kEngines * kJobsEach);
  for (int k = 0; k < kEngines; ++k) EXPECT_EQ(finishedAtOnce[k], kJobsEach) << "holder " << k;
  ExpectEachEngineOnOneThreadAndTheEnginesAtOnce();
}

// Two loads of the dictionary served at once, as during a reload: each
// job runs on an engine of the set it names, whatever the other jobs
// around it name, and slot k's engines of both sets are called from one
// thread, the slot's.
std::mutex gSetThreadsLock;
std::vector<std::thread::id> gSetThreads[2][kEngines];

template <int kSet, int kEngine>
int32_t SetSearch(char*, char* destination, int32_t size, int32_t, uint32_t) {
  {
    std::lock_guard<std::mutex> lock(gSetThreadsLock);
    auto& threads = gSetThreads[kSet][kEngine];
    if (std::find(threads.begin(), threads.end(), std::this_thread::get_id()) == threads.end()) {
      threads.push_back(std::this_thread::get_id());
    }
  }
  std::snprintf(destination, static_cast<size_t>(size), "set %d engine %d", kSet, kEngine);
  return 1;
}

TEST(EnginePoolThreads, EachJobRunsOnTheSetItNamesOnItsSlotsThread) {
  const server::EngineSet sets[2] = {
      server::EngineSet({{&SetSearch<0, 0>}, {&SetSearch<0, 1>}, {&SetSearch<0, 2>}}),
      server::EngineSet({{&SetSearch<1, 0>}, {&SetSearch<1, 1>}, {&SetSearch<1, 2>}}),
  };
  constexpr int kJobs = 300;
  std::atomic<int> finished{0};
  std::vector<std::string> answers(kJobs);
  {
    server::EnginePool pool(kEngines);
    for (int j = 0; j < kJobs; ++j) pool.Submit(std::make_unique<CountedJob>(&sets[j % 2], &finished, &answers[j]));
  }
  EXPECT_EQ(finished.load(), kJobs);
  for (int j = 0; j < kJobs; ++j) {
    EXPECT_TRUE(answers[j].starts_with("set " + std::to_string(j % 2) + " ")) << "job " << j << ": " << answers[j];
  }
  for (int k = 0; k < kEngines; ++k) {
    std::vector<std::thread::id> both = gSetThreads[0][k];
    both.insert(both.end(), gSetThreads[1][k].begin(), gSetThreads[1][k].end());
    std::sort(both.begin(), both.end());
    both.erase(std::unique(both.begin(), both.end()), both.end());
    EXPECT_LE(both.size(), 1u) << "slot " << k << " called from several threads";
  }
}

}  // namespace
}  // namespace vokadic::test
