// Chinese text at a cursor: windows of four down to one character around
// the cursor's character, longest and furthest back first, or the whole
// query as one word.
#include "lookup/chinese.h"

#include <cstring>

#include "lookup/answer_text.h"
#include "store/format.h"

namespace vokadic {
namespace {

constexpr uint8_t kTrailByteMin = 0x40;
constexpr int32_t kWindowBytes = kMaxWholeWordBytes + 1;
constexpr int32_t kNoGuard = 0;

uint8_t ByteAt(const char* text, int32_t at) {
  return static_cast<uint8_t>(text[at]);
}

bool IsLeadByte(uint8_t c) { return c >= kChineseLeadByte; }

// A byte of a double-byte character: a lead byte, or a trail byte right
// after one.
bool InDoubleByteRun(const char* text, int32_t at) {
  const uint8_t c = ByteAt(text, at);
  return IsLeadByte(c) || (c >= kTrailByteMin && IsLeadByte(ByteAt(text, at - 1)));
}

// One window: where it starts relative to the aligned cursor, its length,
// and the bytes it needs before and from the aligned cursor.
struct WindowTry {
  int32_t start;
  int32_t length;
  int32_t needBefore;
  int32_t needAfter;
};

// Four characters, then three, two and one; among windows of one length,
// the one reaching furthest back first.
constexpr WindowTry kTries[] = {
    {-6, 8, 6, kNoGuard}, {-4, 8, 4, 4}, {-2, 8, 2, 6}, {0, 8, kNoGuard, 8},
    {-4, 6, 4, kNoGuard}, {-2, 6, 2, 4}, {0, 6, kNoGuard, 6},
    {-2, 4, 2, kNoGuard}, {0, 4, kNoGuard, 4},
    {0, 2, kNoGuard, 2},
};

// Copies up to `length` bytes of `text` from `at` into the cleared window,
// stopping at the text's terminator.
void FillWindow(const char* text, int32_t at, int32_t length, char* window) {
  std::memset(window, 0, kWindowBytes);
  for (int32_t i = 0; i < length && text[at + i] != '\0'; ++i)
    window[i] = text[at + i];
}

}  // namespace

int32_t LookupChinese(const Dictionary& dictionary, const char* query,
                      int32_t cursor, int32_t wholeWord, char* output,
                      int32_t size) {
  if (cursor < 0) return 0;
  const auto len = static_cast<int32_t>(std::strlen(query));
  // A cursor past the terminator points at no byte of the query.
  if (cursor > len) return 0;
  if (!IsLeadByte(ByteAt(query, cursor)) &&
      !(cursor > 0 && IsLeadByte(ByteAt(query, cursor - 1))))
    return 0;

  char window[kWindowBytes];
  if (wholeWord == 1) {
    if (len > kMaxWholeWordBytes) return 0;
    FillWindow(query, 0, len, window);
    return RenderChineseEntry(dictionary, window, output, size);
  }

  int32_t i = cursor;
  while (i > 0 && InDoubleByteRun(query, i)) --i;
  const int32_t runStart = i > 0 ? i + 1 : 0;
  int32_t k = cursor - runStart;
  if (k % 2 != 0) k -= 1;
  const int32_t before = k;
  const int32_t after = len - runStart - k;

  int32_t result = 0;
  for (const WindowTry& t : kTries) {
    if (t.needBefore != kNoGuard && before < t.needBefore) continue;
    if (t.needAfter != kNoGuard && after < t.needAfter) continue;
    const int32_t at = runStart + k + t.start;
    // Where the run starts past the cursor (a cursor on a byte that ends
    // the run), keep every window inside the query.
    if (at < 0 || at > len) continue;
    FillWindow(query, at, t.length, window);
    result = RenderChineseEntry(dictionary, window, output, size);
    if (result == 1) break;
  }
  return result;
}

}  // namespace vokadic
