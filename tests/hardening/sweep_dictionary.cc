/*
 * Builds a small fixed dictionary in memory and writes it to a temporary folder on first use, so
 * that all tests of the program share one copy.
 */
#include "hardening/sweep_dictionary.h"

#include "support/fixture.h"

namespace vokadic::test {

writer::Dictionary SweepDictionary() {
  using namespace sweep;
  writer::Dictionary d;
  // The number in a link is the headword's byte offset in the phrase: "off" stands at 5 in "take
  // off".
  d.words = {
      {"apple", kApple, {}},
      // Links in file order; "not take" holds the word further in.
      {"take", kTake,
       {{"take off", 0}, {"not take", 4}, {"taken aback", 0}, {"take in", 0}}},
      {"off", "adv. away", {{"take off", 5}}},
      {"look", "v. \xBF\xB4", {{"look after", 0}}},
      {"give", "v. \xB8\xF8", {{"give up", 0}}},
      {"up", "adv. up", {{"give up", 5}, {"run up", 4}}},
      {"run", "v. \xC5\xDC", {{"run away", 0}, {"run up", 0}}},
      {"long", "adj. long", {{"long gloss", 0}}},
      {"coat", "n. \xCD\xE2\xCC\xD7", {}},
      {"your", "\xC4\xE3\xB5\xC4", {}},
      {"etc.", "\xB5\xC8\xB5\xC8", {}},
      {"walk", "w", {}},
  };
  // Each phrase linked above must be listed here. "no gloss" has no link, so only a phrase lookup
  // reaches it.
  d.phrases = {{"take off", kTakeOff},     {"not take", "n"},
               {"taken aback", kTakenAback}, {"take in", kTakeIn},
               {"look after", kLookAfter},  {"give up", kGiveUp},
               {"run away", "A"},           {"run up", ""},
               {"long gloss", kLongGloss},  {"no gloss", ""}};
  // The 40-byte text makes the two-character word give way to its first character in small
  // destinations.
  d.chinese = {{kZhong, "zhong"},
               {kZhong + kGuo, "China"},
               {kZhong + kGuo + kRen, "Chinese"},
               {kRen + kMin, "the people"},
               {kDa, "z"},
               {kDa + kXue, std::string(40, 'L')}};
  return d;
}

const std::string& SweepDictionaryDir() {
  static TempDir dir;
  // A static initializer runs once, even with several threads; dir must be declared before it.
  static const bool written = [] {
    WriteFixture(SweepDictionary(), dir.path());
    return true;
  }();
  static_cast<void>(written);
  return dir.path();
}

}  // namespace vokadic::test
