// A lookup given the text before its word (before=) answers the phrase
// that begins there and goes on over the word, as the host does: the same
// JSON as `vokadic --json --before`, and every phrase to ask sent to the
// engines as one job.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "server/engine_lookup.h"
#include "server/engine_pool.h"
#include "server_process.h"
#include "text/engine/engine_library.h"
#include "text/output/answer.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

// Phrases that begin one, two and three words before a word, one that ends
// before the word (as well), and the words around them.
writer::Dictionary PhraseDictionary() {
  writer::Dictionary d;
  d.words = {{"as", Gb("conj. 当...时"), {}},       {"at", Gb("prep. 在"), {}},
             {"course", Gb("n. 课程"), {}},       {"definitions", Gb("n. 定义"), {}},
             {"done", Gb("adj. 完成的"), {}},     {"end", Gb("n. 末尾"), {}},
             {"front", Gb("n. 前面"), {}},        {"function", Gb("n. 函数"), {}},
             {"in", Gb("prep. 在...里"), {}},     {"instead", Gb("adv. 代替"), {}},
             {"of", Gb("prep. 的"), {}},          {"standard", Gb("n. 标准"), {}},
             {"the", Gb("art. 这"), {}},          {"types", Gb("n. 类型"), {}},
             {"use", Gb("n. 用途\r\nv. 使用"), {}}, {"well", Gb("adv. 好"), {}}};
  d.phrases = {{"as well", Gb("同样")},          {"as well as", Gb("也")},
               {"at the end of", Gb("在...的末尾")}, {"in front of", Gb("在...前面")},
               {"instead of", Gb("代替")},       {"of course", Gb("当然")},
               {"of use", Gb("有用")}};
  writer::DeriveLinks(&d);
  return d;
}

// Percent-escapes everything but letters and digits.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += static_cast<char>(c);
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      out += escape;
    }
  }
  return out;
}

struct BeforeCase {
  const char* name;
  std::string text;    // q
  std::string before;  // before=
  std::string more;    // further parameters, each beginning with "&"
  std::vector<std::string> hostOptions;  // the host's options for `more`
  unsigned status;
  // What must come out, the host aside: the headword (empty for a miss)
  // and what the text was read as (empty when it was read as written).
  std::string headword;
  std::string readAs;
  bool hostTakesBefore = true;  // false: the host refuses --before here
};

void PrintTo(const BeforeCase& c, std::ostream* out) { *out << c.name; }

// `body` (one object a line) without the name each answer of every
// dictionary is given: the server's DICT database name, the host's folder.
nlohmann::ordered_json WithoutNames(const std::string& body) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(body);
  if (json.contains("answers")) {
    for (auto& answer : json["answers"]) answer.erase("dictionary");
  }
  return json;
}

class PhraseBefore : public ::testing::TestWithParam<BeforeCase> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new DictionaryFolder(PhraseDictionary());
    // Two engines: the phrases' job and the word's may meet either.
    server_ = new ServerProcess(folder_->path(), {"--dict-listen", "off", "--engines", "2"});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete folder_;
  }
  static inline DictionaryFolder* folder_ = nullptr;
  static inline ServerProcess* server_ = nullptr;
};

TEST_P(PhraseBefore, AnswersAsTheHost) {
  const BeforeCase& c = GetParam();
  ASSERT_TRUE(server_->started());
  const HttpReply reply = HttpGet(server_->httpPort(), "/api/lookup?q=" + Escaped(c.text) + "&before=" +
                                                           Escaped(c.before) + c.more);
  ASSERT_TRUE(reply.complete);
  EXPECT_EQ(reply.status, c.status) << reply.body;
  std::vector<std::string> args{"--dict", folder_->path(), "--json"};
  args.insert(args.end(), c.hostOptions.begin(), c.hostOptions.end());
  if (c.hostTakesBefore) args.insert(args.end(), {"--before", c.before});
  args.push_back(c.text);
  const Finished host = RunTool(HostProgram(), args);
  // The server's object is the host's, with the page of related phrases
  // counted at its end when they were asked for.
  std::string body = reply.body;
  if (const size_t count = body.find(",\"relatedCount\""); count != std::string::npos) {
    body = body.substr(0, count) + "}";
  }
  if (c.more.find("all=1") != std::string::npos) {
    EXPECT_EQ(WithoutNames(body), WithoutNames(host.out)) << host.err;
  } else {
    EXPECT_EQ(body + "\n", host.out) << host.err;
  }

  const nlohmann::json json = nlohmann::json::parse(reply.body);
  const nlohmann::json& answer = json.contains("answers") ? json["answers"][0] : json;
  EXPECT_EQ(answer.value("headword", ""), c.headword);
  EXPECT_EQ(answer.value("readAs", ""), c.readAs);
  EXPECT_EQ(answer["request"], c.text);
}

const std::string kFromBefore = "the word is part of a phrase that begins before it";

INSTANTIATE_TEST_SUITE_P(
    Server, PhraseBefore,
    ::testing::Values(
        // One, two and three words back; the furthest back first (Types
        // as well as is no phrase, as well as is).
        BeforeCase{"OneWordBack", "course, contribute", "One can, of", "", {}, 200, "of course", "of course"},
        BeforeCase{"OneWordBackInAnyCase", "Course.", "Of", "", {}, 200, "of course", "Of Course"},
        BeforeCase{"InsteadOf", "of the standard one.", "Use this instead", "", {}, 200, "instead of", "instead of"},
        BeforeCase{"TwoWordsBack", "as function definitions.", "Types as well", "", {}, 200, "as well as",
                   "as well as"},
        BeforeCase{"ThreeWordsBack", "of the road.", "We stopped at the end", "", {}, 200, "at the end of",
                   "at the end of"},
        BeforeCase{"ThePhraseNotTheWordsAfter", "front of the house.", "We stood in", "", {}, 200,
                   "in front of", "in front"},
        // A phrase that ends before the word, and one the engine reads
        // from another form of the word (of courses: of course), are not
        // the word's: the word answers as written.
        BeforeCase{"PhraseEndingBeforeTheWord", "done.", "It went as well", "", {}, 200, "done", ""},
        BeforeCase{"AnotherFormOfTheWord", "courses", "of", "", {}, 200, "course", ""},
        BeforeCase{"NoPhraseBegins", "course work", "I like the", "", {}, 200, "course", ""},
        // Punctuation, or a sentence's end, between the words and the word.
        BeforeCase{"CommaBeforeTheWord", "course", "and so, of,", "", {}, 200, "course", ""},
        BeforeCase{"SentenceEndBeforeTheWord", "course", "He spoke of.", "", {}, 200, "course", ""},
        BeforeCase{"NothingBefore", "course", "", "", {}, 200, "course", ""},
        // The text before is not sent to the engine: a character with no
        // GB2312 form there is no error (the extension sends it as read).
        BeforeCase{"NoGb2312FormBefore", "course", "\u2603 of", "", {}, 200, "of course", "of course"},
        // The word's related phrases come after the phrase search too.
        BeforeCase{"RelatedOfTheWord", "use", "I like the", "&related=1", {"--related"}, 200, "use", ""},
        // A miss after no phrase: the word's suggestions.
        BeforeCase{"MissAfterNoPhrase", "coursez", "of", "", {}, 404, "", ""},
        // Every dictionary on its own reads the phrase as well.
        BeforeCase{"EveryDictionary", "course", "of", "&all=1", {"--all"}, 200, "of course", "of course"},
        // A text taken whole is not read in its sentence: the host refuses
        // --before there, and the server leaves it aside.
        BeforeCase{"WholeTextIgnoresIt", "course", "of", "&whole=1", {"--whole"}, 200, "course", "", false}),
    [](const ::testing::TestParamInfo<BeforeCase>& info) { return std::string(info.param.name); });

// The engine calls, recorded with how many jobs the pool had run when
// each was made: a search function is a plain function, so the engine it
// forwards to and the pool it counts are globals.
text::EngineLibrary* gLibrary = nullptr;
server::EnginePool* gPool = nullptr;
std::vector<std::pair<uint64_t, std::string>> gCalls;

int32_t RecordedSearch(char* source, char* destination, int32_t size, int32_t mode, uint32_t flags) {
  gCalls.emplace_back(gPool->completed(), source);
  return gLibrary->search()(source, destination, size, mode, flags);
}

struct JobCase {
  const char* before;
  const char* text;
  // The phrases asked, in order, all in the first job.
  std::vector<std::string> phrases;
  uint64_t jobs;  // in all: one more for the word when no phrase covers it
  const char* headword;
};

TEST(PhraseBeforeJobs, EveryPhraseInOneJobFurthestBackFirst) {
  DictionaryFolder folder(PhraseDictionary());
  text::EngineLibrary library;
  std::string error;
  ASSERT_TRUE(library.Open(folder.path(), &error)) << error;
  gLibrary = &library;
  const JobCase cases[] = {
      {"Types as well", "as function definitions.",
       {"Types as well as function definitions .", "as well as function definitions .",
        "well as function definitions ."},
       1, "as well as"},
      {"I like the", "course work", {"I like the course work", "like the course work", "the course work"}, 2,
       "course"},
  };
  for (const JobCase& c : cases) {
    SCOPED_TRACE(c.before);
    gCalls.clear();
    server::EnginePool pool(1);
    auto engines = std::make_shared<const server::EngineSet>(std::vector<server::EngineSet::Engine>{{&RecordedSearch}});
    gPool = &pool;
    boost::asio::io_context io;
    std::optional<text::Reply> got;
    text::Options options;
    options.before = c.before;
    server::Lookup lookup;
    lookup.options = options;
    lookup.text = c.text;
    server::LookUpThen(&pool, engines, io.get_executor(), std::move(lookup),
                       [&got](std::optional<text::Reply> reply) { got = std::move(reply); });
    io.run();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(text::ParseTranslation(got->answer, false).headword, c.headword);
    EXPECT_EQ(pool.completed(), c.jobs);
    // The phrases come in order among the first job's calls (which may
    // hold more: a phrase read literally asks its first word alone).
    size_t next = 0;
    for (const auto& [job, source] : gCalls) {
      if (next < c.phrases.size() && source == c.phrases[next]) {
        EXPECT_EQ(job, 0u) << source;
        ++next;
      }
    }
    EXPECT_EQ(next, c.phrases.size()) << "not all phrases asked, or not in order";
    gPool = nullptr;
  }
  gLibrary = nullptr;
}

}  // namespace
}  // namespace vokadic::test
