// vokadic-check on a sound dictionary, and on copies damaged at chosen
// bytes: each fault must be reported with its file and offset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/format.h"
#include "tool_fixture.h"

namespace vokadic::test {
namespace {

namespace fs = std::filesystem;

constexpr int kClean = 0;
constexpr int kFaulty = 1;
constexpr int kUsage = 2;

// The fixture's layout, as the writer lays it out: words by length then
// bytes (run, coat, take, apple, apply), phrases "take off" at body
// offset 0 and "look after" at 8, Chinese words 苹果 then 外套.
constexpr int32_t kTake = 2;
constexpr int32_t kRun = 0;

int32_t GroupOffset(const std::string& table, int32_t slot) {
  return static_cast<int32_t>(DecodeU32(reinterpret_cast<const uint8_t*>(table.data()) + 4 * slot));
}

void PutU32(const std::string& path, size_t offset, uint32_t value) {
  std::string bytes = ReadFileBytes(path);
  EncodeU32(reinterpret_cast<uint8_t*>(bytes.data()) + offset, value);
  WriteFileBytes(path, bytes);
}

void PutU16(const std::string& path, size_t offset, uint16_t value) {
  std::string bytes = ReadFileBytes(path);
  EncodeU16(reinterpret_cast<uint8_t*>(bytes.data()) + offset, value);
  WriteFileBytes(path, bytes);
}

void PutByte(const std::string& path, size_t offset, uint8_t value) {
  std::string bytes = ReadFileBytes(path);
  bytes[offset] = static_cast<char>(value);
  WriteFileBytes(path, bytes);
}

uint32_t U32At(const std::string& path, size_t offset) {
  return DecodeU32(reinterpret_cast<const uint8_t*>(ReadFileBytes(path).data()) + offset);
}

// Rewrites bytes of a scrambled table body or text in the clear.
void EditScrambled(const std::string& path, size_t start, size_t length,
                   void (*edit)(std::string* clear)) {
  std::string bytes = ReadFileBytes(path);
  std::string clear = bytes.substr(start, length);
  Descramble(reinterpret_cast<uint8_t*>(clear.data()), static_cast<int32_t>(clear.size()));
  edit(&clear);
  Descramble(reinterpret_cast<uint8_t*>(clear.data()), static_cast<int32_t>(clear.size()));
  bytes.replace(start, length, clear);
  WriteFileBytes(path, bytes);
}

// The directory record of word or Chinese ordinal n.
uint32_t DirectoryOffset(const DictionaryFolder& f, const char* pointers, int32_t n) {
  return U32At(f.File(pointers), static_cast<size_t>(n) * kPointerRecordBytes + kPointerDirectoryAt);
}
uint32_t LinkOffset(const DictionaryFolder& f) {
  return DirectoryOffset(f, kWordPointerFile, kTake) + kDirectoryRecordBytes;
}

std::string At(const char* file, int64_t offset) {
  return std::string(file) + " offset " + std::to_string(offset) + ": ";
}

struct Damage {
  const char* name;
  // Damages the folder and gives the line the report must hold.
  std::string (*apply)(const DictionaryFolder& folder);
  int status;
};

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, IsReportedWithFileAndOffset) {
  DictionaryFolder folder;
  const std::string expected = GetParam().apply(folder);
  const Finished run = RunTool(CheckProgram(), {folder.path()});
  EXPECT_EQ(run.status, GetParam().status) << run.out << run.err;
  EXPECT_NE(run.out.find(expected), std::string::npos)
      << "expected: " << expected << "\nreport:\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Check, Damaged,
    ::testing::Values(
        Damage{"UnsortedGroup",
               [](const DictionaryFolder& f) {
                 const std::string path = f.File(kWordTableFile);
                 const int32_t group5 = GroupOffset(ReadFileBytes(path), 4);
                 EditScrambled(path, kGroupTableBytes, static_cast<size_t>(group5) + 10,
                               [](std::string* body) {
                                 body->replace(body->size() - 10, 10, "applyapple");
                               });
                 return "error: " + At(kWordTableFile, kGroupTableBytes + group5 + 5) +
                        "headword 'apple' sorts before 'apply', which precedes it; the "
                        "searches rely on ascending byte order";
               },
               kFaulty},
        Damage{"DuplicateEntry",
               [](const DictionaryFolder& f) {
                 const std::string path = f.File(kWordTableFile);
                 const int32_t group5 = GroupOffset(ReadFileBytes(path), 4);
                 EditScrambled(path, kGroupTableBytes, static_cast<size_t>(group5) + 10,
                               [](std::string* body) {
                                 body->replace(body->size() - 10, 10, "appleapple");
                               });
                 return "error: " + At(kWordTableFile, kGroupTableBytes + group5 + 5) +
                        "headword 'apple' stands twice";
               },
               kFaulty},
        Damage{"GroupOfNoWholeEntries",
               [](const DictionaryFolder& f) {
                 const std::string path = f.File(kWordTableFile);
                 PutU32(path, 16, static_cast<uint32_t>(GroupOffset(ReadFileBytes(path), 4) + 1));
                 return "error: " + At(kWordTableFile, 16) +
                        "group 4 (entries of 4 bytes) spans 9 bytes, not a whole number of entries";
               },
               kFaulty},
        Damage{"GroupEndingBeforeItStarts",
               [](const DictionaryFolder& f) {
                 PutU32(f.File(kWordTableFile), 16, 1);
                 return "error: " + At(kWordTableFile, 16) +
                        "group 4 (entries of 4 bytes) ends at body offset 1, before it starts at 3";
               },
               kFaulty},
        // Offsets at the ends of the 32-bit range: a group's size is their
        // difference, which only 64 bits hold.
        Damage{"GroupStartingAtInt32Min",
               [](const DictionaryFolder& f) {
                 PutU32(f.File(kWordTableFile), 4 * 34, 0x80000000u);
                 return "error: " + At(kWordTableFile, 4 * 35) +
                        "group 35 (entries of 35 bytes) spans 2147483669 bytes, not a whole "
                        "number of entries";
               },
               kFaulty},
        Damage{"GroupFromInt32MinToInt32Max",
               [](const DictionaryFolder& f) {
                 PutU32(f.File(kWordTableFile), 4 * 33, 0x80000000u);
                 PutU32(f.File(kWordTableFile), 4 * 34, 0x7FFFFFFFu);
                 return "error: " + At(kWordTableFile, 4 * 34) +
                        "group 34 (entries of 34 bytes) spans 4294967295 bytes, not a whole "
                        "number of entries";
               },
               kFaulty},
        Damage{"TableShorterThanItsGroupTable",
               [](const DictionaryFolder& f) {
                 fs::resize_file(f.File(kChineseTableFile), 100);
                 return std::string("error: VOKADICE.DAT: only 100 bytes; a table file begins "
                                    "with its 400-byte group table");
               },
               kFaulty},
        Damage{"MissingFile",
               [](const DictionaryFolder& f) {
                 fs::remove(f.File(kPhraseTextFile));
                 return std::string("error: VOKADIC8.DAT: missing");
               },
               kFaulty},
        Damage{"PointerFileCutShort",
               [](const DictionaryFolder& f) {
                 fs::resize_file(f.File(kWordPointerFile), 2 * kPointerRecordBytes);
                 return "error: " + At(kWordPointerFile, 12) +
                        "holds 2 records for 5 headwords; from ordinal 2 on they have none";
               },
               kFaulty},
        Damage{"DirectoryRecordOutsideItsFile",
               [](const DictionaryFolder& f) {
                 const auto size = static_cast<uint32_t>(fs::file_size(f.File(kWordDirectoryFile)));
                 PutU32(f.File(kWordPointerFile), kRun * kPointerRecordBytes + 2, size);
                 return "error: " + At(kWordPointerFile, 2) + "headword 'run': its directory "
                        "record at " + std::to_string(size) + " runs past the end of "
                        "VOKADIC1.DAT (" + std::to_string(size) + " bytes)";
               },
               kFaulty},
        Damage{"LinksOutsideTheDirectory",
               [](const DictionaryFolder& f) {
                 PutU16(f.File(kWordPointerFile), kTake * kPointerRecordBytes, 1000);
                 return "error: " + At(kWordPointerFile, kTake * kPointerRecordBytes + 2) +
                        "headword 'take': its 1000 phrase links at " +
                        std::to_string(LinkOffset(f)) + " run past the end of VOKADIC1.DAT";
               },
               kFaulty},
        Damage{"TextOutsideItsFile",
               [](const DictionaryFolder& f) {
                 const uint32_t record = DirectoryOffset(f, kChinesePointerFile, 0);
                 PutU32(f.File(kChineseDirectoryFile), record + 2, 0x10000);
                 return "error: " + At(kChineseDirectoryFile, record + 2) +
                        "Chinese word '苹果': its text of 8 bytes at 65536 runs past the end "
                        "of VOKADICX.DAT";
               },
               kFaulty},
        Damage{"LinkIntoTheMiddleOfAPhrase",
               [](const DictionaryFolder& f) {
                 PutU32(f.File(kWordDirectoryFile), LinkOffset(f) + 4, 1);
                 return "error: " + At(kWordDirectoryFile, LinkOffset(f)) +
                        "link 1 of 'take' points at phrase offset 1, inside the phrase "
                        "'take off' that starts at 0";
               },
               kFaulty},
        Damage{"LinkOutsideEveryGroup",
               [](const DictionaryFolder& f) {
                 PutU32(f.File(kWordDirectoryFile), LinkOffset(f) + 4, 1000);
                 return "error: " + At(kWordDirectoryFile, LinkOffset(f)) +
                        "link 1 of 'take' points at phrase offset 1000, which lies in no "
                        "phrase group";
               },
               kFaulty},
        Damage{"LinkLengthWrong",
               [](const DictionaryFolder& f) {
                 PutByte(f.File(kWordDirectoryFile), LinkOffset(f) + 1, 7);
                 return "error: " + At(kWordDirectoryFile, LinkOffset(f)) +
                        "link 1 of 'take' gives the phrase 'take off' a length of 7, not 8";
               },
               kFaulty},
        Damage{"LinkLastByteWrong",
               [](const DictionaryFolder& f) {
                 PutByte(f.File(kWordDirectoryFile), LinkOffset(f) + 3, 'x');
                 return "error: " + At(kWordDirectoryFile, LinkOffset(f)) +
                        "link 1 of 'take': its first and last bytes 'tx' are not those of the "
                        "phrase 'take off'";
               },
               kFaulty},
        Damage{"ChineseWordOfSingleBytes",
               [](const DictionaryFolder& f) {
                 const std::string path = f.File(kChineseTableFile);
                 const auto start = static_cast<size_t>(kGroupTableBytes + GroupOffset(ReadFileBytes(path), 1));
                 EditScrambled(path, kGroupTableBytes, start - kGroupTableBytes + 4,
                               [](std::string* body) { (*body)[body->size() - 4] = 'A'; });
                 return "error: " + At(kChineseTableFile, static_cast<int64_t>(start)) +
                        "Chinese word 'A\\xBB\\xB9\\xFB' is not made of two-byte GB2312 "
                        "characters only (byte 0)";
               },
               kFaulty},
        Damage{"ExtraPointerRecordsAreOnlyAWarning",
               [](const DictionaryFolder& f) {
                 WriteFileBytes(f.File(kPhrasePointerFile),
                                ReadFileBytes(f.File(kPhrasePointerFile)) + std::string(6, '\0'));
                 return "warning: " + At(kPhrasePointerFile, 12) +
                        "holds 3 records for 2 phrases; the rest are never read";
               },
               kClean},
        Damage{"TextThatIsNotGb2312IsAWarning",
               [](const DictionaryFolder& f) {
                 // The word text file holds the entry of "run" ("v. 跑") first.
                 const std::string path = f.File(kWordTextFile);
                 EditScrambled(path, 0, 5, [](std::string* text) { (*text)[3] = '\x80'; });
                 return "warning: " + At(kWordTextFile, 3) +
                        "the text of headword 'run' is not GB2312 from byte 3 on";
               },
               kClean},
        Damage{"BytesAfterTheLastGroupAreAWarning",
               [](const DictionaryFolder& f) {
                 WriteFileBytes(f.File(kPhraseTableFile),
                                ReadFileBytes(f.File(kPhraseTableFile)) + "xy");
                 return "warning: " + At(kPhraseTableFile, 418) +
                        "2 bytes after the last group are never read";
               },
               kClean}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// The host's look before loading reads the same group table.
TEST(Check, HostRefusesAGroupTableAtTheEndsOfTheRange) {
  DictionaryFolder folder;
  PutU32(folder.File(kWordTableFile), 4 * 34, 0x80000000u);
  constexpr int kHostTrouble = 2;
  const Finished run = RunTool(HostProgram(), {"--dict", folder.path(), "apple"});
  EXPECT_EQ(run.status, kHostTrouble);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("group 35 (entries of 35 bytes) spans 2147483669 bytes"),
            std::string::npos)
      << run.err;
}

TEST(Check, SoundDictionaryGivesItsCounts) {
  DictionaryFolder folder;
  const Finished run = RunTool(CheckProgram(), {folder.path()});
  EXPECT_EQ(run.status, kClean);
  EXPECT_EQ(run.out, "VOKADICS.DAT  headwords      5\n"
                     "VOKADICZ.DAT  phrases        2\n"
                     "VOKADICE.DAT  Chinese words  2\n"
                     "VOKADIC1.DAT  phrase links   1\n" +
                         folder.path() + ": 0 errors, 0 warnings\n");
}

TEST(Check, SampleDictionaryIsSound) {
  const std::string beside = fs::path(VOKADIC_LIBRARY_PATH).parent_path().string();
  const Finished run = RunTool(CheckProgram(), {"--quiet", beside});
  EXPECT_EQ(run.status, kClean) << run.out;
  EXPECT_EQ(run.out, beside + ": 0 errors, 0 warnings\n");
}

TEST(Check, ReportsEveryProblemInOneRun) {
  DictionaryFolder folder;
  fs::remove(folder.File(kChineseTextFile));
  fs::resize_file(folder.File(kWordPointerFile), 2 * kPointerRecordBytes);
  // Cuts the group of 10-byte phrases to 1 byte, and so the next one too.
  PutU32(folder.File(kPhraseTableFile), 4 * 10, 9);
  const Finished run = RunTool(CheckProgram(), {"--quiet", folder.path()});
  EXPECT_EQ(run.status, kFaulty);
  EXPECT_NE(run.out.find("error: VOKADICX.DAT: missing\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("error: VOKADICO.DAT offset 12: holds 2 records"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("error: VOKADICZ.DAT offset 40: group 10"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("error: VOKADICZ.DAT offset 44: group 11"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(": 4 errors, 0 warnings\n"), std::string::npos) << run.out;
}

TEST(Check, FolderThatIsNotThereIsAUsageError) {
  TempDir dir;
  const Finished run = RunTool(CheckProgram(), {dir.File("nothing")});
  EXPECT_EQ(run.status, kUsage);
  EXPECT_NE(run.err.find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace vokadic::test
