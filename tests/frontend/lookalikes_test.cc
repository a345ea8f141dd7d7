// The middle dot and the dash as people write them and as GB2312 holds them.
#include "frontend/lookalikes.h"

#include <gtest/gtest.h>

#include "writer/gb2312.h"

namespace vokadic::frontend {
namespace {

TEST(Lookalikes, EncodeAsA1A4AndA1AAAndComeBack) {
  writer::Gb2312Encoder encoder;
  std::string bytes, why;
  ASSERT_TRUE(encoder.Encode(ToGb2312Forms("让·保罗—萨特"), &bytes, &why)) << why;
  EXPECT_EQ(bytes, "\xC8\xC3\xA1\xA4\xB1\xA3\xC2\xDE\xA1\xAA\xC8\xF8\xCC\xD8");
  EXPECT_EQ(FromGb2312Forms(ToGb2312Forms("让·保罗—萨特 a·b")), "让·保罗—萨特 a·b");
  EXPECT_EQ(ToGb2312Forms("plain 文字"), "plain 文字");
  // The en dash has no GB2312 form and is left to the encoder's refusal.
  EXPECT_EQ(ToGb2312Forms("1–2"), "1–2");
}

}  // namespace
}  // namespace vokadic::frontend
