// A small, fixed random sequence for the tests that make up many words:
// the same numbers on every run and every machine, so a failure repeats.
#ifndef VOKADIC_TESTS_FRONTEND_TEST_RANDOM_H_
#define VOKADIC_TESTS_FRONTEND_TEST_RANDOM_H_

#include <cstdint>

namespace vokadic::text {

struct TestRandom {
  uint32_t state;
  // The next number below `n`.
  uint32_t operator()(uint32_t n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  }
};

}  // namespace vokadic::text

#endif  // VOKADIC_TESTS_FRONTEND_TEST_RANDOM_H_
