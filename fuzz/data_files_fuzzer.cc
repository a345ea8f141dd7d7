// Damaged dictionaries: the twelve files of a small dictionary are changed
// as the input says (file_mutations.h), written out, and the engine
// attaches to them; then a fixed round of requests that walks every record
// chain, and the input's own requests (request_stream.h). The engine must
// not crash, hang or read outside a buffer, whatever the files hold.
#include <climits>
#include <cstddef>
#include <cstdint>

#include "fuzz/file_mutations.h"
#include "fuzz/fuzz_engine.h"
#include "fuzz/request_stream.h"
#include "store/settings.h"
#include "vokadic.h"
#include "writer/dictionary_writer.h"

namespace {

using vokadic::fuzz::Request;

constexpr size_t kRequestsPerInput = 16;
constexpr int32_t kRoomy = 4096;
constexpr uint8_t kFill = 0x7E;

struct Fixture {
  vokadic::fuzz::DamagedFiles files;
  std::vector<std::string> keys;
  std::string folder;
};
const Fixture* gFixture = nullptr;

Request Make(std::string source, int32_t mode, uint32_t options, int32_t size = kRoomy) {
  return Request{std::move(source), mode, vokadic::kCallerCode | options, size, kFill};
}

// One request down each path that reads records: word entries and their
// links in three passes, phrases in three forms, the related appendix,
// Chinese windows and whole words, and the three fills.
const std::vector<Request>& Round() {
  static const std::vector<Request> round = {
      Make("take", VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES),
      Make("Take off your coat", VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES),
      Make("look after", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE),
      Make("Gives Up", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE),
      Make("Running,", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE),
      Make("\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1", VOKADIC_MODE_TRANSLATE, 0),
      Make("\xD6\xD0\xB9\xFA\xC8\xCB\xC3\xF1\xB4\xF3", VOKADIC_MODE_TRANSLATE,
           VOKADIC_WHOLE_SOURCE),
      Make("apple", VOKADIC_MODE_NEXT, 0),
      Make("apple", VOKADIC_MODE_PREVIOUS, VOKADIC_TRANSLATE_NEIGHBOUR),
      Make("coat", 3, 0),
      Make("take off", INT32_MAX, VOKADIC_PHRASE_LIST),
      Make("take off", VOKADIC_MODE_NEXT,
           VOKADIC_PHRASE_LIST | VOKADIC_TRANSLATE_NEIGHBOUR | VOKADIC_RELATED_PHRASES),
      Make("\xD6\xD0\xB9\xFA", 5, 0),
      Make("\xD6\xD0", VOKADIC_MODE_NEXT, VOKADIC_TRANSLATE_NEIGHBOUR),
      Make("take", VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES, 40),
  };
  return round;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace vokadic;
  const writer::Dictionary dictionary = fuzz::SmallFixture();
  writer::DataFileSet encoded;
  std::string error;
  fuzz::Require(writer::EncodeDictionary(dictionary, &encoded, &error),
                "the fixture dictionary cannot be encoded");
  auto* fixture = new Fixture;
  fixture->files.bytes = encoded.files;
  fixture->files.present.fill(true);
  fixture->keys = fuzz::KeysOf(dictionary);
  fixture->folder = fuzz::MakeScratchFolder();
  gFixture = fixture;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vokadic::fuzz;
  ByteReader in(data, size);
  DamagedFiles files = gFixture->files;
  MutateFiles(in, &files);
  WriteDamagedFiles(files, gFixture->folder);
  AttachEngine(gFixture->folder);
  for (const Request& request : Round()) CheckedCall(request);
  RunRequests(in, gFixture->keys, kRequestsPerInput);
  DetachEngine();
  return 0;
}
