// A dictionary that holds, in one consistent set, the kinds of entries the
// lookup tests answer with: words with and without phrase links, phrases
// with empty, short and over-long glosses, and Chinese words of one to
// three characters, one of them with a text too long for small
// destinations.
#ifndef VOKADIC_TESTS_HARDENING_SWEEP_DICTIONARY_H_
#define VOKADIC_TESTS_HARDENING_SWEEP_DICTIONARY_H_

#include <string>

#include "writer/dictionary_writer.h"

namespace vokadic::test {

// GB2312 texts of the entries, for the expected answers.
namespace sweep {
inline const std::string kApple = "n. \xC6\xBB\xB9\xFB";  // 苹果
inline const std::string kTake = "v. \xC4\xC3";           // 拿
inline const std::string kTakeOff = "\xCD\xD1\xCF\xC2";   // 脱下
inline const std::string kTakenAback = "\xB3\xD4\xBE\xAA";  // 吃惊
inline const std::string kTakeIn = "\xCE\xFC\xCA\xD5";    // 吸收
inline const std::string kLookAfter = "\xD5\xD5\xB9\xCB"; // 照顾
inline const std::string kGiveUp = "\xB7\xC5\xC6\xFA";    // 放弃
inline const std::string kLongGloss = std::string(300, 'g');
inline const std::string kZhong = "\xD6\xD0";             // 中
inline const std::string kGuo = "\xB9\xFA";               // 国
inline const std::string kRen = "\xC8\xCB";               // 人
inline const std::string kMin = "\xC3\xF1";               // 民
inline const std::string kDa = "\xB4\xF3";                // 大
inline const std::string kXue = "\xD1\xA7";               // 学
}  // namespace sweep

writer::Dictionary SweepDictionary();

// The folder holding SweepDictionary, written once for the program.
const std::string& SweepDictionaryDir();

}  // namespace vokadic::test

#endif  // VOKADIC_TESTS_HARDENING_SWEEP_DICTIONARY_H_
