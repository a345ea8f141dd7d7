// The engine attached in the fuzzer's own process, and SearchWords calls
// whose buffers are checked afterwards. A failed check aborts, which
// libFuzzer reports as a crash together with the input that caused it.
#ifndef VOKADIC_FUZZ_FUZZ_ENGINE_H_
#define VOKADIC_FUZZ_FUZZ_ENGINE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "writer/dictionary_writer.h"

namespace vokadic::fuzz {

// Prints `what` and aborts when `ok` is false.
void Require(bool ok, const char* what);

// A fresh folder under TMPDIR, or without it under /dev/shm when there is
// one; removed with its files at a normal exit (a crash leaves it, so
// scripts/fuzz.sh runs the fuzzers in a TMPDIR of their own).
std::string MakeScratchFolder();

// Attaches the engine as the loader does for a library whose file stands
// in `folder`; DetachEngine releases everything and resets the state.
void AttachEngine(const std::string& folder);
void DetachEngine();
// Starts a new request sequence on the attached engine: an empty word list
// and no previous browse flags, as after load.
void ResetBrowseState();

// The sample dictionary (data/sample.vokadic) with entries added at the
// limits: long links lists, long glosses and texts, capitals, 19/20/99-byte
// headwords, Chinese words of five and more characters.
writer::Dictionary SampleFixture();
// A small dictionary with every kind of record, for mutating its files.
writer::Dictionary SmallFixture();
// Every key of `dictionary` (headwords, phrases, Chinese words), for
// requests that should meet real entries.
std::vector<std::string> KeysOf(const writer::Dictionary& dictionary);

struct Request {
  std::string source;  // may hold NULs; the call's buffer adds one after it
  int32_t mode = 0;
  uint32_t flags = 0;
  int32_t size = 1;
  uint8_t fill = 0;  // every destination byte before the call
  // Engine heap requests to grant, then to refuse, during the call.
  uint32_t heapGranted = 0;
  uint32_t heapRefused = 0;
};

// The source buffer is exactly source.size() + 1 bytes, the destination
// `size` bytes between poisoned guard bytes. Aborts when a byte before the
// destination or at or past `size` was read or written, a written destination holds no NUL, the
// source changed where it may not, the result contradicts the answer, a
// translation (or a call the gate refused) changed the word list or the
// previous browse flags, or a browse request did not record its flags.
int32_t CheckedCall(const Request& request);

}  // namespace vokadic::fuzz

#endif  // VOKADIC_FUZZ_FUZZ_ENGINE_H_
