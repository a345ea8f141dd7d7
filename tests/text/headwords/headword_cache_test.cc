// The headword index kept in a cache file between processes: written on
// the first load, mapped on the next, built anew when the dictionary has
// changed or the file is damaged, and never needed to answer.
#include "text/headwords/headword_cache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "encoding/gb2312_encoder.h"
#include "text/headwords/headword_image.h"
#include "text/headwords/headword_index.h"
#include "store/format.h"
#include "support/fixture.h"
#include "writer/link_derivation.h"

namespace vokadic::text {
namespace {

namespace fs = std::filesystem;

std::string Gb(const std::string& utf8) {
  encoding::Gb2312Encoder encoder;
  std::string out, why;
  EXPECT_TRUE(encoder.Encode(utf8, &out, &why)) << why;
  return out;
}

writer::Dictionary Words(const std::vector<std::string>& english) {
  writer::Dictionary d;
  for (const std::string& word : english) d.words.push_back({word, Gb("n. 词"), {}});
  d.chinese = {{Gb("苹果"), "apple"}, {Gb("外套"), "coat"}};
  writer::DeriveLinks(&d);
  return d;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class Cache : public ::testing::Test {
 protected:
  Cache() : cache_(cacheRoot_.path() + "/vokadic") {
    test::WriteFixture(Words({"apple", "Apple", "apply", "ape", "take"}), dict_.path());
  }

  // A new index, as a later process loads it.
  HeadwordIndex Load() {
    HeadwordIndex index;
    std::string error;
    EXPECT_TRUE(index.Load({dict_.path()}, cache_, &error)) << error;
    return index;
  }
  std::string WordsFile() const { return cache_.PathOf({dict_.path()}, "words"); }
  std::string HanFile() const { return cache_.PathOf({dict_.path()}, "han"); }

  test::TempDir dict_, cacheRoot_;
  HeadwordCache cache_;
};

const std::vector<std::string> kEnglish{"ape", "Apple", "apple", "apply", "take"};

TEST_F(Cache, WrittenOnTheFirstLoadAndMappedOnTheNext) {
  const HeadwordIndex first = Load();
  EXPECT_FALSE(first.fromCache());
  ASSERT_TRUE(fs::exists(WordsFile()));
  const auto written = fs::last_write_time(WordsFile());

  const HeadwordIndex second = Load();
  EXPECT_TRUE(second.fromCache());
  EXPECT_EQ(second.WithPrefix("a", SIZE_MAX), first.WithPrefix("a", SIZE_MAX));
  EXPECT_EQ(second.WithPrefix("", SIZE_MAX).size(), kEnglish.size() + 2);
  EXPECT_EQ(fs::last_write_time(WordsFile()), written);  // read, not written again
}

// The Han headwords have a file of their own, written when first needed,
// whether the rest came from the tables or from the cache.
TEST_F(Cache, HanHeadwordsAreCachedWhenFirstNeeded) {
  for (const bool wordsCached : {false, true}) {
    SCOPED_TRACE(wordsCached ? "English keys from the cache" : "English keys from the tables");
    fs::remove_all(cacheRoot_.path() + "/vokadic");
    if (wordsCached) Load();
    const HeadwordIndex built = Load();
    EXPECT_EQ(built.fromCache(), wordsCached);
    EXPECT_FALSE(fs::exists(HanFile()));
    EXPECT_EQ(built.WithPrefix("苹", SIZE_MAX), std::vector<std::string>{"苹果"});
    ASSERT_TRUE(fs::exists(HanFile()));
    const auto written = fs::last_write_time(HanFile());

    const HeadwordIndex mapped = Load();
    EXPECT_EQ(mapped.WithPrefix("", SIZE_MAX), built.WithPrefix("", SIZE_MAX));
    EXPECT_EQ(fs::last_write_time(HanFile()), written);
  }
}

TEST_F(Cache, ADictionaryChangedSinceIsReadAgain) {
  Load();
  test::WriteFixture(Words({"apple", "zebra"}), dict_.path());
  const HeadwordIndex changed = Load();
  EXPECT_FALSE(changed.fromCache());
  EXPECT_EQ(changed.WithPrefix("", 2), (std::vector<std::string>{"apple", "zebra"}));
  // The file now holds the new dictionary's index, in place of the old:
  // none is left beside it.
  const HeadwordIndex again = Load();
  EXPECT_TRUE(again.fromCache());
  EXPECT_EQ(again.WithPrefix("", 2), (std::vector<std::string>{"apple", "zebra"}));
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(cacheRoot_.path() + "/vokadic")) {
    files.insert(entry.path().string());
  }
  EXPECT_EQ(files, (std::set<std::string>{WordsFile(), HanFile()}));
}

TEST_F(Cache, EachDictionaryStackHasItsOwnFile) {
  test::TempDir other;
  test::WriteFixture(Words({"zebra"}), other.path());
  Load();
  HeadwordIndex index;
  std::string error;
  ASSERT_TRUE(index.Load({other.path()}, cache_, &error)) << error;
  EXPECT_FALSE(index.fromCache());
  EXPECT_EQ(index.WithPrefix("", 1), std::vector<std::string>{"zebra"});
  HeadwordIndex both;
  ASSERT_TRUE(both.Load({other.path(), dict_.path()}, cache_, &error)) << error;
  EXPECT_FALSE(both.fromCache());
  EXPECT_EQ(Load().WithPrefix("", 1), std::vector<std::string>{"ape"});
}

// A damaged file is outside input: it is passed over, the index built from
// the tables as if there were none, and a sound file written in its place.
TEST_F(Cache, ADamagedFileIsRebuiltNeverRead) {
  Load();
  const std::string sound = ReadAll(WordsFile());
  ASSERT_GT(sound.size(), sizeof(ImageHeader));
  ImageHeader header;
  std::memcpy(&header, sound.data(), sizeof header);
  const auto field = [](size_t offset, uint64_t value, size_t bytes) {
    return [=](std::string* file) { std::memcpy(file->data() + offset, &value, bytes); };
  };
  const auto firstGroup = [&](size_t offset, uint64_t value, size_t bytes) {
    return field(header.groupsAt + offset, value, bytes);
  };
  // The first group with keys: where it is described, its first key's
  // headwords, where its keys of each first byte begin.
  size_t withKeys = 0, entryAt = 0, startsAt = 0;
  for (size_t g = 0; g < header.narrowGroups; ++g) {
    ImageGroup group;
    entryAt = header.groupsAt + g * sizeof group;
    std::memcpy(&group, sound.data() + entryAt, sizeof group);
    if (group.count > 0 && group.length > 0) {
      withKeys = group.firstWordAt;
      startsAt = group.firstByteStartsAt;
      break;
    }
  }
  ASSERT_NE(withKeys, 0u);
  ASSERT_NE(startsAt, 0u);
  const struct {
    const char* name;
    std::function<void(std::string*)> damage;
  } damages[] = {
      {"empty", [](std::string* f) { f->clear(); }},
      {"shorter than a header", [](std::string* f) { f->resize(sizeof(ImageHeader) - 1); }},
      {"cut in half", [](std::string* f) { f->resize(f->size() / 2); }},
      {"run on", [](std::string* f) { f->append(kImageAlignment, '\0'); }},
      {"not a headword index", [](std::string* f) { (*f)[0] = 'X'; }},
      {"another version", field(offsetof(ImageHeader, version), kImageVersion + 1, sizeof(uint32_t))},
      {"another byte order", field(offsetof(ImageHeader, byteOrder), 0x04030201, sizeof(uint32_t))},
      {"groups past the end", field(offsetof(ImageHeader, groupsAt), uint64_t{1} << 40, sizeof(uint64_t))},
      {"too many groups", field(offsetof(ImageHeader, narrowGroups), UINT32_MAX, sizeof(uint32_t))},
      {"texts past the end", field(offsetof(ImageHeader, textsBytes), uint64_t{1} << 40, sizeof(uint64_t))},
      {"a misaligned section", field(offsetof(ImageHeader, wordsAt), header.wordsAt + 1, sizeof(uint64_t))},
      {"headwords past the part",
       field(offsetof(ImageHeader, wordCount), header.wordCount + 1000, sizeof(uint32_t))},
      {"identity of other files", [&](std::string* f) { (*f)[header.identityAt] ^= 1; }},
      {"a key count past the end", firstGroup(offsetof(ImageGroup, count), UINT32_MAX, sizeof(uint32_t))},
      {"counts past the end", firstGroup(offsetof(ImageGroup, countsAt), uint64_t{1} << 40, sizeof(uint64_t))},
      {"a group of another length", firstGroup(offsetof(ImageGroup, length), 7, sizeof(uint32_t))},
      {"a key's headwords backwards", field(withKeys, UINT32_MAX, sizeof(uint32_t))},
      {"no first bytes", field(entryAt + offsetof(ImageGroup, firstByteStartsAt), 0, sizeof(uint64_t))},
      {"first bytes backwards", field(startsAt + sizeof(uint32_t), UINT32_MAX, sizeof(uint32_t))},
      {"first bytes past the keys", field(startsAt + kFirstBytes * sizeof(uint32_t), UINT32_MAX, sizeof(uint32_t))},
      {"a headword outside the texts", field(header.wordsAt, header.textsBytes + 1, sizeof(uint32_t))},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.name);
    std::string file = sound;
    d.damage(&file);
    WriteAll(WordsFile(), file);
    const HeadwordIndex index = Load();
    EXPECT_FALSE(index.fromCache());
    EXPECT_EQ(index.WithPrefix("", kEnglish.size()), kEnglish);
    EXPECT_EQ(ReadAll(WordsFile()), sound);
  }
}

TEST_F(Cache, AFolderThatCannotBeMadeMeansNoCache) {
  const std::string file = cacheRoot_.File("a-file");
  WriteAll(file, "not a folder");
  const HeadwordCache unwritable(file + "/vokadic");
  for (int load = 0; load < 2; ++load) {
    HeadwordIndex index;
    std::string error;
    ASSERT_TRUE(index.Load({dict_.path()}, unwritable, &error)) << error;
    EXPECT_FALSE(index.fromCache());
    EXPECT_EQ(index.WithPrefix("", kEnglish.size()), kEnglish);
  }
  EXPECT_EQ(ReadAll(file), "not a folder");
}

TEST_F(Cache, TablesThatCannotBeReadAreStillAnError) {
  Load();
  fs::remove(fs::path(dict_.path()) / kWordTableFile);
  HeadwordIndex index;
  std::string error;
  EXPECT_FALSE(index.Load({dict_.path()}, cache_, &error));
  EXPECT_NE(error.find(kWordTableFile), std::string::npos) << error;
}

}  // namespace
}  // namespace vokadic::text
