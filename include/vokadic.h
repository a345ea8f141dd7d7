/* vokadic — an embeddable English–Chinese dictionary engine.
 *
 * Conventions of this interface:
 *  1. Every text is a NUL-terminated byte string: ASCII mixed with
 *     double-byte GB2312 (a byte of 0xA0 or above begins a Chinese
 *     character).
 *  2. The caller owns both buffers. The engine writes the destination only
 *     within `size` bytes, always NUL-terminated when it writes at all.
 *  3. The source is read only, except on a translate request (mode 0) with
 *     VOKADIC_WHOLE_SOURCE: the engine then writes the cleaned query (the
 *     headword form it found) back into the source, never more bytes than
 *     the source held.
 *  4. The low 15 bits of `flags` must carry the caller code the library was
 *     built with; any other call returns 0 and changes nothing.
 *  5. The result: for mode 0, 1 when an answer was written, else 0; for a
 *     neighbour request (mode < 2, not 0), 0 (none), 1 (text returned) or
 *     the translation's result; for a page request (mode >= 2), one past
 *     the last list index of the page window.
 *  6. The dictionary is the twelve VOKADIC?.DAT files in the library's own
 *     directory, read when the library is loaded. On POSIX the files stay
 *     open from load to unload: a dictionary replaced under a loaded
 *     library is seen after the host reloads it, and never half (replace
 *     files by renaming new ones over them: a file rewritten in place
 *     under a loaded library faults its reads). On
 *     Windows every record is read from the file as it is at that moment.
 *     Only regular files count; anything else in their place is missing.
 *  7. Threads: calls take turns. On POSIX any thread may call, at any time;
 *     concurrent calls are serialised by one lock inside the library, so
 *     each gets the answer it would get alone, one after another. On
 *     Windows there is no lock: make every call from the thread that
 *     loaded the library (which owns the word list's window), or keep that
 *     thread pumping messages and never call from two threads at once.
 */
#ifndef VOKADIC_H_
#define VOKADIC_H_

#include <stdint.h>

/* VOKADIC_API marks the exported symbol; VOKADIC_CALL is its calling
 * convention (__stdcall on 32-bit Windows). Builders may predefine either. */
#ifndef VOKADIC_API
#  if defined(_WIN32)
#    if defined(VOKADIC_BUILDING_LIBRARY)
#      define VOKADIC_API __declspec(dllexport)
#    else
#      define VOKADIC_API __declspec(dllimport)
#    endif
#  else
#    define VOKADIC_API __attribute__((visibility("default")))
#  endif
#endif

#ifndef VOKADIC_CALL
#  if defined(_WIN32) && !defined(_WIN64)
#    define VOKADIC_CALL __stdcall
#  else
#    define VOKADIC_CALL
#  endif
#endif

/* Option bits of `flags`, above the 15-bit caller code. */
#define VOKADIC_CALLER_CODE_MASK 0x7FFFu
#define VOKADIC_RELATED_PHRASES  (1u << 16) /* append phrases of the word    */
#define VOKADIC_WHOLE_SOURCE     (1u << 17) /* translate the whole source    */
#define VOKADIC_TRANSLATE_NEIGHBOUR (1u << 18) /* translate the neighbour    */
#define VOKADIC_PHRASE_LIST      (1u << 19) /* browse the phrases of a word  */

/* Modes. Any other value below 2 is also "next"; 2 or more is a page of
 * that half-width. */
#define VOKADIC_MODE_TRANSLATE 0
#define VOKADIC_MODE_PREVIOUS  (-1)
#define VOKADIC_MODE_NEXT      1

#ifdef __cplusplus
extern "C" {
#endif

/* Translates or browses `source`, writing the answer into `destination`
 * (of `size` bytes, 1 to 2^31 - 1). See the conventions above. */
VOKADIC_API int32_t VOKADIC_CALL SearchWords(char *source, char *destination,
                                             int32_t size, int32_t mode,
                                             uint32_t flags);

#ifdef __cplusplus
}
#endif

#endif /* VOKADIC_H_ */
