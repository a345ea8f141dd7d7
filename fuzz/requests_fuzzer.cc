// Requests of every kind over the sample dictionary: arbitrary sources (NUL
// bytes inside, past the 255 bytes the work buffers take), modes, flags and
// destination sizes, several per input so that the word list and the
// browse flags carry from call to call. Each input starts from the state a
// freshly loaded library has, so a crash reproduces from its input alone.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_engine.h"
#include "fuzz/request_stream.h"
#include "writer/dictionary_writer.h"

namespace {

constexpr size_t kRequestsPerInput = 32;

const std::vector<std::string>* gKeys = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace vokadic;
  const writer::Dictionary dictionary = fuzz::SampleFixture();
  const std::string folder = fuzz::MakeScratchFolder();
  std::string error;
  fuzz::Require(writer::WriteDictionary(dictionary, folder, &error),
                "the fixture dictionary cannot be written");
  fuzz::AttachEngine(folder);
  gKeys = new std::vector<std::string>(fuzz::KeysOf(dictionary));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vokadic::fuzz;
  ResetBrowseState();
  ByteReader in(data, size);
  RunRequests(in, *gKeys, kRequestsPerInput);
  return 0;
}
