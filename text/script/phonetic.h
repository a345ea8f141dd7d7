// Phonetic transcriptions in answers. GB2312 has no IPA letters, so the
// open dictionary stores them in X-SAMPA, IPA's ASCII rendering, in
// brackets at the head of an English entry ("[{nd] conj. 和"); a front end
// shows them as IPA again ("[ænd] conj. 和"). The table is the one
// tools/import/vokadic_import/xsampa.py writes with (docs/open-dictionary.md).
#ifndef VOKADIC_TOOLS_FRONTEND_PHONETIC_H_
#define VOKADIC_TOOLS_FRONTEND_PHONETIC_H_

#include <string>
#include <string_view>

namespace vokadic::text {

// X-SAMPA to IPA (UTF-8), symbol by symbol, the longest symbol first
// ("r\\" before "r"); characters outside the table are kept.
std::string XsampaToIpa(std::string_view xsampa);
// IPA to X-SAMPA; characters outside the table are kept.
std::string IpaToXsampa(std::string_view ipa);

struct Phonetic {
  std::string xsampa;  // as stored, without the brackets
  std::string ipa;
};

// In a word answer (UTF-8, "单词: went\n[went] go 的过去式\n..."), whose
// headword is English and whose entry's first line begins with a bracketed
// ASCII transcription: writes it to `found` and replaces it in `answer` by
// its IPA form. False, with `answer` unchanged, for any other answer
// (Chinese entries begin with bracketed pinyin, phrases have none).
bool RenderPhonetic(std::string* answer, Phonetic* found);

}  // namespace vokadic::text

#endif  // VOKADIC_TOOLS_FRONTEND_PHONETIC_H_
