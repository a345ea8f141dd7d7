#include "text/engine/phrase_candidates.h"

#include <algorithm>

#include "text/output/answer.h"
#include "text/script/ascii_letters.h"
#include "text/script/case_readings.h"
#include "text/script/word_readings.h"

namespace vokadic::text {
namespace {

constexpr std::string_view kPhraseLabel = "词组";

bool IsWordOfPhrase(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return IsAsciiLetter(c) || c == '\'' || c == '-';
  });
}

// The last `most` words of `before`, as long as no punctuation stands
// between them and the word after: a phrase runs on in one stretch.
std::vector<std::string> WordsBefore(std::string_view before, size_t most) {
  std::vector<std::string> words;
  size_t end = before.size();
  while (words.size() < most) {
    while (end > 0 && before[end - 1] == ' ') --end;
    if (end == 0) break;
    const size_t space = before.find_last_of(' ', end - 1);
    const size_t begin = space == std::string_view::npos ? 0 : space + 1;
    const std::string_view word = before.substr(begin, end - begin);
    if (!IsWordOfPhrase(word)) break;
    words.emplace(words.begin(), word);
    end = begin;
  }
  return words;
}

// Whether `answer` (UTF-8) is a phrase that begins with the words of
// `lead` and goes on with `word`.
bool CoversTheWord(const std::string& answer, const std::vector<std::string>& lead, std::string_view word) {
  const TranslationView entry = ReadTranslation(answer, false);
  if (entry.label != kPhraseLabel) return false;
  std::vector<std::string_view> phrase;
  for (size_t at = 0; at < entry.headword.size();) {
    const size_t end = std::min(entry.headword.find(' ', at), entry.headword.size());
    if (end > at) phrase.push_back(entry.headword.substr(at, end - at));
    at = end + 1;
  }
  const size_t count = lead.size();
  if (phrase.size() <= count || !EqualAsideCase(phrase[count], word)) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!EqualAsideCase(phrase[i], lead[i])) return false;
  }
  return true;
}

}  // namespace

bool AsksPhraseBefore(Mode mode, const Options& options) {
  return mode == Mode::kLookup && !options.whole && !options.before.empty();
}

std::vector<PhraseCandidate> PhraseCandidates(TextConverter* converter, const Options& options,
                                              const std::string& text) {
  const std::vector<std::string> words = WordsBefore(options.before, kPhraseWordsBefore);
  Options plain = options;
  plain.before.clear();
  std::vector<PhraseCandidate> candidates;
  for (size_t count = words.size(); count > 0; --count) {
    PhraseCandidate candidate;
    candidate.lead.assign(words.end() - static_cast<std::ptrdiff_t>(count), words.end());
    std::string asked;
    for (const std::string& word : candidate.lead) asked += word + " ";
    candidate.prepared = converter->Prepare(Mode::kLookup, plain, asked + text);
    if (candidate.prepared.reply.error.empty()) candidates.push_back(std::move(candidate));
  }
  return candidates;
}

bool TakePhraseBefore(const PhraseCandidate& candidate, const std::string& text, Reply* reply) {
  const std::string_view word = SplitFirstWord(text).word;
  if (!reply->found || !CoversTheWord(reply->answer, candidate.lead, word)) return false;
  std::string readAs;
  for (const std::string& lead : candidate.lead) readAs += lead + " ";
  reply->request = text;
  reply->readAs = readAs + std::string(word);
  reply->conversion = kPhraseBeforeConversion;
  return true;
}

}  // namespace vokadic::text
