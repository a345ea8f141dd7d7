// What one entry may hold so that the data files can carry it and the
// engine can reach it. The writer applies these to every entry; the source
// parser applies them too, so that it can name the file and line.
#ifndef VOKADIC_WRITER_ENTRY_LIMITS_H_
#define VOKADIC_WRITER_ENTRY_LIMITS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vokadic::writer {

// Offsets are used as signed 32-bit file positions, so no data file may
// reach 2^31 bytes.
inline constexpr uint64_t kMaxDataFileBytes = 0x7FFFFFFF;

// Each returns true when the value fits; otherwise false with `why` saying
// what is wrong, without naming the entry (the caller does that).

// An English headword or phrase: 1..99 bytes, no NUL (searches take the
// key's length from its terminator).
bool CheckEnglishKey(std::string_view key, std::string* why);
// A Chinese word: 1..49 two-byte characters, each beginning with a byte of
// 0xA0 or above and continuing with a byte of 0x40 or above, which is how
// the engine recognises a double-byte character.
bool CheckChineseKey(std::string_view key, std::string* why);
// An entry text or gloss: at most 65,535 bytes.
bool CheckText(std::string_view text, std::string* why);
// A file of `bytes` bytes stays below 2^31.
bool CheckFileSize(const char* name, uint64_t bytes, std::string* why);

}  // namespace vokadic::writer

#endif  // VOKADIC_WRITER_ENTRY_LIMITS_H_
