/*
 * Draws up the dictionaries and the ordered requests with which the two builds of the library are
 * compared. ConformancePlans returns three fixtures: one puts a given sample dictionary through
 * translation and browsing, the others hold made-up word lists that test sorting. Plan is the
 * writer they share; it appends requests to a FixturePlan and adds the caller's code to their
 * flags. The order of requests is part of the plan, since some are there to follow others.
 */
#include "conformance/plans.h"

#include <cctype>
#include <cstdint>

#include "support/fixture.h"
#include "vokadic.h"

namespace vokadic::conformance {
namespace {

// How often the sample plan stops at a headword for the costlier requests.
constexpr size_t kBrowseEvery = 5;
// A page wide enough to show a whole small fill.
constexpr int32_t kWholeFillPage = 60;
// Destinations too small for most answers.
constexpr int32_t kTightSizes[] = {1, 8, 24, 40};

// Appends to a fixture it does not own, so the fixture must stay where it is for as long as
// requests are being added.
class Plan {
 public:
  explicit Plan(FixturePlan* plan) : plan_(plan), code_(test::CallerCode()) {}

  // The caller's code is joined to the options here, so callers pass options alone.
  void Add(const std::string& source, int32_t mode, uint32_t options = 0,
           int32_t size = 1024, size_t sourceCapacity = 0) {
    Request r;
    r.source = source;
    r.mode = mode;
    r.flags = code_ | options;
    r.size = size;
    r.sourceCapacity = sourceCapacity;
    plan_->requests.push_back(r);
  }
  // Takes the flags as given, without adding the code, so that a wrong or absent code can be sent.
  void AddRaw(const std::string& source, int32_t mode, uint32_t flags) {
    Request r;
    r.source = source;
    r.mode = mode;
    r.flags = flags;
    r.size = 256;
    plan_->requests.push_back(r);
  }
  uint32_t code() const { return code_; }

 private:
  FixturePlan* plan_;
  uint32_t code_;
};

// toupper is defined for unsigned char values, hence the inner cast for bytes above 0x7F. An empty
// word comes back unchanged.
std::string Capitalized(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

void PlanTranslations(const writer::Dictionary& d, Plan& plan) {
  const auto& words = d.words;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i].headword;
    // The last word is paired with the first, and the word of a one-word dictionary with itself.
    const std::string& next = words[(i + 1) % words.size()].headword;
    plan.Add(w, VOKADIC_MODE_TRANSLATE);
    plan.Add(w + " " + next, VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES);
    plan.Add(Capitalized(w) + ".", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE);
    // Inflected and derived forms, one kind per word in turn.
    static const char* const kEndings[] = {"s", "ed", "ing", "es", "ly", "er", "ness"};
    // Word 0 gets "s", word 1 "ed", and word 7 starts again with "s", so the forms are spread over
    // the list without seven requests for each word.
    const std::string form = w + kEndings[i % std::size(kEndings)];
    plan.Add(form, VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE);
    plan.Add("un" + w, VOKADIC_MODE_TRANSLATE);
    // Words 0, 5, 10 and so on are asked for again with each of the four tight sizes, to compare
    // how answers are cut.
    if (i % kBrowseEvery == 0)
      for (int32_t size : kTightSizes)
        plan.Add(w, VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES, size);
  }
  for (const auto& p : d.phrases) {
    plan.Add(p.phrase, VOKADIC_MODE_TRANSLATE);
    plan.Add(p.phrase + " now and then", VOKADIC_MODE_TRANSLATE, VOKADIC_RELATED_PHRASES);
    // The size is spelt out to reach the last argument. For "take off" the source is 9 bytes and
    // its zero 1, in a buffer of 16, which leaves 6 spare bytes for a rewritten source.
    plan.Add(Capitalized(p.phrase) + ".", VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE,
             1024, p.phrase.size() + 8);
  }
  for (const auto& c : d.chinese) {
    plan.Add(c.word, VOKADIC_MODE_TRANSLATE);
    plan.Add(c.word + "\xB5\xC4\xCA\xC2", VOKADIC_MODE_TRANSLATE);  // + 的事
    plan.Add(c.word, VOKADIC_MODE_TRANSLATE, VOKADIC_WHOLE_SOURCE);
    // Twelve bytes are enough for a short text and cut a longer one.
    plan.Add(c.word, VOKADIC_MODE_TRANSLATE, 0, 12);
  }
}

// Besides the named modes, plain numbers are passed as the mode, some negative, to ask for pages
// of several widths. The "zz" sources start the browsing from a word that the list is unlikely to
// hold.
void PlanBrowsing(const writer::Dictionary& d, Plan& plan) {
  const auto& words = d.words;
  for (size_t i = 0; i < words.size(); i += kBrowseEvery) {
    const std::string& w = words[i].headword;
    plan.Add(w, VOKADIC_MODE_NEXT);
    plan.Add(w, VOKADIC_MODE_NEXT);  // the same flags again: the list is reused
    plan.Add(w, VOKADIC_MODE_PREVIOUS);
    plan.Add(w, -5);
    plan.Add(w, 3);
    plan.Add(w, 2, 0, 20);
    plan.Add(w + "zz", VOKADIC_MODE_NEXT);
    plan.Add(w + "zz", VOKADIC_MODE_PREVIOUS);
    plan.Add(w + "zz", 2);
    plan.Add(w, VOKADIC_MODE_NEXT, VOKADIC_TRANSLATE_NEIGHBOUR);
    plan.Add(w, VOKADIC_MODE_PREVIOUS, VOKADIC_TRANSLATE_NEIGHBOUR | VOKADIC_RELATED_PHRASES);
    plan.Add(Capitalized(w), 4);
    // Words without links are skipped, as front() needs at least one.
    if (!words[i].links.empty()) {
      plan.Add(w, VOKADIC_MODE_NEXT, VOKADIC_PHRASE_LIST);
      plan.Add(w, kWholeFillPage, VOKADIC_PHRASE_LIST);
      plan.Add(w + " " + words[i].links.front().phrase, VOKADIC_MODE_NEXT,
               VOKADIC_PHRASE_LIST | VOKADIC_TRANSLATE_NEIGHBOUR);
    }
  }
  for (const auto& c : d.chinese) {
    plan.Add(c.word, VOKADIC_MODE_NEXT);
    plan.Add(c.word, VOKADIC_MODE_PREVIOUS);
    plan.Add(c.word, 2);
    plan.Add(c.word, VOKADIC_MODE_NEXT, VOKADIC_TRANSLATE_NEIGHBOUR);
  }
}

// The first two requests carry a bad code: one with its lowest bit flipped, one with no flags at
// all. The other three have the right code and an odd source: empty, starting with a blank, or
// made of digits.
void PlanGate(Plan& plan) {
  plan.AddRaw("apple", VOKADIC_MODE_TRANSLATE, plan.code() ^ 1u);
  plan.AddRaw("apple", VOKADIC_MODE_NEXT, 0);
  plan.AddRaw("", VOKADIC_MODE_TRANSLATE, plan.code());
  plan.AddRaw(" apple", VOKADIC_MODE_NEXT, plan.code());
  plan.AddRaw("123", 3, plan.code());
}

// The text repeats the headword, so that entries equal but for case, such as "Cant" and "CANT",
// can be told apart by their answers.
writer::WordEntry Word(const std::string& headword) {
  writer::WordEntry w;
  w.headword = headword;
  w.text = "n. " + headword;
  return w;
}

// English headwords whose order in the word list turns on punctuation,
// digits, hyphens and apostrophes, and runs of entries equal but for case.
FixturePlan CollationPlan() {
  FixturePlan fixture;
  fixture.folder = "collation";
  static const char* const kWords[] = {
      "c", "C", "ca", "cA", "CA", "Ca", "cab", "can't", "cant", "Cant", "CANT", "cannot",
      "co-op", "coop", "co'op", "Coop", "COOP", "cooperate", "c.o.d.", "c/o", "c3", "c 3",
      "c_d", "c+", "c~", "c!", "c-", "c'", "c\xB0\xA1", "cd", "CD", "Cd", "cD", "c-d", "c'd",
      "mac", "Mac", "MAC", "mAc", "maC", "mac-", "ma-c", "m-ac", "mack", "Mack", "m.a.c.",
      "a", "A", "aa", "aA", "Aa", "AA", "a-a", "a'a", "a a", "a1", "a9", "a0", "ab", "aB",
      "Ab", "AB", "a_b", "a^b", "a@b", "a[b", "a{b", "a+b", "a<b", "a=b", "a>b", "a~b",
      "a|b", "a?b", "a;b", "a:b", "a,b", "a*b", "a&b", "a%b", "a$b", "a#b", "a\"b", "a!b",
      "a(b", "a)b", "a\\b", "a]b", "a}b", "a`b", "a/b", "a.b"};
  // The words go in as listed, which is not sorted order.
  for (const char* w : kWords) fixture.dictionary.words.push_back(Word(w));
  Plan plan(&fixture);
  for (const char* first : {"c", "m", "a", "C", "M", "A"}) {
    // The longest group, the words beginning with "a" in either case, has 46 members and so fits a
    // page of 60; the larger destination leaves room for them all.
    plan.Add(first, kWholeFillPage, 0, 4096);
    plan.Add(first, VOKADIC_MODE_NEXT);
  }
  // Stepping both ways from every word compares its place in the order pair by pair, so a
  // difference shows up at the word where it occurs.
  for (const char* w : kWords) {
    plan.Add(w, VOKADIC_MODE_NEXT);
    plan.Add(w, VOKADIC_MODE_PREVIOUS);
    plan.Add(w, 1, VOKADIC_TRANSLATE_NEIGHBOUR);
    plan.Add(w, 2, 0, 4096);
  }
  return fixture;
}

// Chinese words sharing a first character, whose order in the list is the
// code page's collation of the characters after it.
FixturePlan ChineseOrderPlan() {
  FixturePlan fixture;
  fixture.folder = "chinese-order";
  // 中 followed by characters of distinct readings, in GB2312 order.
  static const char* const kSeconds[] = {
      "\xB2\xBF", "\xB6\xAB", "\xB7\xB9", "\xB9\xFA", "\xBB\xAA", "\xBC\xB6", "\xBC\xE4",
      "\xC4\xEA", "\xCD\xBE", "\xCE\xC4", "\xCE\xE7", "\xD0\xC4", "\xD1\xA7", "\xD1\xEB",
      "\xD2\xBD", "\xD6\xB9", "\xD7\xA8", "\xD7\xD3"};
  const std::string zhong = "\xD6\xD0";  // 中
  writer::ChineseEntry single;
  single.word = zhong;
  single.text = "middle";
  // The character by itself is a word too, which tests where a word with nothing after its first
  // character is placed.
  fixture.dictionary.chinese.push_back(single);
  for (const char* second : kSeconds) {
    writer::ChineseEntry c;
    c.word = zhong + second;
    // The same text for all of these is enough, because the requests below compare the order of
    // words and not their translations.
    c.text = "zhong";
    fixture.dictionary.chinese.push_back(c);
  }
  Plan plan(&fixture);
  // The 19 words sharing this first character fit on one page, so a single answer shows the whole
  // order.
  plan.Add(zhong, kWholeFillPage, 0, 4096);
  for (const auto& c : fixture.dictionary.chinese) {
    plan.Add(c.word, VOKADIC_MODE_NEXT);
    plan.Add(c.word, VOKADIC_MODE_PREVIOUS);
  }
  return fixture;
}

}  // namespace

std::vector<FixturePlan> ConformancePlans(const writer::Dictionary& sample) {
  std::vector<FixturePlan> plans;
  FixturePlan sampled;
  sampled.folder = "sample";
  sampled.dictionary = sample;
  Plan plan(&sampled);
  // These come first, so the refusals are compared on a library that has not yet served a request.
  PlanGate(plan);
  PlanTranslations(sample, plan);
  PlanBrowsing(sample, plan);
  // Moved once the last request is in: `plan` still points at `sampled`, so nothing may be added
  // after this.
  plans.push_back(std::move(sampled));
  plans.push_back(CollationPlan());
  plans.push_back(ChineseOrderPlan());
  return plans;
}

}  // namespace vokadic::conformance
