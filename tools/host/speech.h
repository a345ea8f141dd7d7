// vokadic --say WORD: the word spoken by espeak-ng, to the speakers or,
// with --say-to, into a WAV file.
#ifndef VOKADIC_TOOLS_HOST_SPEECH_H_
#define VOKADIC_TOOLS_HOST_SPEECH_H_

#include <string>
#include <vector>

namespace vokadic::host {

inline constexpr char kSpeechProgram[] = "espeak-ng";
// An English word or phrase is spoken in American English, a Chinese one
// in Mandarin.
inline constexpr char kEnglishVoice[] = "en-us";
inline constexpr char kChineseVoice[] = "cmn";
// What one request may ask to be said: a phrase, not a text.
inline constexpr size_t kMostSpokenBytes = 200;

// espeak-ng's arguments for `text` (a WAV file when `waveFile` is not
// empty), the text last, after "--", so that nothing in it is an option.
std::vector<std::string> SpeechArguments(const std::string& text, const std::string& waveFile);

// Runs espeak-ng, found on `path` ($PATH); returns the exit status: 0
// spoken, 2 when the text is empty or too long, espeak-ng is missing (said
// so, with the package to install) or fails.
int RunSay(const std::string& text, const std::string& waveFile, const char* path);

}  // namespace vokadic::host

#endif  // VOKADIC_TOOLS_HOST_SPEECH_H_
