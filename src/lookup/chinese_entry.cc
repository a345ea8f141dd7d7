// One Chinese word's entry: the word under its label, then its text, both
// kept out of the output's last kChineseOutputReserve bytes.
#include "lookup/answer_text.h"
#include "lookup/chinese.h"
#include "lookup/labels.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"
#include "store/search.h"

namespace vokadic {

int32_t RenderChineseEntry(const Dictionary& dictionary, const char* word,
                           char* output, int32_t size) {
  const int32_t index = FindChineseWord(dictionary, word);
  if (index < 0) return 0;
  if (size < 1) return 0;
  // A found word is 2..98 bytes.
  const int32_t length = BoundedLength(word, kMaxChineseLength + 1);
  const uint32_t directoryOffset =
      ReadChinesePointer(dictionary, ChineseOrdinal(dictionary, length, index));
  const DirectoryRecord entry =
      ReadChineseDirectory(dictionary, directoryOffset);

  output[0] = '\0';
  const int32_t limit = size - kChineseOutputReserve;
  int32_t written = 0;
  if (length + kLabelBytes + kLineBreakBytes < limit) {
    written = PutBytes(output, written, kWordLabel, kLabelBytes);
    written = PutBytes(output, written, word, length);
    written = PutBytes(output, written, kLineBreak, kLineBreakBytes);
    output[written] = '\0';
  }
  if (int64_t{written} + entry.textLength < limit) {
    ReadChineseText(dictionary, entry.textOffset, entry.textLength,
                    output + written);
    written += entry.textLength;
    output[written] = '\0';
  }
  // A text the file did not deliver arrives as NULs: with no label line
  // before it, the caller would be told of an answer and shown nothing.
  return written > 0 && output[0] != '\0' ? 1 : 0;
}

}  // namespace vokadic
