#include "host/word_list_run.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "text/history/study_cards.h"
#include "text/history/word_list.h"
#include "text/output/answer.h"

namespace vokadic::host {
namespace {

constexpr int kFound = 0, kNotFound = 1, kTrouble = 2, kWriteError = 3;

bool ReadList(const std::string& path, std::vector<history::WordSummary>* words) {
  std::vector<history::WordUse> uses;
  std::string error;
  if (!history::ReadWordUses(path, &uses, &error)) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    return false;
  }
  *words = history::Summarize(uses);
  if (words->empty()) std::fprintf(stderr, "vokadic: no word looked up at the prompt yet (%s)\n",
                                   path.c_str());
  return true;
}

}  // namespace

void KeepWordUse(const std::string& path, const text::Reply& reply, const std::string& line) {
  static bool said = false;
  if (path.empty() || !reply.found || !reply.error.empty()) return;
  const text::TranslationView translation = text::ReadTranslation(reply.answer, false);
  if (translation.label.empty() || translation.headword.empty()) return;
  history::WordUse use;
  use.seconds = static_cast<int64_t>(std::time(nullptr));
  use.word = std::string(translation.headword);
  if (line != use.word && line.find(' ') != std::string::npos) use.sentence = line;
  std::string error;
  if (!history::AppendWordUse(path, use, &error) && !said) {
    std::fprintf(stderr, "vokadic: %s\n", error.c_str());
    said = true;
  }
}

int RunHistory(const std::string& path, const Presentation& presentation) {
  std::vector<history::WordSummary> words;
  if (!ReadList(path, &words)) return kTrouble;
  std::string text;
  for (const history::WordSummary& word : words) {
    text += word.word + "\t" + std::to_string(word.count) + "\t" + history::Day(word.first) +
            "\t" + history::Day(word.last) + "\n";
  }
  // Plain: the list has none of an answer's parts to colour.
  Presentation plain = presentation;
  plain.colour = false;
  Present(plain, text);
  return words.empty() ? kNotFound : kFound;
}

int RunExportAnki(const std::string& path, const std::string& file, text::Session* session) {
  std::vector<history::WordSummary> words;
  if (!ReadList(path, &words)) return kTrouble;
  if (words.empty()) return kNotFound;
  std::vector<history::StudyCard> cards;
  text::Options whole;
  whole.whole = true;
  for (const history::WordSummary& word : words) {
    const text::Reply reply = session->Run(text::Mode::kLookup, whole, word.word);
    const text::Translation translation =
        reply.found ? text::ParseTranslation(reply.answer, false) : text::Translation{};
    cards.push_back(history::CardFromTranslation(word.word, word.sentence, translation));
  }
  // Written beside the file and moved over it: a failure leaves it as it was.
  const std::string draft = file + ".new";
  {
    std::ofstream out(draft, std::ios::binary | std::ios::trunc);
    out << history::AnkiCsv(cards);
    out.close();
    std::error_code ec;
    if (!out || (std::filesystem::rename(draft, file, ec), ec)) {
      std::filesystem::remove(draft, ec);
      std::fprintf(stderr, "vokadic: cannot write %s\n", file.c_str());
      return kWriteError;
    }
  }
  std::printf("vokadic: %zu words written to %s\n", cards.size(), file.c_str());
  return kFound;
}

}  // namespace vokadic::host
