// The middle dot and the dash as people write them and as GB2312 holds them.
#include "text/script/lookalikes.h"

#include <gtest/gtest.h>

#include "encoding/gb2312_encoder.h"

namespace vokadic::text {
namespace {

TEST(Lookalikes, EncodeAsA1A4AndA1AAAndComeBack) {
  encoding::Gb2312Encoder encoder;
  std::string bytes, why;
  ASSERT_TRUE(encoder.Encode(ToGb2312Forms("让·保罗—萨特"), &bytes, &why)) << why;
  EXPECT_EQ(bytes, "\xC8\xC3\xA1\xA4\xB1\xA3\xC2\xDE\xA1\xAA\xC8\xF8\xCC\xD8");
  EXPECT_EQ(FromGb2312Forms(ToGb2312Forms("让·保罗—萨特 a·b")), "让·保罗—萨特 a·b");
  EXPECT_EQ(ToGb2312Forms("plain 文字"), "plain 文字");
  // The en dash has no GB2312 form and is left to the encoder's refusal.
  EXPECT_EQ(ToGb2312Forms("1–2"), "1–2");
}

// The stored forms are found wherever they stand, and only they: other
// characters that begin with the same byte, and a sequence cut short at
// the end, are kept as they are.
TEST(Lookalikes, GiveBackTheStoredFormsAndNothingElse) {
  struct Case {
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {"\xE3\x83\xBB", "·"},                                     // alone
      {"\xE3\x83\xBB\xE2\x80\x95", "·—"},                        // one after the other
      {"a\xE3\x83\xBB", "a·"},                                    // at the end
      {"\xE2\x80\x95" "b", "—b"},                                  // at the start
      {"\xE2\x80\x96\xE2\x80\x95\xE2\x80\x93", "\xE2\x80\x96—\xE2\x80\x93"},  // ‖―– : the bar alone
      {"\xE3\x80\x82\xE3\x83\xBC", "\xE3\x80\x82\xE3\x83\xBC"},       // 。ー share the lead byte
      {"x\xE2\x80", "x\xE2\x80"},                                // cut short
      {"\xE3", "\xE3"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FromGb2312Forms(c.stored), c.shown) << c.stored;
}

}  // namespace
}  // namespace vokadic::text
