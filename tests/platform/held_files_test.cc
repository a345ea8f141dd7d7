// The POSIX backend's held files: each data file is opened once and kept
// until the engine releases them, and only regular files are opened.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/fixture.h"

namespace vokadic::platform {
namespace {

std::string ReadAll(FileHandle file, int32_t offset, int32_t count) {
  std::string bytes(static_cast<size_t>(count), '\0');
  if (SeekFile(file, offset) != offset) return "seek failed";
  const int32_t got = ReadFile(file, bytes.data(), count);
  bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return bytes;
}

std::string ReadPath(HeldFileSet held, const std::string& path, int32_t count = 16) {
  const FileHandle file = OpenFile(held, path.c_str());
  if (file == kInvalidFile) return "no file";
  std::string bytes = ReadAll(file, 0, count);
  CloseFile(file);
  return bytes;
}

class HeldFiles : public ::testing::Test {
 protected:
  ~HeldFiles() override { DestroyHeldFiles(held_); }
  void TearDown() override { ReleaseFiles(held_); }
  test::TempDir dir_;
  HeldFileSet held_ = CreateHeldFiles();
};

TEST_F(HeldFiles, HandlesOfOnePathKeepTheirOwnPositions) {
  test::WriteFileBytes(dir_.File("f"), "abcdefghij");
  const std::string path = dir_.File("f");
  const FileHandle first = OpenFile(held_, path.c_str());
  const FileHandle second = OpenFile(held_, path.c_str());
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

// A read in place delivers what ReadFile delivers from the same position,
// moves the position as it does, and stops at the end of the file; with
// reads by pread there is no place to read from.
TEST_F(HeldFiles, ReadsInPlaceDeliverWhatReadFileDelivers) {
  test::WriteFileBytes(dir_.File("f"), "abcdefghij");
  const std::string path = dir_.File("f");
  struct Case {
    int32_t offset, count;
    std::string bytes;
  };
  const Case cases[] = {{0, 4, "abcd"}, {6, 10, "ghij"}, {10, 3, ""}, {12, 1, ""}, {3, 0, ""}};
  const FileHandle file = OpenFile(held_, path.c_str());
  ASSERT_NE(file, kInvalidFile);
  for (const Case& c : cases) {
    EXPECT_EQ(ReadAll(file, c.offset, c.count), c.bytes) << c.offset;
    ASSERT_EQ(SeekFile(file, c.offset), c.offset);
    int32_t available = -1;
    const uint8_t* at = ReadInPlace(file, c.count, &available);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), static_cast<size_t>(available)),
              c.bytes) << c.offset;
    char next = 0;
    const int32_t after = ReadFile(file, &next, 1);
    const int64_t end = int64_t{c.offset} + c.count;
    EXPECT_EQ(after, end < 10 ? 1 : 0) << c.offset;
    if (after == 1) {
      EXPECT_EQ(next, "abcdefghij"[end]) << c.offset;
    }
  }
  CloseFile(file);
  ReleaseFiles(held_);
  UseMappedReads(false);
  const FileHandle preading = OpenFile(held_, path.c_str());
  int32_t available = -1;
  EXPECT_EQ(ReadInPlace(preading, 4, &available), nullptr);
  EXPECT_EQ(available, 0);
  CloseFile(preading);
  ReleaseFiles(held_);
  UseMappedReads(true);
}

// A file held unmapped for its length is read through the cache of its
// blocks: reads that start and end inside a block, across blocks, at and
// past the end of the file deliver what a mapping delivers, and still do
// after more blocks were read than the cache holds (each read once, then
// all again in reverse), and after the mapped files' pages were let go.
TEST_F(HeldFiles, ReadsThroughTheBlockCacheDeliverWhatAMappingDelivers) {
  constexpr int32_t kBlock = 512;    // the cache's block (the cases hold for any)
  constexpr int32_t kBlocks = 3000;  // more than the cache holds
  std::string bytes(static_cast<size_t>(kBlocks * kBlock + 123), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 5);
  const std::string path = dir_.File("large");
  test::WriteFileBytes(path, bytes);
  test::WriteFileBytes(dir_.File("small"), "abcdefghij");
  const int32_t size = static_cast<int32_t>(bytes.size());
  struct Case {
    int32_t offset, count;
  };
  const Case cases[] = {{0, 10},           {100, kBlock},      {kBlock - 1, 2},
                        {kBlock, kBlock},  {5000, 3 * kBlock}, {size - 50, 50},
                        {size - 50, 500},  {size, 10},         {size + kBlock, 1}};
  const auto expected = [&](int32_t offset, int32_t count) {
    return offset >= size ? std::string() : bytes.substr(static_cast<size_t>(offset),
                                                         static_cast<size_t>(count));
  };
  MapFilesUpTo(kBlock);
  const FileHandle file = OpenFile(held_, path.c_str());
  ASSERT_NE(file, kInvalidFile);
  int32_t available = -1;
  EXPECT_EQ(ReadInPlace(file, 4, &available), nullptr);  // not mapped
  for (const Case& c : cases) EXPECT_EQ(ReadAll(file, c.offset, c.count), expected(c.offset, c.count)) << c.offset;
  for (int32_t block = 0; block < kBlocks; ++block)
    ASSERT_EQ(ReadAll(file, block * kBlock + 17, 40), expected(block * kBlock + 17, 40)) << block;
  for (int32_t block = kBlocks - 1; block >= 0; --block)
    ASSERT_EQ(ReadAll(file, block * kBlock + 400, 200), expected(block * kBlock + 400, 200)) << block;
  EXPECT_EQ(ReadPath(held_, dir_.File("small")), "abcdefghij");  // short: mapped
  ReleaseHeldPages(held_);
  EXPECT_EQ(ReadPath(held_, dir_.File("small")), "abcdefghij");
  for (const Case& c : cases) EXPECT_EQ(ReadAll(file, c.offset, c.count), expected(c.offset, c.count)) << c.offset;
  CloseFile(file);
  ReleaseFiles(held_);
  MapFilesUpTo(INT64_MAX);
}

TEST_F(HeldFiles, FileReplacedByRenameIsSeenOnlyAfterRelease) {
  const std::string path = dir_.File("f");
  test::WriteFileBytes(path, "old contents");
  EXPECT_EQ(ReadPath(held_, path), "old contents");
  test::WriteFileBytes(dir_.File("new"), "new!");
  ASSERT_EQ(std::rename(dir_.File("new").c_str(), path.c_str()), 0);
  EXPECT_EQ(ReadPath(held_, path), "old contents");
  const FileHandle file = OpenFile(held_, path.c_str());
  EXPECT_EQ(FileLength(file), 12);  // the length of what is read, too
  CloseFile(file);
  ReleaseFiles(held_);
  EXPECT_EQ(ReadPath(held_, path), "new!");
}

// Each set holds its own files: an engine opened after a rebuild reads the
// new files while one opened before goes on reading the old, and letting
// one set go leaves the other's files open.
TEST_F(HeldFiles, EachSetHoldsItsOwnFiles) {
  const std::string path = dir_.File("f");
  test::WriteFileBytes(path, "old contents");
  ASSERT_NE(held_, nullptr);
  EXPECT_EQ(ReadPath(held_, path), "old contents");
  test::WriteFileBytes(dir_.File("new"), "new!");
  ASSERT_EQ(std::rename(dir_.File("new").c_str(), path.c_str()), 0);
  HeldFileSet later = CreateHeldFiles();
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(ReadPath(later, path), "new!");
  EXPECT_EQ(ReadPath(held_, path), "old contents");
  DestroyHeldFiles(later);
  EXPECT_EQ(ReadPath(held_, path), "old contents");
  // Without a set every handle opens the file as it is now.
  EXPECT_EQ(ReadPath(nullptr, path), "new!");
}

TEST_F(HeldFiles, FailedOpenIsTriedAgain) {
  const std::string path = dir_.File("later");
  EXPECT_EQ(ReadPath(held_, path), "no file");
  test::WriteFileBytes(path, "here now");
  EXPECT_EQ(ReadPath(held_, path), "here now");
}

TEST_F(HeldFiles, OnlyRegularFilesOpenAndNothingWaits) {
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(OpenFile(held_, fifo.c_str()), kInvalidFile);  // without a writer: returns at once
  EXPECT_EQ(OpenFile(held_, dir_.path().c_str()), kInvalidFile);
  EXPECT_EQ(OpenFile(held_, "/dev/zero"), kInvalidFile);
}

TEST_F(HeldFiles, ManyPathsAndManyHandlesAtOnce) {
  // More paths than are held and more handles than are pooled: the rest
  // are opened for their one use, and all read alike.
  constexpr int kPaths = 40;
  std::vector<FileHandle> open;
  for (int i = 0; i < kPaths; ++i) {
    const std::string path = dir_.File("f" + std::to_string(i));
    test::WriteFileBytes(path, "file " + std::to_string(i));
    open.push_back(OpenFile(held_, path.c_str()));
    ASSERT_NE(open.back(), kInvalidFile) << i;
  }
  for (int i = 0; i < kPaths; ++i) {
    EXPECT_EQ(ReadAll(open[i], 0, 16), "file " + std::to_string(i));
    EXPECT_EQ(FileLength(open[i]), static_cast<int32_t>(5 + std::to_string(i).size()));
  }
  for (FileHandle file : open) CloseFile(file);
}

TEST_F(HeldFiles, ThreadsOpeningAtOnceEachReadTheirOwnBytes) {
  // The first opens race to hold the same files, the held ones are found
  // without a lock and the pooled cursors are claimed by flags: a cursor or
  // slot handed to two threads at once shows as bytes from the wrong place.
  // More paths than are held, and two handles at a time per thread, so the
  // one-use files and the cursors from the heap are in the mix too.
  constexpr int kPaths = 24;
  constexpr int kThreads = 8;
  constexpr int kRounds = 400;
  std::vector<std::string> paths;
  for (int i = 0; i < kPaths; ++i) {
    paths.push_back(dir_.File("file" + std::to_string(i)));
    test::WriteFileBytes(paths.back(), std::string(64, static_cast<char>('A' + i)) + "end");
  }
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const int a = (t + round) % kPaths, b = (t * 7 + round * 3) % kPaths;
        const FileHandle first = OpenFile(held_, paths[a].c_str());
        const FileHandle second = OpenFile(held_, paths[b].c_str());
        const int32_t at = round % 60;
        if (ReadAll(first, at, 4) != std::string(4, static_cast<char>('A' + a))) ++wrong[t];
        if (ReadAll(second, 64, 3) != "end") ++wrong[t];
        if (ReadAll(first, 62, 5) != std::string(2, static_cast<char>('A' + a)) + "end") ++wrong[t];
        CloseFile(second);
        CloseFile(first);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
}  // namespace vokadic::platform
