// File access and the module's own path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "support/fixture.h"

namespace vokadic::platform {
namespace {

TEST(PlatformFile, OpenSeekReadAndLength) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("f"), "0123456789");
  const std::string path = dir.File("f");
  FileHandle file = OpenFile(nullptr, path.c_str());
  ASSERT_NE(file, kInvalidFile);
  EXPECT_EQ(FileLength(file), 10);
  EXPECT_EQ(SeekFile(file, 7), 7);
  char buffer[8] = {};
  EXPECT_EQ(ReadFile(file, buffer, 8), 3);  // only what the file holds
  EXPECT_STREQ(buffer, "789");
  EXPECT_EQ(SeekFile(file, 20), 20);       // past the end: reads nothing
  EXPECT_EQ(ReadFile(file, buffer, 4), 0);
  EXPECT_EQ(SeekFile(file, -1), -1);
  CloseFile(file);
}

TEST(PlatformFile, MissingFileCannotBeOpened) {
  test::TempDir dir;
  EXPECT_EQ(OpenFile(nullptr, dir.File("none").c_str()), kInvalidFile);
  char buffer[4];
  EXPECT_EQ(ReadFile(kInvalidFile, buffer, 4), -1);
  EXPECT_EQ(FileLength(kInvalidFile), -1);
}

TEST(PlatformModule, PathOfTheModuleHoldingAnAddress) {
  // Static, so its address lies in the program's image; a local's would lie on the stack, in no
  // module.
  static int inThisProgram;
  char path[kModulePathCapacity];
  const size_t length = ModuleFileName(&inThisProgram, path, sizeof path);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::strlen(path), length);
  EXPECT_NE(std::string(path).find("platform_tests"), std::string::npos) << path;

  // A buffer too small for the path gets nothing rather than a cut path.
  char small[4] = {'x', 'x', 'x', 'x'};
  // The path contains "platform_tests", 14 characters by itself, so four bytes cannot hold it.
  EXPECT_EQ(ModuleFileName(&inThisProgram, small, sizeof small), 0u);
  EXPECT_EQ(small[0], '\0');
}

TEST(PlatformHeap, InjectedFailuresAndZeroBytes) {
  EXPECT_EQ(HeapAllocate(0), nullptr);
  // The next allocation succeeds, the one after it fails, and the third succeeds again. The
  // zero-byte request comes before this call, so it uses up neither count.
  InjectHeapFailures(1, 1);
  void* granted = HeapAllocate(8);
  EXPECT_NE(granted, nullptr);
  EXPECT_EQ(HeapAllocate(8), nullptr);
  void* again = HeapAllocate(8);
  EXPECT_NE(again, nullptr);
  HeapRelease(granted);
  HeapRelease(again);
}

}  // namespace
}  // namespace vokadic::platform
