// The readings a host tries when the word as it stands finds nothing.
#include "frontend/word_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vokadic::frontend {
namespace {

std::vector<std::string> Texts(std::string_view text) {
  std::vector<std::string> out;
  for (const WordReading& r : OtherReadings(text)) out.push_back(r.text);
  return out;
}

TEST(OtherReadings, PossessivesAndCompounds) {
  const struct {
    const char* in;
    std::vector<std::string> out;
  } cases[] = {
      {"user's freedom", {"user freedom"}},
      {"the Document's title", {}},  // only the first word is read otherwise
      {"(user's), then", {"(user), then"}},
      // The head alone: "multi-line block" is no "line block".
      {"color-mapped image.", {"colormapped image.", "mapped"}},
      {"non-free.", {"nonfree.", "free."}},
      {"end-of-line because", {"endofline because", "line"}},
      {"man-db's feature", {"man-db feature", "mandb feature", "db"}},
      {"users' rights", {}},       // the engine drops the apostrophe itself
      {"s's", {}},                 // too short to be a possessive
      {"3-4 places", {}},          // not letters
      {"x86-64 code", {}},
      {"a--b", {}},
      {"a-z range", {}},           // single letters: a range, not a compound
      {"Ctrl-M key", {"CtrlM key"}},  // no one-letter head
      {"e-mail me", {"email me", "mail"}},
      {"-flag", {}},               // leading punctuation: one part only
      {"word", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(c.in), c.out) << c.in;
}

TEST(OtherReadings, SayWhatWasDone) {
  const std::vector<WordReading> readings = OtherReadings("sub-image's size");
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_EQ(readings[0].why, "the possessive 's left out");
  EXPECT_EQ(readings[2].text, "image");
  EXPECT_NE(readings[2].why.find("possessive"), std::string::npos);
  EXPECT_NE(readings[2].why.find("last part"), std::string::npos);
}

}  // namespace
}  // namespace vokadic::frontend
