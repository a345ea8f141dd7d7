// Fuzzer input read as a sequence of SearchWords requests. The encoding is
// plain bytes read front to back, so that seeds can be written by hand
// (fuzz/make_seeds.py) and any byte string still decodes:
//
//   request := control size fill extras source
//   control : u8   bits 0-2 mode: 0 translate, 1 previous (-1), 2 next (1),
//                  3 page 2, 4 page 3, 5 page 2 + u8, 6 i32 as read,
//                  7 INT32_MAX after an even u8, INT32_MIN after an odd one
//                  bit 3 whole source, 4 related phrases,
//                  5 translate neighbour, 6 phrase list,
//                  bit 7: a u32 follows; its bits 15-31 are OR-ed into the
//                  flags, and when its bit 0 is set its bits 1-15 replace
//                  the caller code
//   size    : u8   below 0xF0: the size is it + 1; otherwise a u16 follows
//                  and the size is 1 + u16 + 65536 * (u8 & 1)
//   fill    : u8   the destination's bytes before the call
//   extras  : u8   bit 0: a u8 `after` and a u8 `count` follow; the heap
//                  refuses `count` allocations after granting `after` more
//                  (the engine's own heap calls) during this request
//   source  : u8 n below 0xFE: n bytes follow;
//             0xFE: a u16 k and a u8 m follow: key k of the dictionary,
//                   then m bytes appended to it;
//             0xFF: a u16 n follows, then n bytes (at most kMaxSourceBytes)
//
// Integers are little-endian; bytes missing at the end read as 0.
#ifndef VOKADIC_FUZZ_REQUEST_STREAM_H_
#define VOKADIC_FUZZ_REQUEST_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_engine.h"

namespace vokadic::fuzz {

inline constexpr size_t kMaxSourceBytes = 1024;

// Reads little-endian fields from the front of a byte string.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  std::string Bytes(size_t n);

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Decodes one request; `keys` are the sources that 0xFE selects from.
Request ReadRequest(ByteReader& in, const std::vector<std::string>& keys);

// Decodes and makes up to `limit` checked calls, until the input ends.
// Returns the number of calls made.
size_t RunRequests(ByteReader& in, const std::vector<std::string>& keys, size_t limit);

}  // namespace vokadic::fuzz

#endif  // VOKADIC_FUZZ_REQUEST_STREAM_H_
