// The config file is read only when it is a regular file within its
// limit: /dev/zero, a FIFO, a file of more than a MiB and a link that
// leads to itself are each refused with a line saying so, at once and
// without reading them; a NUL byte in a value is named.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "text/engine/host_config.h"
#include "tool_fixture.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

struct ConfigCase {
  const char* name;
  std::function<void(const fs::path& config)> make;
  int status;
  std::string said;  // a part of standard error
};

class ConfigFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigFile, IsRefusedUnlessARegularFileWithinItsLimit) {
  const ConfigCase& c = GetParam();
  TempDir home;
  const fs::path config = fs::path(home.path()) / "vokadic/config";
  fs::create_directories(config.parent_path());
  c.make(config);
  const DictionaryFolder dictionary;
  const Finished run = RunTool(HostProgram(), {"--dict", dictionary.path(), "--info"}, "",
                               {"XDG_CONFIG_HOME=" + home.path()});
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  if (c.status != 0) {
    EXPECT_NE(run.err.find(config.string()), std::string::npos) << run.err;
  }
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

INSTANTIATE_TEST_SUITE_P(
    Host, ConfigFile,
    ::testing::Values(
        ConfigCase{"Zeros", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, 2,
                   "is not a regular file; not read"},
        ConfigCase{"Fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, 2,
                   "is not a regular file; not read"},
        ConfigCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, 2, "is not a regular file"},
        ConfigCase{"LargerThanTheLimit",
                   [](const fs::path& p) { Write(p, std::string(text::kMaxConfigBytes + 1, '#')); }, 2,
                   "is larger than 1048576 bytes; not read"},
        ConfigCase{"LinkToItself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, 2,
                   "is a loop of symbolic links"},
        ConfigCase{"LinksInACircle",
                   [](const fs::path& p) {
                     fs::create_symlink("other", p);
                     fs::create_symlink(p.filename(), p.parent_path() / "other");
                   },
                   2, "is a loop of symbolic links"},
        ConfigCase{"NulInAValue", [](const fs::path& p) { Write(p, std::string("json = y\0es\n", 12)); }, 2,
                   "line 1: a NUL byte in the value of json"},
        // What is allowed: a file at the limit, a link to a regular file,
        // a link to nothing (no config).
        ConfigCase{"AtTheLimit",
                   [](const fs::path& p) { Write(p, std::string(text::kMaxConfigBytes, '#')); }, 0, ""},
        ConfigCase{"LinkToARegularFile",
                   [](const fs::path& p) {
                     Write(p.parent_path() / "real", "json = no\n");
                     fs::create_symlink("real", p);
                   },
                   0, ""},
        ConfigCase{"DanglingLink", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, 0, ""}),
    [](const ::testing::TestParamInfo<ConfigCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vokadic::test
