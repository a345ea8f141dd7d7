// A small dictionary in a temporary folder, and the built programs that
// the end-to-end tests run on it.
#ifndef VOKADIC_TESTS_TOOLS_TOOL_FIXTURE_H_
#define VOKADIC_TESTS_TOOLS_TOOL_FIXTURE_H_

#include <string>
#include <vector>

#include "child_process.h"
#include "support/fixture.h"
#include "writer/dictionary_writer.h"

namespace vokadic::test {

// vokadic's exit statuses.
inline constexpr int kFound = 0;
inline constexpr int kNotFound = 1;
inline constexpr int kTrouble = 2;

// The GB2312 form of UTF-8 `utf8`; fails the test if it has none.
std::string Gb(const std::string& utf8);

// Headwords apple, apply, coat, run, take; phrases "take off" and
// "look after"; Chinese words 苹果 and 外套; links as the compiler derives
// them (take -> take off).
writer::Dictionary SmallDictionary();

// A folder holding SmallDictionary(), or another dictionary.
class DictionaryFolder {
 public:
  DictionaryFolder();
  explicit DictionaryFolder(const writer::Dictionary& dictionary);
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  TempDir dir_;
};

// The built programs.
std::string HostProgram();
std::string CheckProgram();
std::string DumpProgram();
std::string BuildProgram();
std::string SampleSource();

// Runs `program` with `args`, `environment` changing this process's
// environment ("NAME=value", or "NAME" to remove it) after VOKADIC_DICT is
// removed and the XDG config, data and state folders are pointed nowhere.
Finished RunTool(const std::string& program, const std::vector<std::string>& args,
             const std::string& input = "", const std::vector<std::string>& environment = {});

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_TOOLS_TOOL_FIXTURE_H_
