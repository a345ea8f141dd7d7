/*
 * Builds functions that work out, for a destination of a given size, which pieces of an answer are
 * written and what the call returns. A piece goes in whole or is left out, and the fit checks are
 * strict, so a byte stays over for the closing NUL. Models nest: some take other models and pass
 * the same size on to them. The returned functions capture by value, so a model can outlive the
 * arguments it was made from.
 */
#include "hardening/answer_model.h"

namespace vokadic::test {
namespace {

const std::string kWordLabel = "\xB5\xA5\xB4\xCA: ";    // 单词:
const std::string kPhraseLabel = "\xB4\xCA\xD7\xE9: ";  // 词组:
const std::string kRelatedHeading = "\r\n\r\n\xCF\xE0\xB9\xD8\xB4\xCA\xD7\xE9: \r\n";
const std::string kLineEnd = "\r\n";

// The phrase reads keep this much of a gloss.
constexpr size_t kGlossKept = 196;
// The appendix is tried only when more than this many bytes remain.
constexpr int64_t kRelatedRoom = 36;
// A Chinese entry stays out of the destination's last bytes.
constexpr int64_t kChineseReserve = 10;

// The cut counts bytes, so it can split a two-byte character; a shorter gloss comes back whole.
std::string Kept(const std::string& gloss) { return gloss.substr(0, kGlossKept); }

// Label line, then text, each when it fits below `limit`.
Expected LabelAndText(const std::string& key, const std::string& text, int64_t limit) {
  std::string out;
  const std::string label = kWordLabel + key + kLineEnd;
  if (static_cast<int64_t>(label.size()) < limit) out = label;
  // Tested even when the label was left out, so a short text can stand alone. For "apple" the
  // label line is 6 + 5 + 2 = 13 bytes: at limit 13 it is dropped, yet a text of up to 12 bytes is
  // still written.
  if (static_cast<int64_t>(out.size() + text.size()) < limit) out += text;
  return {out.empty() ? 0 : 1, out};
}

}  // namespace

AnswerModel Nothing() {
  return [](int32_t) { return Expected{0, ""}; };
}

AnswerModel WordAnswer(const std::string& headword, const std::string& text) {
  return [=](int32_t size) { return LabelAndText(headword, text, size); };
}

AnswerModel PhraseInContext(const PhraseGloss& phrase, AnswerModel otherwise) {
  const std::string answer =
      kPhraseLabel + phrase.first + kLineEnd + Kept(phrase.second) + kLineEnd;
  return [=](int32_t size) {
    if (static_cast<int64_t>(answer.size()) < size) return Expected{1, answer};
    return otherwise(size);
  };
}

AnswerModel PhraseLookup(const PhraseGloss& phrase) {
  const std::string answer = kPhraseLabel + phrase.first + kLineEnd + phrase.second + kLineEnd;
  return [=](int32_t size) {
    if (static_cast<int64_t>(answer.size()) < size) return Expected{1, answer};
    return Expected{0, ""};
  };
}

AnswerModel WithRelated(AnswerModel answer, std::vector<PhraseGloss> lines) {
  return [=](int32_t size) {
    Expected e = answer(size);
    const auto length = static_cast<int64_t>(e.text.size());
    if (e.result == 0 || length + kRelatedRoom >= size) return e;
    const int64_t room = size - length;
    int64_t appended = 0;
    for (const PhraseGloss& line : lines) {
      const std::string text = line.first + "\t" + Kept(line.second) + kLineEnd;
      const auto need = static_cast<int64_t>(text.size());
      // The heading is 16 bytes. With 40 bytes of room a line of 30 fails here (46) but passes the
      // next check, so it goes in without a heading; `appended` is then no longer 0 and the
      // heading stays out for good.
      if (appended == 0 && need + static_cast<int64_t>(kRelatedHeading.size()) < room) {
        e.text += kRelatedHeading;
        appended = static_cast<int64_t>(kRelatedHeading.size());
      }
      if (appended + need < room) {
        e.text += text;
        appended += need;
      }
    }
    return e;
  };
}

AnswerModel ChineseEntry(const std::string& word, const std::string& text) {
  // Below size 10 the limit is negative; the signed comparisons then refuse both pieces and the
  // result is 0.
  return [=](int32_t size) { return LabelAndText(word, text, int64_t{size} - kChineseReserve); };
}

AnswerModel FirstWritten(std::vector<AnswerModel> tries) {
  return [=](int32_t size) {
    for (const AnswerModel& attempt : tries) {
      const Expected e = attempt(size);
      if (e.result == 1) return e;
    }
    return Expected{0, ""};
  };
}

AnswerModel Page(std::vector<std::string> entries, int32_t end) {
  return [=](int32_t size) {
    std::string out;
    for (const std::string& entry : entries) {
      if (static_cast<int64_t>(out.size() + entry.size() + kLineEnd.size()) < size)
        out += entry + kLineEnd;
    }
    return Expected{end, out};
  };
}

AnswerModel Neighbour(const std::string& text) {
  return [=](int32_t size) {
    if (static_cast<int64_t>(text.size()) < size) return Expected{1, text};
    return Expected{0, ""};
  };
}

}  // namespace vokadic::test
