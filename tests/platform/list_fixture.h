// A fresh sorted list for each test, and its entries read back in order.
#ifndef VOKADIC_TESTS_PLATFORM_LIST_FIXTURE_H_
#define VOKADIC_TESTS_PLATFORM_LIST_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace vokadic::platform {

class ListFixture : public ::testing::Test {
 protected:
  void SetUp() override { list_ = CreateList(nullptr); ASSERT_NE(list_, nullptr); }
  void TearDown() override { DestroyList(list_); }

  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    char text[128];
    for (int32_t i = 0; i < ListCount(list_); ++i) {
      EXPECT_GE(ListGetText(list_, i, text, sizeof text), 0);
      out.emplace_back(text);
    }
    return out;
  }

  ListHandle list_ = nullptr;
};

}  // namespace vokadic::platform

#endif  // VOKADIC_TESTS_PLATFORM_LIST_FIXTURE_H_
