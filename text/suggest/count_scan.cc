#include "text/suggest/count_scan.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VOKADIC_X86 1
#endif

namespace vokadic::text {
namespace {

uint64_t PlainSums(const uint8_t* counts, size_t stride, const TextClass* classes,
                   size_t classCount, uint8_t least, uint8_t* shared) {
  uint64_t mask = 0;
  for (size_t i = 0; i < kScanBatch; ++i) {
    unsigned sum = 0;
    for (size_t c = 0; c < classCount; ++c) {
      const uint8_t byte = counts[classes[c].letterClass * stride + PackedByte(i)];
      const auto count = static_cast<uint8_t>((byte >> PackedShift(i)) & kNibbleMask);
      sum += std::min(count, classes[c].count);
    }
    shared[i] = static_cast<uint8_t>(std::min(sum, 255u));
    if (shared[i] >= least) mask |= uint64_t{1} << i;
  }
  return mask;
}

#if defined(VOKADIC_X86)
// Saturating byte sums cannot wrap: no text of more than 255 characters
// is filtered this way. Each load of a class's bytes gives the counts of
// keys in two halves: the low nibbles, then (shifted down) the high ones.
// A bit for each byte of `sums` at least its `floor`'s.
__attribute__((target("sse2"))) uint32_t Sse2AtLeast(__m128i sums, __m128i floor) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(sums, floor), sums)));
}

__attribute__((target("avx2"))) uint32_t Avx2AtLeast(__m256i sums, __m256i floor) {
  return static_cast<uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(sums, floor), sums)));
}

__attribute__((target("sse2"))) uint64_t Sse2Sums(const uint8_t* counts, size_t stride,
                                                  const TextClass* classes, size_t classCount,
                                                  uint8_t least, uint8_t* shared) {
  constexpr size_t kLanes = sizeof(__m128i);
  uint64_t mask = 0;
  const __m128i floor = _mm_set1_epi8(static_cast<char>(least));
  const __m128i nibble = _mm_set1_epi8(static_cast<char>(kNibbleMask));
  for (size_t part = 0; part < kPackedBatchBytes; part += kLanes) {
    __m128i low = _mm_setzero_si128(), high = _mm_setzero_si128();
    for (size_t c = 0; c < classCount; ++c) {
      const __m128i bytes = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(counts + classes[c].letterClass * stride + part));
      const __m128i text = _mm_set1_epi8(static_cast<char>(classes[c].count));
      low = _mm_adds_epu8(low, _mm_min_epu8(_mm_and_si128(bytes, nibble), text));
      high = _mm_adds_epu8(high, _mm_min_epu8(_mm_and_si128(_mm_srli_epi16(bytes, kNibbleBits), nibble), text));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shared + part), low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shared + kPackedBatchBytes + part), high);
    mask |= uint64_t{Sse2AtLeast(low, floor)} << part;
    mask |= uint64_t{Sse2AtLeast(high, floor)} << (kPackedBatchBytes + part);
  }
  return mask;
}

__attribute__((target("avx2"))) uint64_t Avx2Sums(const uint8_t* counts, size_t stride,
                                                  const TextClass* classes, size_t classCount,
                                                  uint8_t least, uint8_t* shared) {
  static_assert(kPackedBatchBytes == sizeof(__m256i));
  const __m256i floor = _mm256_set1_epi8(static_cast<char>(least));
  const __m256i nibble = _mm256_set1_epi8(static_cast<char>(kNibbleMask));
  __m256i low = _mm256_setzero_si256(), high = _mm256_setzero_si256();
  for (size_t c = 0; c < classCount; ++c) {
    const __m256i bytes =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(counts + classes[c].letterClass * stride));
    const __m256i text = _mm256_set1_epi8(static_cast<char>(classes[c].count));
    low = _mm256_adds_epu8(low, _mm256_min_epu8(_mm256_and_si256(bytes, nibble), text));
    high = _mm256_adds_epu8(
        high, _mm256_min_epu8(_mm256_and_si256(_mm256_srli_epi16(bytes, kNibbleBits), nibble), text));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(shared), low);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(shared + kPackedBatchBytes), high);
  return uint64_t{Avx2AtLeast(low, floor)} | uint64_t{Avx2AtLeast(high, floor)} << kPackedBatchBytes;
}

__attribute__((target("avx512bw"))) uint64_t Avx512Sums(const uint8_t* counts, size_t stride,
                                                        const TextClass* classes,
                                                        size_t classCount, uint8_t least,
                                                        uint8_t* shared) {
  static_assert(kScanBatch == sizeof(__m512i) && kPackedBatchBytes == sizeof(__m256i));
  constexpr __mmask64 kLowHalf = (uint64_t{1} << kPackedBatchBytes) - 1;
  // 128-bit lanes 0 and 1 of the first operand, then 0 and 1 of the second.
  constexpr int kHalves = 0x44;
  constexpr __mmask8 kAllLanes = 0xFF;  // (GCC 12 warns of the unmasked form's undefined source)
  const __m512i nibble = _mm512_set1_epi8(static_cast<char>(kNibbleMask));
  __m512i sums = _mm512_setzero_si512();
  for (size_t c = 0; c < classCount; ++c) {
    // A batch's bytes of the class (a masked load reads no further), then
    // the same shifted down: low nibbles in the first half, high ones in
    // the second, in key order once masked.
    const __m512i bytes = _mm512_maskz_loadu_epi8(kLowHalf, counts + classes[c].letterClass * stride);
    const __m512i both =
        _mm512_mask_shuffle_i64x2(bytes, kAllLanes, bytes, _mm512_srli_epi16(bytes, kNibbleBits), kHalves);
    sums = _mm512_adds_epu8(sums, _mm512_min_epu8(_mm512_and_si512(both, nibble),
                                                  _mm512_set1_epi8(static_cast<char>(classes[c].count))));
  }
  _mm512_storeu_si512(shared, sums);
  return _mm512_cmpge_epu8_mask(sums, _mm512_set1_epi8(static_cast<char>(least)));
}
#endif

}  // namespace

std::vector<NamedSums> AvailableSharedCountSums() {
  std::vector<NamedSums> ways{{"plain", &PlainSums}};
#if defined(VOKADIC_X86)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("sse2")) ways.push_back({"sse2", &Sse2Sums});
  if (__builtin_cpu_supports("avx2")) ways.push_back({"avx2", &Avx2Sums});
  if (__builtin_cpu_supports("avx512bw")) ways.push_back({"avx512bw", &Avx512Sums});
#endif
  return ways;
}

SharedCountSums FastestSharedCountSums() {
  static const SharedCountSums fastest = AvailableSharedCountSums().back().sums;
  return fastest;
}

}  // namespace vokadic::text
