#include "windows/window_answer.h"

#include <windows.h>

#include "text/output/answer.h"
#include "windows/answer_text.h"
#include "windows/code_page.h"
#include "windows/engine_request.h"

namespace vokadic::windows {
namespace {

// The label of a phrase's answer, without its colon.
constexpr char kPhraseLabel[] = "词组";

std::wstring Wide(const std::string& gb2312) { return WideFromGb2312(WithLineFeeds(gb2312)); }

std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(L'\n', start);
    const std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!line.empty()) lines.push_back(line);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return lines;
}

// The page of headwords around `word` (GB2312), and where `word` stands
// in it, case aside.
void FillWordList(SearchFunction search, const std::string& word,
                  ShownAnswer* shown) {
  Options page;
  page.half = kWordListHalf;
  const EngineAnswer answer = AskEngine(search, Mode::kPage, page, word);
  if (!answer.found) return;
  shown->wordList = Lines(Wide(answer.answer));
  const std::wstring headword = WideFromGb2312(word);
  for (size_t i = 0; i < shown->wordList.size(); ++i) {
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, shown->wordList[i].c_str(), -1,
                       headword.c_str(), -1) == CSTR_EQUAL) {
      shown->wordListSelection = static_cast<int>(i);
      break;
    }
  }
}

}  // namespace

ShownAnswer LookUpForWindow(SearchFunction search, const std::wstring& request, Asked asked) {
  ShownAnswer shown;
  shown.headword = request;
  std::string source;
  if (request.empty() || !Gb2312FromWide(request, &source) || !IsGb2312(source) ||
      source.size() > kMaxSourceBytes) {
    shown.text = request.empty() ? L"" : L"(This text cannot be looked up: it is too long, or has a "
                                         L"character with no GB2312 form.)";
    return shown;
  }
  Options options;
  options.related = true;
  options.whole = asked == Asked::kPicked;
  const EngineAnswer answer = AskEngine(search, Mode::kLookup, options, source);
  shown.found = answer.found;
  if (!answer.found) {
    shown.text = L"No entry for \"" + request + L"\".";
    FillWordList(search, source, &shown);
    return shown;
  }
  // The answer's parts are read in UTF-8, the form its reader knows.
  const std::string text = AnswerUtf8(answer);
  const text::Translation parts = text::ParseTranslation(text, true);
  const size_t appendix = text::RelatedAppendixStart(text);
  std::string pane = text;
  if (appendix != std::string::npos) {
    // Up to the heading, which begins with the blank line before it: the
    // phrases go to their own list.
    const size_t heading = text.rfind("\n\n", appendix - 2);
    pane = text.substr(0, heading == std::string::npos ? appendix : heading);
  }
  while (!pane.empty() && pane.back() == '\n') pane.pop_back();
  shown.text = WithCarriageReturns(WideFromUtf8(pane));
  if (!parts.headword.empty()) shown.headword = WideFromUtf8(parts.headword);
  for (const text::RelatedPhrase& p : parts.related) {
    shown.related.push_back({WideFromUtf8(p.phrase), WideFromUtf8(p.gloss)});
  }
  // A phrase is shown among the headwords around its first word.
  const bool phrase = parts.label == kPhraseLabel;
  const std::wstring word = phrase ? shown.headword.substr(0, shown.headword.find(L' ')) : shown.headword;
  std::string around;
  if (!Gb2312FromWide(word, &around)) around = source;
  FillWordList(search, around, &shown);
  if (shown.wordList.empty()) FillWordList(search, source, &shown);
  return shown;
}

}  // namespace vokadic::windows
