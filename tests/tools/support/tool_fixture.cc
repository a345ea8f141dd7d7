#include "tool_fixture.h"

#include <gtest/gtest.h>

#include "encoding/gb2312_encoder.h"
#include "writer/link_derivation.h"

namespace vokadic::test {
namespace {

constexpr char kNoFolder[] = "/nonexistent/vokadic-test";

}  // namespace

std::string Gb(const std::string& utf8) {
  static encoding::Gb2312Encoder encoder;
  std::string gb2312, why;
  EXPECT_TRUE(encoder.Encode(utf8, &gb2312, &why)) << why;
  return gb2312;
}

writer::Dictionary SmallDictionary() {
  writer::Dictionary d;
  d.words = {{"apple", Gb("n. 苹果"), {}},
             {"apply", Gb("v. 申请; 应用"), {}},
             {"coat", Gb("n. 外套"), {}},
             {"run", Gb("v. 跑"), {}},
             {"take", Gb("v. 拿"), {}}};
  d.phrases = {{"take off", Gb("脱下")}, {"look after", Gb("照顾")}};
  d.chinese = {{Gb("苹果"), "n. apple"}, {Gb("外套"), "n. coat"}};
  writer::DeriveLinks(&d);
  return d;
}

DictionaryFolder::DictionaryFolder() : DictionaryFolder(SmallDictionary()) {}

DictionaryFolder::DictionaryFolder(const writer::Dictionary& dictionary) {
  WriteFixture(dictionary, dir_.path());
}

std::string HostProgram() { return VOKADIC_HOST_PROGRAM; }
std::string CheckProgram() { return VOKADIC_CHECK_PROGRAM; }
std::string DumpProgram() { return VOKADIC_DUMP_PROGRAM; }
std::string BuildProgram() { return VOKADIC_BUILD_PROGRAM; }
std::string SampleSource() { return VOKADIC_SAMPLE_SOURCE; }

Finished RunTool(const std::string& program, const std::vector<std::string>& args,
             const std::string& input, const std::vector<std::string>& environment) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // The user's own dictionary settings stay out of the tests; a test that
  // wants them sets them again (later entries win).
  std::vector<std::string> isolated{"VOKADIC_DICT", "XDG_CONFIG_HOME=" + std::string(kNoFolder),
                                    "XDG_DATA_HOME=" + std::string(kNoFolder),
                                    "XDG_DATA_DIRS=" + std::string(kNoFolder),
                                    "XDG_STATE_HOME=" + std::string(kNoFolder),
                                    "XDG_CACHE_HOME=" + std::string(kNoFolder)};
  isolated.insert(isolated.end(), environment.begin(), environment.end());
  return RunProgram(argv, input, isolated);
}

}  // namespace vokadic::test
