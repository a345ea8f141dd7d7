// The engine's GB2312 answer as the Windows programs show it: UTF-8 with
// "\n" line breaks, and a word's X-SAMPA transcription as IPA, as the
// Linux host shows it.
#ifndef VOKADIC_TOOLS_WINDOWS_ANSWER_TEXT_H_
#define VOKADIC_TOOLS_WINDOWS_ANSWER_TEXT_H_

#include <string>

#include "windows/engine_request.h"

namespace vokadic::windows {

std::string AnswerUtf8(const EngineAnswer& answer);

// Whether `gb2312` holds only ASCII and GB2312's double-byte characters.
// Code page 936 is wider (GBK): it also writes characters GB2312 lacks,
// such as most Traditional ones, in bytes the engine would misread.
bool IsGb2312(const std::string& gb2312);

}  // namespace vokadic::windows

#endif  // VOKADIC_TOOLS_WINDOWS_ANSWER_TEXT_H_
