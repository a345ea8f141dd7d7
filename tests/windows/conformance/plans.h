// The dictionaries and the SearchWords calls that both builds must answer
// alike: the sample dictionary, walked word by word through every kind of
// request, and small dictionaries aimed at the word list's collation.
#ifndef VOKADIC_TESTS_WINDOWS_CONFORMANCE_PLANS_H_
#define VOKADIC_TESTS_WINDOWS_CONFORMANCE_PLANS_H_

#include <string>
#include <vector>

#include "conformance/answers_file.h"
#include "writer/dictionary_writer.h"

namespace vokadic::conformance {

struct FixturePlan {
  std::string folder;
  writer::Dictionary dictionary;
  std::vector<Request> requests;  // made in this order, to one library
};

// The plans over `sample` (the compiled sample dictionary) and the
// collation fixtures.
std::vector<FixturePlan> ConformancePlans(const writer::Dictionary& sample);

}  // namespace vokadic::conformance

#endif  // VOKADIC_TESTS_WINDOWS_CONFORMANCE_PLANS_H_
