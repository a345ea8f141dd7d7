// The vokadic command run as a shell runs it: arguments and standard input
// in UTF-8, answers and exit statuses out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/format.h"
#include "tool_fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;


class Host : public ::testing::Test {
 protected:
  Finished Vokadic(std::vector<std::string> args, const std::string& input = "",
                   std::vector<std::string> environment = {}) {
    args.insert(args.begin(), {"--dict", dictionary_.path()});
    return RunTool(HostProgram(), args, input, environment);
  }

  DictionaryFolder dictionary_;
};

struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out;
};

class Requests : public Host, public ::testing::WithParamInterface<Case> {};

TEST_P(Requests, AnswerInUtf8) {
  const Case& c = GetParam();
  const Finished run = Vokadic(c.args);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(run.out, c.out);
}

INSTANTIATE_TEST_SUITE_P(
    Host, Requests,
    ::testing::Values(
        Case{"WordInItsSentence", {"Take off your coat"}, kFound, "词组: take off\n脱下\n"},
        Case{"WordsJoinedLikeOneText", {"Take", "off", "your", "coat"}, kFound,
             "词组: take off\n脱下\n"},
        Case{"Headword", {"apple"}, kFound, "单词: apple\nn. 苹果\n"},
        // A leading space would leave the engine an empty first word.
        Case{"SpacesAroundTheText", {"  apple\t "}, kFound, "单词: apple\nn. 苹果\n"},
        Case{"InflectedForm", {"Running"}, kFound, "单词: run\nv. 跑\n"},
        Case{"ChineseToEnglish", {"苹果"}, kFound, "单词: 苹果\nn. apple\n"},
        Case{"LongestChineseWordAtTheStart", {"外套很贵"}, kFound, "单词: 外套\nn. coat\n"},
        Case{"WholePhrase", {"--whole", "look after"}, kFound, "词组: look after\n照顾\n"},
        Case{"WholeChineseTextIsOneWord", {"--whole", "外套很贵"}, kNotFound,
             "No entry for \"外套很贵\". Nearest headwords:\n  外套\n"},
        Case{"ExplicitLookup", {"lookup", "coat"}, kFound, "单词: coat\nn. 外套\n"},
        Case{"CommandNamesOnlyCountFirst", {"take", "next"}, kFound, "单词: take\nv. 拿\n"},
        Case{"Next", {"next", "apple"}, kFound, "apply\n"},
        Case{"Previous", {"prev", "apply"}, kFound, "apple\n"},
        Case{"NothingBeforeTheFirst", {"prev", "apple"}, kNotFound,
             "Nothing before \"apple\".\n"},
        Case{"NextTranslated", {"next", "--translate", "apple"}, kFound,
             "单词: apply\nv. 申请; 应用\n"},
        Case{"NextChineseWord", {"next", "苹果"}, kNotFound, "Nothing after \"苹果\".\n"},
        Case{"PhrasesOfAWord", {"next", "--phrases", "take"}, kFound, "take off\n"},
        Case{"Page", {"page", "--half", "2", "apply"}, kFound, "apple\napply\n"},
        Case{"Related", {"--related", "take"}, kFound,
             "单词: take\nv. 拿\n\n相关词组: \ntake off\t脱下\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Folded, Requests,
    ::testing::Values(
        Case{"Traditional", {"蘋果"}, kFound,
             "(read as \"苹果\": Traditional Chinese made Simplified)\n单词: 苹果\nn. apple\n"},
        Case{"TraditionalInASentence", {"--whole", "外套"}, kFound, "单词: 外套\nn. coat\n"},
        Case{"FullWidth", {"ａｐｐｌｅ"}, kFound,
             "(read as \"apple\": full-width and accented letters folded)\n单词: apple\nn. 苹果\n"},
        Case{"Accented", {"cóat"}, kFound,
             "(read as \"coat\": full-width and accented letters folded)\n单词: coat\nn. 外套\n"},
        Case{"FoldedAndStillMissing", {"ｘｙｚ"}, kNotFound, "No entry for \"ｘｙｚ\".\n"},
        Case{"BrowsingTraditional", {"next", "蘋果"}, kNotFound,
             "(read as \"苹果\": Traditional Chinese made Simplified)\nNothing after \"蘋果\".\n"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ICU and OpenCC are loaded only when the text needs them, so that a
// plain lookup starts without them; the loader says what it initialises.
TEST(HostFolding, LoadsUnicodeLibrariesOnlyForTextThatNeedsThem) {
  const DictionaryFolder folder;
  const struct {
    const char* text;
    bool icu, opencc;
  } cases[] = {{"apple", false, false}, {"zzz", false, false}, {"ａｐｐｌｅ", true, false},
               {"蘋果", true, true}};
  for (const auto& c : cases) {
    const Finished run =
        RunTool(HostProgram(), {"--dict", folder.path(), c.text}, "", {"LD_DEBUG=libs"});
    EXPECT_EQ(run.err.find("calling init: ") != std::string::npos, true) << run.err;
    EXPECT_EQ(run.err.find("libicuuc.so") != std::string::npos, c.icu) << c.text;
    EXPECT_EQ(run.err.find("libopencc.so") != std::string::npos, c.opencc) << c.text;
    EXPECT_EQ(run.out.find("read as") != std::string::npos, c.icu) << c.text << run.out;
  }
}

TEST(HostFolding, JsonSaysWhatWasLookedUp) {
  writer::Dictionary d;
  d.words = {{"cafe", Gb("n. 小餐馆"), {}}};
  DictionaryFolder folder(d);
  const auto folded =
      nlohmann::json::parse(RunTool(HostProgram(), {"--dict", folder.path(), "--json", "Café"}).out);
  EXPECT_EQ(folded["request"], "Café");
  EXPECT_EQ(folded["headword"], "cafe");
  EXPECT_EQ(folded["readAs"], "Cafe");
  EXPECT_EQ(folded["conversion"], "full-width and accented letters folded");
}

TEST_F(Host, SuggestsTheNearestHeadwordsForAMissingWord) {
  const Finished run = Vokadic({"applz"});
  EXPECT_EQ(run.status, kNotFound);
  EXPECT_EQ(run.out, "No entry for \"applz\". Nearest headwords:\n  apple\n  apply\n");
  // No headword is a few edits from "apricot": those that begin as it does.
  const nlohmann::json far = nlohmann::json::parse(Vokadic({"--json", "Apricot"}).out);
  EXPECT_EQ(far["suggestions"], nlohmann::json({"apple", "apply"})) << far;
}

// The headword index a miss reads is kept for the next process, under
// XDG_CACHE_HOME or else ~/.cache; the answers are the same either way,
// and with no cache to be had.
TEST_F(Host, KeepsTheHeadwordIndexInTheUserCache) {
  const std::string expected = "No entry for \"applz\". Nearest headwords:\n  apple\n  apply\n";
  test::TempDir home;
  const struct {
    const char* name;
    std::vector<std::string> environment;
    std::string folder;  // where the cache files go; empty for none
  } cases[] = {
      {"XDG_CACHE_HOME", {"XDG_CACHE_HOME=" + home.File("xdg")}, home.File("xdg") + "/vokadic"},
      {"HOME", {"XDG_CACHE_HOME", "HOME=" + home.path()}, home.path() + "/.cache/vokadic"},
      {"a relative XDG_CACHE_HOME is ignored", {"XDG_CACHE_HOME=relative", "HOME=" + home.File("h")},
       home.File("h") + "/.cache/vokadic"},
      {"an unwritable folder", {"XDG_CACHE_HOME=" + home.File("file")}, ""},
  };
  std::ofstream(home.File("file")) << "a file, not a folder";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int run = 0; run < 2; ++run) {
      const Finished miss = Vokadic({"applz"}, "", c.environment);
      EXPECT_EQ(miss.status, kNotFound);
      EXPECT_EQ(miss.out, expected);
      EXPECT_EQ(miss.err, "");
    }
    if (c.folder.empty()) continue;
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(c.folder)) {
      EXPECT_EQ(entry.path().filename().string().rfind("headwords-", 0), 0u) << entry.path();
      ++files;
    }
    EXPECT_EQ(files, 1u);  // the English keys: no Chinese was needed
  }
}

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // on standard error
};

class Refusals : public Host, public ::testing::WithParamInterface<Refusal> {};

TEST_P(Refusals, ExitWithStatusTwoAndSayWhy) {
  const Refusal& c = GetParam();
  const Finished run = Vokadic(c.args);
  EXPECT_EQ(run.status, kTrouble);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Host, Refusals,
    ::testing::Values(
        Refusal{"CharacterWithoutGb2312Form", {"한국"},
                "character U+D55C '한' has no GB2312 form"},
        // ñ folds to n; ß has no base letter to fold to.
        Refusal{"LatinLetterWithoutAFoldedForm", {"straße"},
                "character U+00DF 'ß' has no GB2312 form"},
        Refusal{"Emoji", {"apple 😀"}, "U+1F600"},
        Refusal{"NotUtf8", {"app\xFFle"}, "not UTF-8"},
        Refusal{"TooLongForTheEngine", {std::string(300, 'a')}, "at most 255"},
        Refusal{"HalfOfOneIsNoPage", {"page", "--half", "1", "apple"}, "--half"},
        Refusal{"OptionWithoutEffect", {"--whole", "next", "apple"},
                "--whole has no effect on next requests"},
        Refusal{"RelatedOnANeighbourWithoutItsEntry", {"--related", "next", "apple"},
                "--related has no effect on next requests"},
        Refusal{"TwoListsAtOnce", {"--prefix", "ap", "--glob", "a*"},
                "--prefix and --glob cannot be asked at once"},
        Refusal{"ListAndText", {"--prefix", "ap", "apple"}, "--prefix takes no other request"},
        Refusal{"InfoAndText", {"--info", "apple"}, "--info takes no other request"},
        Refusal{"InfoAndAList", {"--glob", "a*", "--info"},
                "--glob and --info cannot be asked at once"},
        Refusal{"LookupOptionOnAList", {"--whole", "--prefix", "ap"},
                "--whole has no effect on --prefix requests"},
        Refusal{"JsonOnInfo", {"--json", "--info"}, "--json has no effect on --info requests"},
        Refusal{"UnknownOption", {"--nonsense", "apple"}, "nonsense"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(Host, HelpAndVersion) {
  const Finished help = RunTool(HostProgram(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Examples:"), std::string::npos);
  EXPECT_NE(help.out.find("vokadic \"Take off your coat\""), std::string::npos);
  const Finished version = RunTool(HostProgram(), {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("vokadic ", 0), 0u) << version.out;
}

// Batch mode: one request per line, each answer ended by a form feed line.
std::vector<std::string> Records(const std::string& out) {
  std::vector<std::string> records;
  size_t start = 0;
  for (size_t end; (end = out.find("\f\n", start)) != std::string::npos; start = end + 2) {
    records.push_back(out.substr(start, end - start));
  }
  EXPECT_EQ(start, out.size()) << "output after the last record: " << out.substr(start);
  return records;
}

TEST_F(Host, BatchAnswersEachLineInItsOwnRecord) {
  // Spaces around a line are no part of it; a line of them is empty.
  const Finished run = Vokadic({}, "apple\r\n苹果\napplz\n\n Take off your coat\t\n  \n");
  EXPECT_EQ(run.status, kFound) << run.err;
  EXPECT_EQ(Records(run.out),
            (std::vector<std::string>{"单词: apple\nn. 苹果\n", "单词: 苹果\nn. apple\n",
                                      "No entry for \"applz\". Nearest headwords:\n  apple\n  apply\n",
                                      "", "词组: take off\n脱下\n", ""}));
}

TEST_F(Host, BatchWithADashAndABrowseCommand) {
  const Finished run = Vokadic({"next", "-"}, "apple\napply\n");
  // Browsing stays among the headwords that share the word's first letter.
  EXPECT_EQ(Records(run.out),
            (std::vector<std::string>{"apply\n", "Nothing after \"apply\".\n"}));
}

TEST_F(Host, BatchStatusCountsEveryLine) {
  EXPECT_EQ(Vokadic({}, "zzz\nyyy\n").status, kNotFound);
  EXPECT_EQ(Vokadic({}, "zzz\napple\n").status, kFound);
  // A line the engine cannot take is reported by number; the rest are
  // still answered, and the status says something went wrong.
  const Finished run = Vokadic({}, "apple\n한국\ncoat\n");
  EXPECT_EQ(run.status, kTrouble);
  EXPECT_NE(run.err.find("line 2: "), std::string::npos) << run.err;
  EXPECT_EQ(Records(run.out), (std::vector<std::string>{"单词: apple\nn. 苹果\n", "",
                                                        "单词: coat\nn. 外套\n"}));
}

TEST_F(Host, BatchAnswersAsTheyAreAsked) {
  // A program that writes one line and waits must get its answer before
  // it writes the next.
  ChildProcess child({HostProgram(), "--dict", dictionary_.path()});
  child.Write("apple\n");
  EXPECT_TRUE(child.WaitForOutput("\f\n", 10));
  child.Write("coat\n");
  EXPECT_TRUE(child.WaitForOutput("外套", 10));
  EXPECT_EQ(child.Wait().status, kFound);
}

TEST_F(Host, JsonSplitsTheAnswer) {
  const Finished run = Vokadic({"--json", "--related", "take"});
  ASSERT_EQ(run.status, kFound) << run.err;
  const auto json = nlohmann::json::parse(run.out);
  EXPECT_EQ(json["request"], "take");
  EXPECT_EQ(json["mode"], "lookup");
  EXPECT_EQ(json["flags"]["related"], true);
  EXPECT_EQ(json["flags"]["whole"], false);
  EXPECT_EQ(json["result"], 1);
  EXPECT_EQ(json["found"], true);
  EXPECT_EQ(json["label"], "单词");
  EXPECT_EQ(json["headword"], "take");
  EXPECT_EQ(json["text"], "v. 拿");
  ASSERT_EQ(json["related"].size(), 1u);
  EXPECT_EQ(json["related"][0]["phrase"], "take off");
  EXPECT_EQ(json["related"][0]["gloss"], "脱下");
}

// As the open dictionary has them: numbered senses on lines of their own,
// a line that begins with the word, a tab inside a gloss.
writer::Dictionary MultiLineGlosses() {
  writer::Dictionary d;
  d.words = {{"take", Gb("v. 拿"), {}}};
  d.phrases = {{"take after", Gb("1. 像\r\n2. 追赶")},
               {"take off", Gb("脱下\r\ntake it: 拿走\r\n例\t起飞")},
               {"take up", Gb("占用")}};
  writer::DeriveLinks(&d);
  return d;
}

TEST(HostRelated, GlossesOverSeveralLinesStayWithTheirPhrase) {
  DictionaryFolder folder(MultiLineGlosses());
  const Finished json = RunTool(HostProgram(), {"--dict", folder.path(), "--json", "--related", "take"});
  ASSERT_EQ(json.status, kFound) << json.err;
  const auto parsed = nlohmann::json::parse(json.out);
  EXPECT_EQ(parsed["text"], "v. 拿");
  EXPECT_EQ(parsed["related"],
            nlohmann::json::parse(R"([{"phrase":"take after","gloss":"1. 像\n2. 追赶"},
                                      {"phrase":"take off","gloss":"脱下\ntake it: 拿走\n例\t起飞"},
                                      {"phrase":"take up","gloss":"占用"}])"));
  const Finished text = RunTool(HostProgram(), {"--dict", folder.path(), "--related", "take"});
  EXPECT_EQ(text.out,
            "单词: take\nv. 拿\n\n相关词组: \n"
            "take after\t1. 像\n\t2. 追赶\n"
            "take off\t脱下\n\ttake it: 拿走\n\t例\t起飞\n"
            "take up\t占用\n");
}

TEST_F(Host, JsonLinesInBatchMode) {
  const Finished run = Vokadic({"--json"}, "Take off your coat\napplz\n한국\n");
  std::vector<nlohmann::json> objects;
  size_t start = 0;
  for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
    objects.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
  }
  ASSERT_EQ(objects.size(), 3u) << run.out;
  EXPECT_EQ(objects[0]["label"], "词组");
  EXPECT_EQ(objects[0]["headword"], "take off");
  EXPECT_EQ(objects[0]["text"], "脱下");
  EXPECT_EQ(objects[1]["found"], false);
  EXPECT_EQ(objects[1]["suggestions"], nlohmann::json::array({"apple", "apply"}));
  EXPECT_NE(objects[2]["error"].get<std::string>().find("U+D55C"), std::string::npos);
}

TEST_F(Host, JsonForPagesAndNeighbours) {
  const auto page = nlohmann::json::parse(Vokadic({"--json", "page", "--half", "2", "apple"}).out);
  EXPECT_EQ(page["mode"], "page");
  EXPECT_EQ(page["half"], 2);
  EXPECT_EQ(page["entries"], nlohmann::json::array({"apple", "apply"}));
  const auto next = nlohmann::json::parse(Vokadic({"--json", "next", "apple"}).out);
  EXPECT_EQ(next["headword"], "apply");
  EXPECT_EQ(next["result"], 1);
}

// The engine reads the dictionary in place: a read-only, empty TMPDIR
// changes nothing, and while the host runs it holds the dictionary's twelve
// files and no copy or link of the library or of them.
TEST_F(Host, AnswersWithAReadOnlyEmptyTmpdirAndReadsTheFilesInPlace) {
  TempDir temporary;
  const fs::path readOnly = fs::path(temporary.path()) / "read-only";
  fs::create_directory(readOnly);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  const std::vector<std::string> environment{"TMPDIR=" + readOnly.string()};
  const Finished beside = RunTool(HostProgram(), {"Take off your coat"}, "", environment);
  EXPECT_EQ(beside.status, kFound) << beside.err;
  EXPECT_EQ(beside.out.rfind("词组: take off\n", 0), 0u) << beside.out;
  const Finished given = Vokadic({"apple"}, "", environment);
  EXPECT_EQ(given.status, kFound) << given.err;
  const Finished stacked = Vokadic({"--dict", dictionary_.path(), "apple"}, "", environment);
  EXPECT_EQ(stacked.status, kFound) << stacked.err;
  EXPECT_EQ(stacked.out, given.out);

  ChildProcess child({HostProgram(), "--dict", dictionary_.path(), "-"}, environment);
  child.Write("apple\n");
  ASSERT_TRUE(child.WaitForOutput("\f\n", 10));
  std::vector<std::string> held;
  const fs::path descriptors = "/proc/" + std::to_string(child.pid()) + "/fd";
  for (const auto& entry : fs::directory_iterator(descriptors)) {
    std::error_code gone;
    const fs::path target = fs::read_symlink(entry.path(), gone);
    if (!gone && target.filename().string().starts_with("VOKADIC")) held.push_back(target.string());
  }
  std::sort(held.begin(), held.end());
  std::vector<std::string> expected;
  for (const char* name : kDataFileNames) expected.push_back(fs::canonical(dictionary_.File(name)).string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(held, expected);
  // The engine is linked in: no engine library is mapped.
  std::ifstream maps("/proc/" + std::to_string(child.pid()) + "/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  EXPECT_EQ(mapped.find("libvokadic"), std::string::npos);
  child.Signal(SIGTERM);
  EXPECT_EQ(child.Wait().status, 128 + SIGTERM);
  EXPECT_TRUE(fs::is_empty(readOnly));
  fs::permissions(readOnly, fs::perms::owner_all);
}

TEST(HostDictionary, AnswersFromTheDictionaryBesideTheLibrary) {
  const Finished run = RunTool(HostProgram(), {"Take off your coat"});
  EXPECT_EQ(run.status, kFound) << run.err;
  EXPECT_EQ(run.out.rfind("词组: take off\n", 0), 0u) << run.out;
}

// A --dict folder that is not a usable dictionary is refused by name.
struct BadFolder {
  const char* name;
  void (*damage)(const DictionaryFolder& folder);
  std::string message;
};

class BadFolders : public ::testing::TestWithParam<BadFolder> {};

TEST_P(BadFolders, AreRefusedWithAClearError) {
  const BadFolder& c = GetParam();
  DictionaryFolder folder;
  c.damage(folder);
  const Finished run = RunTool(HostProgram(), {"--dict", folder.path(), "apple"});
  EXPECT_EQ(run.status, kTrouble);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Host, BadFolders,
    ::testing::Values(
        BadFolder{"Missing",
                  [](const DictionaryFolder& f) { fs::remove_all(f.path()); },
                  "does not exist"},
        BadFolder{"NotAFolder",
                  [](const DictionaryFolder& f) {
                    fs::remove_all(f.path());
                    WriteFileBytes(f.path(), "x");
                  },
                  "is not a folder"},
        BadFolder{"Empty",
                  [](const DictionaryFolder& f) {
                    for (const char* name : kDataFileNames) fs::remove(f.File(name));
                  },
                  "VOKADICS.DAT, VOKADICZ.DAT, VOKADICE.DAT"},
        BadFolder{"LacksAFile",
                  [](const DictionaryFolder& f) { fs::remove(f.File(kPhraseTextFile)); },
                  "does not hold a dictionary: VOKADIC8.DAT is missing"},
        BadFolder{"TableCutShort",
                  [](const DictionaryFolder& f) {
                    fs::resize_file(f.File(kWordTableFile), 100);
                  },
                  "VOKADICS.DAT: only 100 bytes"},
        BadFolder{"GroupsPastTheBody",
                  [](const DictionaryFolder& f) {
                    std::string table = ReadFileBytes(f.File(kPhraseTableFile));
                    table.resize(table.size() - 3);
                    WriteFileBytes(f.File(kPhraseTableFile), table);
                  },
                  "VOKADICZ.DAT offset 396: the groups end at body offset 18, past the end"},
        BadFolder{"PointersCutShort",
                  [](const DictionaryFolder& f) {
                    fs::resize_file(f.File(kChinesePointerFile), kPointerRecordBytes);
                  },
                  "VOKADICV.DAT: holds 1 records for 2 entries"},
        BadFolder{"NoEntries",
                  [](const DictionaryFolder& f) {
                    WriteFixture(writer::Dictionary{}, f.path());
                  },
                  "its tables are empty"}),
    [](const ::testing::TestParamInfo<BadFolder>& info) { return std::string(info.param.name); });

TEST(HostDictionary, NamesTheFolderBesideTheLibraryWhenItHoldsNoDictionary) {
  // A copy of the program whose library folder is empty: the engine would
  // load, find no tables and answer nothing; the host says why instead.
  TempDir root;
  fs::create_directories(fs::path(root.path()) / "bin");
  fs::create_directories(fs::path(root.path()) / "lib");
  const fs::path program = fs::path(root.path()) / "bin" / "vokadic";
  fs::copy_file(HostProgram(), program);
  fs::copy_file(VOKADIC_LIBRARY_PATH, fs::path(root.path()) / "lib" /
                                          fs::path(VOKADIC_LIBRARY_PATH).filename());
  fs::create_symlink(fs::path(VOKADIC_LIBRARY_PATH).filename(),
                     fs::path(root.path()) / "lib" / "libvokadic.so.0");
  const Finished run = RunTool(program.string(), {"apple"});
  EXPECT_EQ(run.status, kTrouble);
  EXPECT_NE(run.err.find("no dictionary beside the library"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--dict"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace vokadic::test
