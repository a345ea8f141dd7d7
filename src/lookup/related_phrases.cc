// The related-phrase appendix: the word's linked phrases that begin with
// it, one line each with its gloss, under a heading.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "lookup/answer_text.h"
#include "lookup/labels.h"
#include "lookup/phrase.h"
#include "lookup/related_links.h"
#include "lookup/related_window.h"
#include "morphology/headword.h"
#include "platform/platform.h"
#include "store/data_file.h"
#include "store/format.h"
#include "store/ordinals.h"
#include "store/records.h"

namespace vokadic {
namespace {

constexpr char kTab[] = "\t";
constexpr int32_t kTabBytes = 1;

struct Appendix {
  char* end;      // where the text written before the appendix ends
  int32_t room;   // bytes from `end` to the end of the output
  int32_t appended;
};

// One phrase line, with the heading before the first line that fits
// together with it. A line that does not fit is left out whole.
void AppendLine(const char* phrase, const char* gloss, Appendix* appendix) {
  const int32_t phraseLength = BoundedLength(phrase, kPhraseBufferBytes);
  const int32_t glossLength = BoundedLength(gloss, kGlossBufferBytes);
  const int32_t need = phraseLength + glossLength + kTabBytes + kLineBreakBytes;
  int32_t at = appendix->appended;
  if (at == 0 && need + kRelatedLabelBytes < appendix->room)
    at = PutBytes(appendix->end, at, kRelatedLabel, kRelatedLabelBytes);
  if (at + need < appendix->room) {
    at = PutBytes(appendix->end, at, phrase, phraseLength);
    at = PutBytes(appendix->end, at, kTab, kTabBytes);
    at = PutBytes(appendix->end, at, gloss, glossLength);
    at = PutBytes(appendix->end, at, kLineBreak, kLineBreakBytes);
  }
  appendix->end[at] = '\0';
  appendix->appended = at;
}

// The longest line AppendLine writes: a phrase and a gloss of their
// buffers' lengths, the tab and the line break.
constexpr int32_t kMaxLineBytes =
    kPhraseBufferBytes + kGlossBufferBytes + kTabBytes + kLineBreakBytes;

// A phrase that begins with the word, as one number to sort: its rank
// above its link's place, so that equal ranks keep the links' order.
uint64_t RankedKey(uint32_t rank, int32_t link) {
  return uint64_t{rank} << 32 | static_cast<uint32_t>(link);
}
int32_t LinkOf(uint64_t key) { return static_cast<int32_t>(key & UINT32_MAX); }

// What ReadPhraseGloss reads into `gloss` (kGlossBufferBytes) for the
// phrase at `phraseOffset`, whose ordinal PhraseTable::Read gave: from
// that ordinal, without locating the phrase and reading it again.
void ReadGloss(const Dictionary& dictionary, int32_t phraseOffset,
               int32_t ordinal, char* gloss) {
  if (ordinal < 0) {
    char phrase[kPhraseBufferBytes];
    ReadPhraseGloss(dictionary, phraseOffset, phrase, gloss);
    return;
  }
  std::memset(gloss, 0, kGlossBufferBytes);
  const DirectoryRecord directory =
      ReadPhraseDirectory(dictionary, ReadPhrasePointer(dictionary, ordinal));
  ReadPhraseText(dictionary, directory.textOffset,
                 std::min<int32_t>(directory.textLength, kMaxGlossRead), gloss);
}

// The phrase table held open across a word's phrases: one handle for all
// of them, where ReadPhraseAt opens and closes one for each (a common
// word begins hundreds).
class PhraseTable {
 public:
  explicit PhraseTable(const Dictionary& dictionary)
      : dictionary_(dictionary),
        groups_(dictionary.phraseGroups),
        sorted_(std::is_sorted(groups_, groups_ + kMaxEntryLength + 1)) {
    char path[kDataPathCapacity];
    if (BuildDataPath(dictionary, kPhraseTableFile, path))
      file_ = platform::OpenFile(dictionary.heldFiles, path);
  }
  ~PhraseTable() {
    if (file_ != platform::kInvalidFile) platform::CloseFile(file_);
  }
  PhraseTable(const PhraseTable&) = delete;
  PhraseTable& operator=(const PhraseTable&) = delete;
  bool open() const { return file_ != platform::kInvalidFile; }

  // What ReadPhraseAt reads into `phrase` (kPhraseBufferBytes); its
  // ordinal, or -1 when the offset names no whole entry.
  int32_t Read(int32_t phraseOffset, char* phrase) {
    const int32_t length = EntryLength(phraseOffset);
    phrase[0] = '\0';
    if (length == 0) return -1;
    // A link into the middle of an entry reads bytes of two phrases, which
    // no ordinal names.
    const int64_t into = int64_t{phraseOffset} - groups_[length - 1];
    const int32_t ordinal = into % length == 0 ? OrdinalAt(length, into / length) : -1;
    const int64_t at = int64_t{kGroupTableBytes} + phraseOffset;
    if (at < kGroupTableBytes || at > INT32_MAX) return -1;
    const auto from = static_cast<int32_t>(at);
    if (platform::SeekFile(file_, from) != from) return -1;
    // The bytes that arrived, ended where ReadPhraseAt's zeroed buffer
    // would end them (length < kPhraseBufferBytes). A phrase cut short by
    // the file's end is no entry of the table.
    const int32_t got = platform::ReadFile(file_, phrase, length);
    phrase[std::max(got, 0)] = '\0';
    return got == length ? ordinal : -1;
  }

 private:
  // The length group holding `phraseOffset`, as LocatePhraseOffset finds
  // it (0 for none): by halving when the group bounds rise, as those of a
  // sound file do, else by its scan from the first group.
  int32_t EntryLength(int32_t phraseOffset) const {
    if (!sorted_) {
      const PhraseLocation where = LocatePhraseOffset(dictionary_, phraseOffset);
      return where.found ? where.length : 0;
    }
    // The first bound past the offset ends its group; with bounds that
    // rise, that group is the first whose range holds it.
    const int32_t* end = groups_ + kMaxEntryLength + 1;
    const int32_t* past = std::upper_bound(groups_, end, phraseOffset);
    if (past == groups_ || past == end) return 0;
    return static_cast<int32_t>(past - groups_);
  }

  // PhraseOrdinal(length, index), from the first ordinals of the groups
  // up to the longest asked for so far: a word's phrases share them, where
  // PhraseOrdinal divides for every group before the phrase's each time.
  // The same truncating 32-bit sums, in another grouping.
  int32_t OrdinalAt(int32_t length, int64_t index) {
    for (; known_ < length; ++known_) {
      const int64_t span = int64_t{groups_[known_]} - groups_[known_ - 1];
      firsts_[known_ + 1] = static_cast<int32_t>(int64_t{firsts_[known_]} + span / known_);
    }
    return static_cast<int32_t>(index + firsts_[length]);
  }

  const Dictionary& dictionary_;
  const int32_t* groups_;
  bool sorted_;
  // firsts_[m]: the ordinal of group m's first entry, known for m up to
  // known_.
  int32_t firsts_[kMaxEntryLength + 1] = {};
  int32_t known_ = 1;
  platform::FileHandle file_ = platform::kInvalidFile;
};

// The phrase a link names when it begins with `word`, else ""; its
// ordinal (PhraseTable::Read).
int32_t ReadBeginning(PhraseTable& table, PhraseLink link,
                      const char* word, size_t length, char* phrase) {
  phrase[0] = '\0';
  const uint32_t phraseOffset = PhraseLinkOffset(link);
  if (phraseOffset > INT32_MAX) return -1;
  const int32_t ordinal = table.Read(static_cast<int32_t>(phraseOffset), phrase);
  // An offset in no length group gives an empty phrase, which no word
  // begins; no word boundary is asked for after the word.
  if (std::strncmp(phrase, word, length) != 0) phrase[0] = '\0';
  return ordinal;
}

// Every phrase with its gloss, in the links' order.
void AppendAll(const Dictionary& dictionary, const char* word, size_t length,
               const PhraseLink* links, int32_t whole, Appendix* appendix) {
  for (int32_t i = 0; i < whole; ++i) {
    const uint32_t phraseOffset = PhraseLinkOffset(links[i]);
    if (phraseOffset > INT32_MAX) continue;
    char phrase[kPhraseBufferBytes];
    char gloss[kGlossBufferBytes];
    ReadPhraseGloss(dictionary, static_cast<int32_t>(phraseOffset), phrase,
                    gloss);
    if (std::strncmp(phrase, word, length) != 0) continue;
    AppendLine(phrase, gloss, appendix);
  }
}

// The same lines in `window`'s order, with glosses only for the phrases
// of its page. Only called when every line fits whole, so that the lines
// written are those AppendAll writes. False, with nothing written, when
// no room for the phrases can be had, or the phrase table cannot be opened.
bool AppendWindow(const Dictionary& dictionary, const char* word,
                  size_t length, const PhraseLink* links, int32_t whole,
                  const RelatedWindow& window, Appendix* appendix) {
  PhraseTable table(dictionary);
  if (!table.open()) return false;
  // The phrases as read, each in a buffer's room, read once.
  auto* phrases = static_cast<char*>(platform::HeapAllocate(
      static_cast<size_t>(whole) * kPhraseBufferBytes));
  if (phrases == nullptr) return false;
  uint64_t ranked[kMaxRelatedLinks];
  int32_t ordinals[kMaxRelatedLinks];
  int32_t kept = 0;
  for (int32_t i = 0; i < whole; ++i) {
    char* phrase = phrases + static_cast<ptrdiff_t>(i) * kPhraseBufferBytes;
    ordinals[i] = ReadBeginning(table, links[i], word, length, phrase);
    if (phrase[0] == '\0') continue;
    ranked[kept++] = RankedKey(window.rank(window.context, phrase, ordinals[i]), i);
  }
  // By rank, then the links' order: the caller's stable sort.
  std::sort(ranked, ranked + kept);
  const int32_t first = std::clamp(window.first, 0, kept);
  const int32_t last = first + std::clamp(window.count, 0, kept - first);
  for (int32_t i = 0; i < kept; ++i) {
    const int32_t link = LinkOf(ranked[i]);
    const char* phrase = phrases + static_cast<ptrdiff_t>(link) * kPhraseBufferBytes;
    if (i >= first && i < last) {
      char gloss[kGlossBufferBytes];
      ReadGloss(dictionary, static_cast<int32_t>(PhraseLinkOffset(links[link])),
                ordinals[link], gloss);
      AppendLine(phrase, gloss, appendix);
    } else {
      AppendLine(phrase, "", appendix);
    }
  }
  platform::HeapRelease(phrases);
  return true;
}

}  // namespace

int32_t AppendRelatedPhrases(const Dictionary& dictionary, char* word,
                             char* outputEnd, int32_t room,
                             RelatedWindow* window) {
  const int32_t index = ResolveHeadword(dictionary, word);
  if (index < 0) return 0;
  // A found headword is 1..99 bytes.
  const int32_t length = BoundedLength(word, kMaxEntryLength + 1);
  const PointerRecord pointer =
      ReadWordPointer(dictionary, WordOrdinal(dictionary, length, index));
  if (room < 1) return 0;
  outputEnd[0] = '\0';

  int32_t whole = 0;
  PhraseLink* links = ReadRelatedLinks(dictionary, pointer, &whole);
  if (links == nullptr) return 0;

  Appendix appendix{outputEnd, room, 0};
  const auto wordLength = static_cast<size_t>(length);
  // A line left out for want of room depends on its gloss's length: the
  // page is taken only when every line fits, glosses or not.
  const bool fits = int64_t{whole} * kMaxLineBytes + kRelatedLabelBytes < room;
  if (window != nullptr && window->rank != nullptr && fits &&
      whole <= kMaxRelatedLinks) {
    window->ordered =
        AppendWindow(dictionary, word, wordLength, links, whole, *window, &appendix);
  }
  if (window == nullptr || !window->ordered)
    AppendAll(dictionary, word, wordLength, links, whole, &appendix);
  platform::HeapRelease(links);
  return appendix.appended > 0 ? 1 : 0;
}

}  // namespace vokadic
