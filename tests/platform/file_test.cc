// File access and the module's own path.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fixture.h"

namespace vokadic::platform {
namespace {

TEST(PlatformFile, OpenSeekReadAndLength) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("f"), "0123456789");
  const std::string path = dir.File("f");
  FileHandle file = OpenFile(path.c_str());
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
  EXPECT_EQ(OpenFile(dir.File("none").c_str()), kInvalidFile);
  char buffer[4];
  EXPECT_EQ(ReadFile(kInvalidFile, buffer, 4), -1);
  EXPECT_EQ(FileLength(kInvalidFile), -1);
}

std::string ReadAll(FileHandle file, int32_t offset, int32_t count) {
  std::string bytes(static_cast<size_t>(count), '\0');
  if (SeekFile(file, offset) != offset) return "seek failed";
  const int32_t got = ReadFile(file, bytes.data(), count);
  bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return bytes;
}

std::string ReadPath(const std::string& path, int32_t count = 16) {
  const FileHandle file = OpenFile(path.c_str());
  if (file == kInvalidFile) return "no file";
  std::string bytes = ReadAll(file, 0, count);
  CloseFile(file);
  return bytes;
}

class HeldFiles : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseFiles(); }
  test::TempDir dir_;
};

TEST_F(HeldFiles, HandlesOfOnePathKeepTheirOwnPositions) {
  test::WriteFileBytes(dir_.File("f"), "abcdefghij");
  const std::string path = dir_.File("f");
  const FileHandle first = OpenFile(path.c_str());
  const FileHandle second = OpenFile(path.c_str());
  ASSERT_NE(first, kInvalidFile);
  ASSERT_NE(second, kInvalidFile);
  EXPECT_EQ(ReadAll(first, 2, 3), "cde");
  EXPECT_EQ(ReadAll(second, 6, 2), "gh");
  char next[2] = {};
  EXPECT_EQ(ReadFile(first, next, 2), 2);  // from where the first read ended
  EXPECT_EQ(std::string(next, 2), "fg");
  CloseFile(first);
  EXPECT_EQ(ReadAll(second, 0, 1), "a");  // one handle's close leaves the other
  CloseFile(second);
}

TEST_F(HeldFiles, FileReplacedByRenameIsSeenOnlyAfterRelease) {
  const std::string path = dir_.File("f");
  test::WriteFileBytes(path, "old contents");
  EXPECT_EQ(ReadPath(path), "old contents");
  test::WriteFileBytes(dir_.File("new"), "new!");
  ASSERT_EQ(std::rename(dir_.File("new").c_str(), path.c_str()), 0);
  EXPECT_EQ(ReadPath(path), "old contents");
  const FileHandle file = OpenFile(path.c_str());
  EXPECT_EQ(FileLength(file), 12);  // the length of what is read, too
  CloseFile(file);
  ReleaseFiles();
  EXPECT_EQ(ReadPath(path), "new!");
}

TEST_F(HeldFiles, FailedOpenIsTriedAgain) {
  const std::string path = dir_.File("later");
  EXPECT_EQ(ReadPath(path), "no file");
  test::WriteFileBytes(path, "here now");
  EXPECT_EQ(ReadPath(path), "here now");
}

TEST_F(HeldFiles, OnlyRegularFilesOpenAndNothingWaits) {
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(OpenFile(fifo.c_str()), kInvalidFile);  // without a writer: returns at once
  EXPECT_EQ(OpenFile(dir_.path().c_str()), kInvalidFile);
  EXPECT_EQ(OpenFile("/dev/zero"), kInvalidFile);
}

TEST_F(HeldFiles, ManyPathsAndManyHandlesAtOnce) {
  // More paths than are held and more handles than are pooled: the rest
  // are opened for their one use, and all read alike.
  constexpr int kPaths = 40;
  std::vector<FileHandle> open;
  for (int i = 0; i < kPaths; ++i) {
    const std::string path = dir_.File("f" + std::to_string(i));
    test::WriteFileBytes(path, "file " + std::to_string(i));
    open.push_back(OpenFile(path.c_str()));
    ASSERT_NE(open.back(), kInvalidFile) << i;
  }
  for (int i = 0; i < kPaths; ++i) {
    EXPECT_EQ(ReadAll(open[i], 0, 16), "file " + std::to_string(i));
    EXPECT_EQ(FileLength(open[i]), static_cast<int32_t>(5 + std::to_string(i).size()));
  }
  for (FileHandle file : open) CloseFile(file);
}

TEST(PlatformModule, PathOfTheModuleHoldingAnAddress) {
  static int inThisProgram;
  char path[kModulePathCapacity];
  const size_t length = ModuleFileName(&inThisProgram, path, sizeof path);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::strlen(path), length);
  EXPECT_NE(std::string(path).find("platform_tests"), std::string::npos) << path;

  // A buffer too small for the path gets nothing rather than a cut path.
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(ModuleFileName(&inThisProgram, small, sizeof small), 0u);
  EXPECT_EQ(small[0], '\0');
}

TEST(PlatformHeap, InjectedFailuresAndZeroBytes) {
  EXPECT_EQ(HeapAllocate(0), nullptr);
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
