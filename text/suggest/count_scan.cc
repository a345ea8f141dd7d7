#include "text/suggest/count_scan.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VOKADIC_X86 1
#endif

namespace vokadic::frontend {
namespace {

uint64_t PlainSums(const uint8_t* counts, size_t stride, const TextClass* classes,
                   size_t classCount, uint8_t least, uint8_t* shared) {
  uint64_t mask = 0;
  for (size_t i = 0; i < kScanBatch; ++i) {
    unsigned sum = 0;
    for (size_t c = 0; c < classCount; ++c) {
      sum += std::min(counts[classes[c].letterClass * stride + i], classes[c].count);
    }
    shared[i] = static_cast<uint8_t>(std::min(sum, 255u));
    if (shared[i] >= least) mask |= uint64_t{1} << i;
  }
  return mask;
}

#if defined(VOKADIC_X86)
// Saturating byte sums cannot wrap: no text of more than 255 characters
// is filtered this way.
__attribute__((target("sse2"))) uint64_t Sse2Sums(const uint8_t* counts, size_t stride,
                                                  const TextClass* classes, size_t classCount,
                                                  uint8_t least, uint8_t* shared) {
  constexpr size_t kLanes = sizeof(__m128i);
  uint64_t mask = 0;
  const __m128i floor = _mm_set1_epi8(static_cast<char>(least));
  for (size_t part = 0; part < kScanBatch; part += kLanes) {
    __m128i sums = _mm_setzero_si128();
    for (size_t c = 0; c < classCount; ++c) {
      const __m128i keys = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(counts + classes[c].letterClass * stride + part));
      sums = _mm_adds_epu8(sums, _mm_min_epu8(keys, _mm_set1_epi8(static_cast<char>(classes[c].count))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(shared + part), sums);
    const auto atLeast = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(sums, floor), sums)));
    mask |= uint64_t{atLeast} << part;
  }
  return mask;
}

__attribute__((target("avx2"))) uint64_t Avx2Sums(const uint8_t* counts, size_t stride,
                                                  const TextClass* classes, size_t classCount,
                                                  uint8_t least, uint8_t* shared) {
  constexpr size_t kLanes = sizeof(__m256i);
  uint64_t mask = 0;
  const __m256i floor = _mm256_set1_epi8(static_cast<char>(least));
  for (size_t part = 0; part < kScanBatch; part += kLanes) {
    __m256i sums = _mm256_setzero_si256();
    for (size_t c = 0; c < classCount; ++c) {
      const __m256i keys = _mm256_loadu_si256(
          reinterpret_cast<const __m256i*>(counts + classes[c].letterClass * stride + part));
      sums = _mm256_adds_epu8(
          sums, _mm256_min_epu8(keys, _mm256_set1_epi8(static_cast<char>(classes[c].count))));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(shared + part), sums);
    const auto atLeast = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(sums, floor), sums)));
    mask |= uint64_t{atLeast} << part;
  }
  return mask;
}

__attribute__((target("avx512bw"))) uint64_t Avx512Sums(const uint8_t* counts, size_t stride,
                                                        const TextClass* classes,
                                                        size_t classCount, uint8_t least,
                                                        uint8_t* shared) {
  static_assert(kScanBatch == sizeof(__m512i));
  __m512i sums = _mm512_setzero_si512();
  for (size_t c = 0; c < classCount; ++c) {
    const __m512i keys = _mm512_loadu_si512(counts + classes[c].letterClass * stride);
    sums = _mm512_adds_epu8(
        sums, _mm512_min_epu8(keys, _mm512_set1_epi8(static_cast<char>(classes[c].count))));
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

}  // namespace vokadic::frontend
