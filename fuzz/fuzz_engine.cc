#include "fuzz/fuzz_engine.h"

#include <sanitizer/asan_interface.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "store/settings.h"
#include "vokadic.h"
#include "writer/link_derivation.h"
#include "writer/source_parser.h"

namespace vokadic::fuzz {
namespace {

namespace fs = std::filesystem;

// Poisoned bytes before and after the destination: a read or write there
// stops the run at once under AddressSanitizer, and the pattern check
// catches a write in a build without it.
constexpr size_t kGuardBytes = 64;
constexpr char kGuard = '\x5A';
// CheckResult holds modes from this value up to the rules for pages; lower ones, negative modes
// such as INT32_MIN included, must answer 0 or 1.
constexpr int32_t kFirstPageMode = 2;

// Never destroyed: the exit handler that removes them runs after the
// destructors of statics made later than its registration.
std::vector<std::string>& ScratchFolders() {
  static auto* folders = new std::vector<std::string>;
  return *folders;
}

void RemoveScratchFolders() {
  std::error_code ignored;
  // With an error_code, a folder that cannot be removed raises no file system exception, so the
  // loop goes on to the next one.
  for (const std::string& folder : ScratchFolders()) fs::remove_all(folder, ignored);
}

// GB2312 characters for the Chinese entries added to the sample.
const std::string kZhong = "\xD6\xD0";  // 中
const std::string kGuo = "\xB9\xFA";    // 国
const std::string kRen = "\xC8\xCB";    // 人
const std::string kMin = "\xC3\xF1";    // 民
const std::string kDa = "\xB4\xF3";     // 大
const std::string kXue = "\xD1\xA7";    // 学

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Entries at the edges of what the format and the lookups allow.
void AddLimitEntries(writer::Dictionary* d) {
  d->words.push_back({"Apple", "n. company", {}});
  d->words.push_back({"ETC.", "abbr.", {}});
  d->words.push_back({std::string(19, 'k'), "nineteen", {}});
  d->words.push_back({std::string(20, 'k'), "twenty", {}});
  d->words.push_back({std::string(99, 'q'), "longest", {}});
  // The literal is split because a hex escape takes in every hex digit after it, so a, b and c
  // would join the D0. 500 copies of 5 bytes make a 2500-byte gloss.
  d->words.push_back({"zap", Repeat("\xD6\xD0" "abc", 500), {}});
  // More links than the related lists' fallback of 50 reads.
  for (int i = 0; i < 60; ++i) {
    char phrase[16];
    std::snprintf(phrase, sizeof phrase, "zap %02d", i);
    d->phrases.push_back({phrase, "g"});
  }
  d->phrases.push_back({"big zap", "in the middle"});
  d->phrases.push_back({"zap long", std::string(300, 'L')});
  // The 4 bytes of "zap " and 95 more make 99, the length of the longest headword above.
  d->phrases.push_back({"zap " + std::string(95, 'y'), "longest phrase"});
  d->chinese.push_back({kZhong + kGuo + kRen + kMin + kDa, "five"});
  d->chinese.push_back({Repeat(kXue, 49), "forty-nine"});
  d->chinese.push_back({kXue, Repeat("x", 3000)});
}

std::string ReadWhole(const char* path) {
  // A path that cannot be opened reads as empty text; no error is raised here.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "vokadic fuzz check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

std::string MakeScratchFolder() {
  static std::once_flag registered;
  std::call_once(registered, [] { std::atexit(RemoveScratchFolders); });
  std::error_code error;
  const char* tmpdir = std::getenv("TMPDIR");
  fs::path base = "/dev/shm";
  // A non-empty TMPDIR wins, because temp_directory_path consults it. Otherwise /dev/shm stays the
  // base if it is a directory; the error argument makes a failed lookup return false instead of
  // throwing.
  if ((tmpdir != nullptr && *tmpdir != '\0') || !fs::is_directory(base, error))
    base = fs::temp_directory_path();
  std::string pattern = (base / "vokadic-fuzz-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so afterwards pattern holds the real folder name, and
  // only a folder that was created is registered for removal.
  Require(mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
  ScratchFolders().push_back(pattern);
  return pattern;
}

void AttachEngine(const std::string& folder) {
  ResetEngineState();
  const std::string directory = folder + "/";
  Require(directory.size() < kDataDirectoryCapacity, "scratch folder path too long");
  std::memcpy(gEngine.dataDirectory, directory.c_str(), directory.size() + 1);
  gEngine.heldFiles = platform::CreateHeldFiles();
  LoadResidentTables(gEngine);
  gEngine.wordList = platform::CreateList(nullptr);
}

void DetachEngine() {
  EngineDetach();
  ResetEngineState();
}

void ResetBrowseState() {
  // The old list goes first, since overwriting its handle would leave nothing to destroy it by.
  platform::DestroyList(gEngine.wordList);
  gEngine.wordList = platform::CreateList(gEngine.moduleHandle);
  gEngine.previousBrowseFlags = 0;
}

writer::Dictionary SampleFixture() {
  writer::SourceDictionary source;
  std::string error;
  Require(writer::ParseSource(ReadWhole(VOKADIC_SAMPLE_SOURCE), VOKADIC_SAMPLE_SOURCE,
                              &source, &error),
          "the sample dictionary does not parse");
  // The limit entries are added before the links are derived, so that they take part in the
  // derivation.
  AddLimitEntries(&source.dictionary);
  writer::DeriveLinks(&source.dictionary);
  // A member of a local variable is not moved implicitly on return; without std::move the whole
  // dictionary would be copied.
  return std::move(source.dictionary);
}

writer::Dictionary SmallFixture() {
  writer::Dictionary d;
  // Each word used in the phrases below is also a headword here, while coat, apple and etc. occur
  // in no phrase.
  d.words = {{"take", "v. \xC4\xC3", {}},     {"off", "adv. away", {}},
             {"look", "v. \xBF\xB4", {}},     {"after", "prep.", {}},
             {"run", "v. \xC5\xDC", {}},      {"apple", "n. \xC6\xBB\xB9\xFB", {}},
             {"Apple", "n.", {}},             {"coat", "n. \xCD\xE2\xCC\xD7", {}},
             {"give", "v.", {}},              {"up", "adv.", {}},
             {"care", "n.", {}},              {"etc.", "\xB5\xC8", {}}};
  d.phrases = {{"take off", "\xCD\xD1\xCF\xC2"}, {"take care", "care"},
               {"look after", "\xD5\xD5\xB9\xCB"}, {"give up", "\xB7\xC5\xC6\xFA"},
               {"run up", ""},                    {"take up", std::string(250, 'u')}};
  d.chinese = {{kZhong, "zhong"},
               {kZhong + kGuo, "China"},
               {kZhong + kGuo + kRen, "Chinese"},
               {kRen + kMin, "the people"},
               {kDa + kXue, "university"},
               {kZhong + kGuo + kRen + kMin + kDa, "five"}};
  writer::DeriveLinks(&d);
  return d;
}

// The order is words, phrases, Chinese words. ReadSource picks a key by its index, so another
// order would make a saved input select other entries.
std::vector<std::string> KeysOf(const writer::Dictionary& dictionary) {
  std::vector<std::string> keys;
  for (const writer::WordEntry& w : dictionary.words) keys.push_back(w.headword);
  for (const writer::PhraseEntry& p : dictionary.phrases) keys.push_back(p.phrase);
  for (const writer::ChineseEntry& c : dictionary.chinese) keys.push_back(c.word);
  return keys;
}

namespace {

// What the call left in the destination.
struct DestinationAfter {
  bool written;       // some byte differs from the fill
  size_t textLength;  // up to the NUL, 0 when nothing was written
  const char* end;    // the NUL, or nullptr
};

// Tells an untouched destination from an answer by comparing it with the fill. With fill 0x41 and
// size 8, the answer "hi" leaves h, i, NUL and five fill bytes: written, textLength 2. An
// untouched buffer has no NUL then, which is accepted; with fill 0 its NUL is the first byte and
// textLength stays 0.
DestinationAfter CheckDestination(const char* block, const char* destination, size_t size,
                                  uint8_t fill) {
  for (size_t i = 0; i < kGuardBytes; ++i) {
    Require(block[i] == kGuard, "a byte before the destination was written");
    Require(destination[size + i] == kGuard, "a byte at or past the size was written");
  }
  DestinationAfter after{};
  for (size_t i = 0; i < size && !after.written; ++i)
    after.written = destination[i] != static_cast<char>(fill);
  after.end = static_cast<const char*>(std::memchr(destination, '\0', size));
  if (after.written) Require(after.end != nullptr, "the destination was written without a NUL");
  if (after.written && after.end != nullptr)
    after.textLength = static_cast<size_t>(after.end - destination);
  return after;
}

// Only a whole-source translation may rewrite the source, and only within
// the text it held.
void CheckSource(const std::string& before, const char* source, bool mayRewrite) {
  // This length ends at the first NUL, while before.size() counts inner NULs and the closing one.
  // For the bytes a, b, NUL, c, d the copy has 6 bytes and length is 2, so the last check compares
  // 3 bytes from offset 3. Without an inner NUL it compares none.
  const size_t length = std::strlen(before.c_str());
  if (!mayRewrite) {
    Require(before.compare(0, before.size(), source, before.size()) == 0,
            "the source was changed by a request that may not change it");
    return;
  }
  Require(std::strlen(source) <= length, "the rewritten source is longer than the source");
  Require(std::memcmp(source + length + 1, before.data() + length + 1,
                      before.size() - length - 1) == 0,
          "bytes after the source's NUL were changed");
}

struct BrowseState {
  platform::ListHandle list;
  int32_t count;
  uint32_t flags;
};

BrowseState CurrentBrowseState() {
  return {gEngine.wordList, platform::ListCount(gEngine.wordList), gEngine.previousBrowseFlags};
}

// Neighbour and page requests may change the word list, so for them only the recorded flags are
// checked; other calls must leave handle, count and flags as they were.
void CheckBrowseState(const BrowseState& before, bool browse, uint32_t flags) {
  if (browse) {
    Require(gEngine.previousBrowseFlags == flags, "a browse request did not record its flags");
    return;
  }
  const BrowseState after = CurrentBrowseState();
  Require(after.list == before.list && after.count == before.count &&
              after.flags == before.flags,
          "a translation or a refused call changed the browse state");
}

void CheckResult(const Request& request, bool gatePasses, int32_t result,
                 const DestinationAfter& after) {
  if (!gatePasses) {
    Require(result == 0 && !after.written, "a call refused by the gate answered");
  } else if (request.mode >= kFirstPageMode) {
    Require(result >= 0, "a page request returned a negative window end");
    Require(after.textLength == 0 ||
                (after.textLength >= 2 && std::memcmp(after.end - 2, "\r\n", 2) == 0),
            "a page does not end with a line break");
  } else {
    // Translations and neighbours: 1 exactly when a text was written.
    Require(result == 0 || result == 1, "a translation or neighbour returned neither 0 nor 1");
    // A destination of 1 byte has room for the NUL alone, so textLength is 0 and the result has to
    // be 0 as well.
    Require((result == 1) == (after.textLength > 0), "the result does not match the answer");
  }
}

}  // namespace

int32_t CheckedCall(const Request& request) {
  Require(request.size >= 1, "a request needs a destination of at least 1 byte");
  const size_t sourceBytes = request.source.size() + 1;
  // Allocated at the exact size, so that a read past the closing NUL leaves the heap block and
  // AddressSanitizer can report it.
  std::unique_ptr<char[]> source(new char[sourceBytes]);
  std::memcpy(source.get(), request.source.data(), request.source.size());
  source[request.source.size()] = '\0';
  const std::string sourceBefore(source.get(), sourceBytes);

  // Guard bytes on both sides of the destination.
  const auto size = static_cast<size_t>(request.size);
  std::unique_ptr<char[]> block(new char[kGuardBytes + size + kGuardBytes]);
  char* const destination = block.get() + kGuardBytes;
  std::memset(block.get(), kGuard, kGuardBytes);
  std::memset(destination, request.fill, size);
  std::memset(destination + size, kGuard, kGuardBytes);

  const BrowseState browseBefore = CurrentBrowseState();
  // Poisoning comes after the guards are filled and ends before CheckDestination, because both
  // steps touch these bytes themselves.
  ASAN_POISON_MEMORY_REGION(block.get(), kGuardBytes);
  ASAN_POISON_MEMORY_REGION(destination + size, kGuardBytes);
  platform::InjectHeapFailures(request.heapGranted, request.heapRefused);
  const int32_t result = SearchWords(source.get(), destination, request.size,
                                     request.mode, request.flags);
  // Ends the injection here, so that refusals left unused do not reach later heap requests.
  platform::InjectHeapFailures(0, 0);
  ASAN_UNPOISON_MEMORY_REGION(block.get(), kGuardBytes);
  ASAN_UNPOISON_MEMORY_REGION(destination + size, kGuardBytes);

  // Decided from the saved copy, since the call may have rewritten the source. A source that
  // starts with NUL counts as empty, whatever follows it.
  const bool gatePasses = sourceBefore[0] != '\0' &&
      (request.flags & VOKADIC_CALLER_CODE_MASK) == kCallerCode;
  const bool translate = request.mode == VOKADIC_MODE_TRANSLATE;
  const DestinationAfter after = CheckDestination(block.get(), destination, size, request.fill);
  CheckSource(sourceBefore, source.get(),
              gatePasses && translate && (request.flags & VOKADIC_WHOLE_SOURCE) != 0);
  CheckBrowseState(browseBefore, gatePasses && !translate, request.flags);
  CheckResult(request, gatePasses, result, after);
  return result;
}

}  // namespace vokadic::fuzz
