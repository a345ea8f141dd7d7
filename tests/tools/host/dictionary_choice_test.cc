// Which dictionaries vokadic uses without being told, and several used at
// once as a stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tool_fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;


// A dictionary holding `word` alone, glossed `gloss`, and 苹果 glossed
// with `gloss` too, so that answers tell the dictionaries apart.
writer::Dictionary OneWord(const std::string& word, const std::string& gloss) {
  writer::Dictionary d;
  d.words = {{word, Gb(gloss), {}}, {"apple", Gb("n. " + gloss), {}}};
  d.chinese = {{Gb("苹果"), Gb(gloss)}};
  writer::DeriveLinks(&d);
  return d;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// Each place to look holds a dictionary of its own; a case empties the
// places above the one it expects.
struct Place {
  const char* name;
  bool flag, variable, config, data, system;
  std::string reason;  // the "chosen by" line
  std::string word;    // found only in the chosen dictionary
};

class SearchOrder : public ::testing::TestWithParam<Place> {
 protected:
  SearchOrder()
      : flag_(OneWord("flagword", "旗")),
        variable_(OneWord("envword", "变")),
        config_(OneWord("configword", "配")) {
    const fs::path data = fs::path(home_.path()) / "data/vokadic";
    fs::create_directories(data);
    WriteFixture(OneWord("dataword", "数"), data.string());
    // A package's dictionary and its supplement, in the second folder of
    // $XDG_DATA_DIRS: the first, which holds none, is passed over.
    const fs::path system = fs::path(home_.path()) / "system/vokadic/dictionary";
    fs::create_directories(system / "extra");
    WriteFixture(OneWord("systemword", "系"), system.string());
    WriteFixture(OneWord("extraword", "补"), (system / "extra").string());
  }
  std::string ConfigFile() const { return home_.File("config/vokadic/config"); }

  TempDir home_;
  DictionaryFolder flag_, variable_, config_;
};

TEST_P(SearchOrder, TheFirstPlaceThatNamesADictionaryWins) {
  const Place& c = GetParam();
  std::vector<std::string> args;
  if (c.flag) args = {"--dict", flag_.path()};
  std::vector<std::string> environment{"HOME=" + home_.path(),
                                       "XDG_CONFIG_HOME=" + home_.File("config"),
                                       "XDG_DATA_HOME=" + home_.File(c.data ? "data" : "none"),
                                       "XDG_DATA_DIRS=relative:" + home_.File("none") + ":" +
                                           home_.File(c.system ? "system" : "none")};
  if (c.variable) environment.push_back("VOKADIC_DICT=" + variable_.path());
  if (c.config) WriteText(ConfigFile(), "# mine\ndictionary = " + config_.path() + "\n");

  std::vector<std::string> info = args;
  info.push_back("--info");
  const Finished shown = RunTool(HostProgram(), info, "", environment);
  ASSERT_EQ(shown.status, kFound) << shown.err;
  const std::string reason = c.config && c.reason.empty() ? ConfigFile() : c.reason;
  EXPECT_NE(shown.out.find("chosen by: " + reason + "\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("headwords "), std::string::npos) << shown.out;

  std::vector<std::string> lookup = args;
  lookup.push_back(c.word);
  const Finished found = RunTool(HostProgram(), lookup, "", environment);
  EXPECT_EQ(found.status, kFound) << found.out << found.err;
}

INSTANTIATE_TEST_SUITE_P(
    Host, SearchOrder,
    ::testing::Values(
        Place{"FlagWinsOverAll", true, true, true, true, true, "--dict", "flagword"},
        Place{"VariableOverConfig", false, true, true, true, true, "VOKADIC_DICT", "envword"},
        // The reason is the config file's path.
        Place{"ConfigOverDataFolder", false, false, true, true, true, "", "configword"},
        Place{"DataFolderOverSystem", false, false, false, true, true, "the data folder", "dataword"},
        Place{"SystemDataFolder", false, false, false, false, true, "the system data folder",
              "systemword"},
        // Its supplement is stacked after it, as open-dictionary.sh --deb installs the pair.
        Place{"SystemSupplement", false, false, false, false, true, "the system data folder",
              "extraword"},
        Place{"BesideTheLibrary", false, false, false, false, false,
              "the dictionary beside the library", "take"}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

TEST(HostConfig, OutputDefaultsAndBadLines) {
  TempDir home;
  DictionaryFolder dictionary;
  const std::vector<std::string> environment{"XDG_CONFIG_HOME=" + home.path()};
  const fs::path config = fs::path(home.path()) / "vokadic/config";
  // A relative folder is taken from the config file's folder.
  fs::create_symlink(dictionary.path(), fs::path(home.path()) / "vokadic-dict");
  WriteText(config, "dictionary = ../vokadic-dict\njson = yes   # for scripts\nsuggestions = 1\n");
  const Finished json = RunTool(HostProgram(), {"applz"}, "", environment);
  EXPECT_EQ(json.status, kNotFound) << json.err;
  EXPECT_EQ(nlohmann::json::parse(json.out)["suggestions"], nlohmann::json::array({"apple"}));
  // The command line sets a default back.
  const Finished text = RunTool(HostProgram(), {"--json=false", "apple"}, "", environment);
  EXPECT_EQ(text.out, "单词: apple\nn. 苹果\n") << text.err;
  // A related default goes where it has an effect, and is no error elsewhere.
  WriteText(config, "dictionary = ../vokadic-dict\nrelated = yes\n");
  const Finished related = RunTool(HostProgram(), {"take"}, "", environment);
  EXPECT_NE(related.out.find("相关词组: \ntake off\t脱下\n"), std::string::npos) << related.out;
  const Finished next = RunTool(HostProgram(), {"--json", "next", "apple"}, "", environment);
  ASSERT_EQ(next.status, kFound) << next.err;
  EXPECT_EQ(nlohmann::json::parse(next.out)["flags"]["related"], false) << next.out;

  const struct {
    std::string line, message;
  } bad[] = {{"dictionary", "expected NAME = VALUE"},
             {"json = maybe", "json is yes or no"},
             {"suggestions = 1000", "suggestions is a number from 0 to 100"},
             {"colour = red", "unknown setting \"colour\""}};
  for (const auto& b : bad) {
    WriteText(config, b.line + "\n");
    const Finished run = RunTool(HostProgram(), {"apple"}, "", environment);
    EXPECT_EQ(run.status, kTrouble) << b.line;
    EXPECT_NE(run.err.find(config.string() + " line 1: " + b.message), std::string::npos) << run.err;
    // Help never depends on the config file (man pages are written from it).
    EXPECT_EQ(RunTool(HostProgram(), {"--help"}, "", environment).status, 0);
  }
}

TEST(HostConfig, AMissingConfiguredDictionaryNamesWhereItCameFrom) {
  const Finished run =
      RunTool(HostProgram(), {"apple"}, "", {"VOKADIC_DICT=/nonexistent/dictionary"});
  EXPECT_EQ(run.status, kTrouble);
  EXPECT_NE(run.err.find("/nonexistent/dictionary does not exist (dictionary from VOKADIC_DICT)"),
            std::string::npos)
      << run.err;
}

TEST(HostStack, TheFirstDictionaryThatFindsAnswersAndAnswersNeverMix) {
  DictionaryFolder mine(OneWord("mineword", "我的"));
  DictionaryFolder open(OneWord("openword", "公开"));
  const auto Stack = [&](std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--dict", mine.path(), "--dict", open.path()});
    return RunTool(HostProgram(), args, input);
  };
  // Each request goes through both engines in turn, in one process: any
  // state shared between them would show as the other's answer.
  const Finished batch = Stack({}, "apple\nopenword\nmineword\n苹果\nopenword\napple\nnothing\n");
  EXPECT_EQ(batch.out,
            "单词: apple\nn. 我的\n\f\n"
            "单词: openword\n公开\n\f\n"
            "单词: mineword\n我的\n\f\n"
            "单词: 苹果\n我的\n\f\n"
            "单词: openword\n公开\n\f\n"
            "单词: apple\nn. 我的\n\f\n"
            "No entry for \"nothing\".\n\f\n");
  // Suggestions come from every dictionary of the stack.
  const Finished miss = Stack({"--json", "openwort"});
  EXPECT_EQ(nlohmann::json::parse(miss.out)["suggestions"], nlohmann::json::array({"openword"}));
  const Finished info = Stack({"--info"});
  EXPECT_NE(info.out.find("dictionary 1: " + mine.path()), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("dictionary 2: " + open.path()), std::string::npos) << info.out;
  // The other order, the other answer.
  const Finished swapped =
      RunTool(HostProgram(), {"--dict", open.path(), "--dict", mine.path(), "apple"});
  EXPECT_EQ(swapped.out, "单词: apple\nn. 公开\n");
}

}  // namespace
}  // namespace vokadic::test
