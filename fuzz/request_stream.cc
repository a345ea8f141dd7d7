/*
 * Turns fuzzer bytes into requests and runs each through CheckedCall. The helpers share one
 * ByteReader and each takes its bytes from the front, so the order of the reads is itself the
 * format: swapping two would change the meaning of saved inputs. Decoding cannot fail, because
 * integers past the end read as 0 and strings come out shorter.
 */
#include "fuzz/request_stream.h"

#include <algorithm>
#include <climits>

#include "store/settings.h"
#include "vokadic.h"

namespace vokadic::fuzz {
namespace {

constexpr uint8_t kModeMask = 0x07;
constexpr uint8_t kWholeSourceBit = 0x08;
constexpr uint8_t kRelatedBit = 0x10;
constexpr uint8_t kTranslateNeighbourBit = 0x20;
constexpr uint8_t kPhraseListBit = 0x40;
constexpr uint8_t kMoreFlagsBit = 0x80;
constexpr uint32_t kOptionBits = ~uint32_t{VOKADIC_CALLER_CODE_MASK};

constexpr uint8_t kLongSizeFrom = 0xF0;
constexpr uint8_t kHeapFailuresBit = 0x01;
constexpr uint8_t kKeySource = 0xFE;
constexpr uint8_t kLongSource = 0xFF;

int32_t ReadMode(uint8_t control, ByteReader& in) {
  switch (control & kModeMask) {
    case 0: return VOKADIC_MODE_TRANSLATE;
    case 1: return VOKADIC_MODE_PREVIOUS;
    case 2: return VOKADIC_MODE_NEXT;
    case 3: return 2;
    case 4: return 3;
    case 5: return 2 + in.U8();
    case 6: return static_cast<int32_t>(in.U32());
    default: return (in.U8() & 1) == 0 ? INT32_MAX : INT32_MIN;
  }
}

uint32_t ReadFlags(uint8_t control, ByteReader& in) {
  uint32_t flags = kCallerCode;
  if (control & kWholeSourceBit) flags |= VOKADIC_WHOLE_SOURCE;
  if (control & kRelatedBit) flags |= VOKADIC_RELATED_PHRASES;
  if (control & kTranslateNeighbourBit) flags |= VOKADIC_TRANSLATE_NEIGHBOUR;
  if (control & kPhraseListBit) flags |= VOKADIC_PHRASE_LIST;
  if (control & kMoreFlagsBit) {
    const uint32_t more = in.U32();
    // Bit 15 serves twice: 0x8001 sets option bit 15 and, shifted right, makes the caller code
    // 0x4000. With bit 0 clear the code stays kCallerCode.
    flags |= more & kOptionBits;
    if (more & 1) flags = (flags & kOptionBits) | ((more >> 1) & VOKADIC_CALLER_CODE_MASK);
  }
  return flags;
}

int32_t ReadSize(ByteReader& in) {
  const uint8_t first = in.U8();
  if (first < kLongSizeFrom) return first + 1;
  // Sizes run from 1 to 131072 here; 0xF1 followed by a u16 of 0 gives 65537.
  return 1 + in.U16() + 65536 * (first & 1);
}

std::string ReadSource(ByteReader& in, const std::vector<std::string>& keys) {
  const uint8_t n = in.U8();
  if (n == kKeySource) {
    const uint16_t k = in.U16();
    const uint8_t more = in.U8();
    // The empty test also keeps the modulo from dividing by zero. With 4 keys, k = 10 picks key 2.
    std::string source = keys.empty() ? std::string() : keys[k % keys.size()];
    return source + in.Bytes(more);
  }
  if (n == kLongSource) return in.Bytes(std::min<size_t>(in.U16(), kMaxSourceBytes));
  return in.Bytes(n);
}

}  // namespace

uint8_t ByteReader::U8() { return at_ < size_ ? data_[at_++] : 0; }

uint16_t ByteReader::U16() {
  // Read in its own statement, because the operands of | have no fixed order of evaluation.
  const uint16_t low = U8();
  return static_cast<uint16_t>(low | U8() << 8);
}

uint32_t ByteReader::U32() {
  const uint32_t low = U16();
  return low | uint32_t{U16()} << 16;
}

std::string ByteReader::Bytes(size_t n) {
  // The inner min keeps the subtraction from wrapping; asking for 10 bytes with 3 left returns 3.
  const size_t take = std::min(n, size_ - std::min(at_, size_));
  std::string bytes(reinterpret_cast<const char*>(data_ + at_), take);
  at_ += take;
  return bytes;
}

Request ReadRequest(ByteReader& in, const std::vector<std::string>& keys) {
  Request request;
  const uint8_t control = in.U8();
  request.mode = ReadMode(control, in);
  request.flags = ReadFlags(control, in);
  request.size = ReadSize(in);
  request.fill = in.U8();
  if (in.U8() & kHeapFailuresBit) {
    request.heapGranted = in.U8();
    request.heapRefused = in.U8();
  }
  request.source = ReadSource(in, keys);
  return request;
}

size_t RunRequests(ByteReader& in, const std::vector<std::string>& keys, size_t limit) {
  size_t made = 0;
  while (!in.empty() && made < limit) {
    // Each request takes at least its control byte, so the input runs out whatever the limit.
    CheckedCall(ReadRequest(in, keys));
    ++made;
  }
  return made;
}

}  // namespace vokadic::fuzz
