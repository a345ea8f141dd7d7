#include "support/fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/engine_state.h"
#include "store/settings.h"

namespace vokadic::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "vokadic-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so it needs a writable, NUL-terminated copy of the
  // pattern.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const char* made = mkdtemp(buffer.data());
  if (made == nullptr) {
    ADD_FAILURE() << "cannot create a temporary folder";
    return;
  }
  path_ = made;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor; an empty
  // path_ means no folder was made.
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& name) const {
  return path_ + "/" + name;
}

void WriteFixture(const writer::Dictionary& dictionary, const std::string& dir) {
  std::string error;
  // ASSERT_TRUE returns from this function only, so the calling test goes on after a writer error.
  ASSERT_TRUE(writer::WriteDictionary(dictionary, dir, &error)) << error;
}

AttachedEngine::AttachedEngine(const std::string& dir) {
  ResetEngineState();
  // The loader's path of a library file standing in `dir`.
  const std::string directory = dir + "/";
  if (directory.size() >= kDataDirectoryCapacity) {
    ADD_FAILURE() << "fixture folder path too long";
    return;
  }
  std::memcpy(gEngine.dataDirectory, directory.c_str(), directory.size() + 1);
  gEngine.heldFiles = platform::CreateHeldFiles();
  LoadResidentTables(gEngine);
  gEngine.wordList = platform::CreateList(nullptr);
}

AttachedEngine::~AttachedEngine() {
  EngineDetach();
  ResetEngineState();
}

std::string ReadFileBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint32_t CallerCode() { return kCallerCode; }

Answer Call(const SearchCall& search, const std::string& source, int32_t mode,
            uint32_t flags, int32_t size, size_t sourceCapacity) {
  constexpr size_t kGuardBytes = 64;
  constexpr char kGuard = '\x5A';
  constexpr char kUnwritten = '\x7E';
  if (sourceCapacity < source.size() + 1) sourceCapacity = source.size() + 1;
  std::vector<char> sourceBuffer(sourceCapacity + kGuardBytes, kGuard);
  std::memcpy(sourceBuffer.data(), source.c_str(), source.size() + 1);

  const size_t destinationBytes = size > 0 ? static_cast<size_t>(size) : 0;
  std::vector<char> destination(destinationBytes + kGuardBytes, kGuard);
  std::fill(destination.begin(), destination.begin() + destinationBytes, kUnwritten);

  Answer answer;
  answer.result = search(sourceBuffer.data(), destination.data(), size, mode, flags);
  for (size_t i = destinationBytes; i < destination.size(); ++i) {
    if (destination[i] != kGuard) {
      ADD_FAILURE() << "destination of " << size << " bytes written at offset " << i;
      break;
    }
  }
  for (size_t i = sourceCapacity; i < sourceBuffer.size(); ++i) {
    if (sourceBuffer[i] != kGuard) {
      ADD_FAILURE() << "source of " << sourceCapacity << " bytes written at offset " << i;
      break;
    }
  }
  answer.untouched = std::all_of(destination.begin(),
                                 destination.begin() + destinationBytes,
                                 [](char c) { return c == kUnwritten; });
  const char* end = static_cast<const char*>(
      std::memchr(destination.data(), '\0', destinationBytes));
  // An untouched destination reads as empty text (it holds no NUL).
  answer.text = end != nullptr
                    ? std::string(static_cast<const char*>(destination.data()), end)
                    : std::string();
  answer.rewritten = std::string(sourceBuffer.data(),
                                 strnlen(sourceBuffer.data(), sourceCapacity));
  return answer;
}

}  // namespace vokadic::test
