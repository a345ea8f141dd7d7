/* vokadic text — the dictionary in UTF-8, for C programs and bindings.
 *
 * The engine (vokadic.h) speaks GB2312 through one function; this library
 * does for a program what the vokadic command does for a user: UTF-8 in and
 * out, Traditional characters and accented or full-width letters folded,
 * other readings of a word that finds nothing (user's, e-mail, U.S), stacks
 * of dictionaries, suggestions for a miss, prefix and wildcard lists, the
 * phonetics in IPA, and each answer split into its parts or as the JSON
 * object the command prints. It is built for POSIX systems; the Windows
 * DLL is the engine alone.
 *
 * Conventions:
 *  1. Every text is NUL-terminated UTF-8. Every string the library returns
 *     belongs to the object it came from and lives as long as that object.
 *     The accessors of an answer or a list take a valid object, never
 *     NULL; an index past the end gives NULL.
 *  2. Every call that can fail returns a vokadic_text_status: 0 or
 *     VOKADIC_TEXT_NOT_FOUND on success, a negative code otherwise. Where a
 *     call takes `vokadic_text_error** error`, a failure also sets *error
 *     (when `error` is not NULL) to an object saying what went wrong, which
 *     the caller frees with vokadic_text_error_free. On failure no other
 *     out parameter is set.
 *  3. Threads: a dictionary handle serialises its calls. Any thread may use
 *     any handle; calls on one handle take turns (a lock inside it), calls
 *     on different handles run at once, as each handle has engines of its
 *     own, each in a state of its own over the folder's files.
 *     Answers, lists and errors are plain values: read them from any
 *     thread, free each once.
 *  4. A handle keeps what makes answers fast: the headword index, read on
 *     the first suggestion or list and kept as a cache file under
 *     $XDG_CACHE_HOME/vokadic (or ~/.cache/vokadic) as the vokadic command
 *     keeps it; and the engine's last browse, so neighbour and page
 *     requests answer exactly as the command's batch mode does.
 *  5. ABI: the soname is libvokadic-text.so.1. Within one soname, functions
 *     and enum values are only ever added, never changed or removed; the
 *     handles stay opaque so their insides may change. vokadic_text_abi()
 *     returns VOKADIC_TEXT_ABI of the library that is loaded.
 */
#ifndef VOKADIC_TEXT_H_
#define VOKADIC_TEXT_H_

#include <stddef.h>
#include <stdint.h>

#ifndef VOKADIC_TEXT_API
#  define VOKADIC_TEXT_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The interface's version: the soname's major number. */
#define VOKADIC_TEXT_ABI 1

typedef enum vokadic_text_status {
  VOKADIC_TEXT_OK = 0,
  /* The request was made and nothing matched: the answer (or list) is
   * still returned, with suggestions for a lookup. */
  VOKADIC_TEXT_NOT_FOUND = 1,
  /* A NULL handle or text, an unknown flag, a page half-width out of range,
   * or chinese() given text that does not begin with a Chinese character. */
  VOKADIC_TEXT_BAD_ARGUMENT = -1,
  /* A dictionary folder is missing, incomplete or unreadable, or the
   * engine library cannot be found or loaded. */
  VOKADIC_TEXT_NO_DICTIONARY = -2,
  /* The text cannot be asked: it is not UTF-8, has no GB2312 form even
   * folded, or is longer than the engine takes. */
  VOKADIC_TEXT_BAD_TEXT = -3,
  /* The headword index (suggestions, lists) could not be read. */
  VOKADIC_TEXT_NO_HEADWORDS = -4,
  /* Memory ran out, or another failure inside the library. */
  VOKADIC_TEXT_FAILED = -5
} vokadic_text_status;

/* A fixed English sentence for each status; never NULL ("unknown status"
 * for a code this library does not know). */
VOKADIC_TEXT_API const char* vokadic_text_error_message(int status);
/* VOKADIC_TEXT_ABI of the loaded library. */
VOKADIC_TEXT_API int vokadic_text_abi(void);

/* ---- Errors ---------------------------------------------------------- */

typedef struct vokadic_text_error vokadic_text_error;

VOKADIC_TEXT_API int vokadic_text_error_status(const vokadic_text_error* error);
/* What went wrong in words, naming the folder or text concerned. */
VOKADIC_TEXT_API const char* vokadic_text_error_detail(const vokadic_text_error* error);
VOKADIC_TEXT_API void vokadic_text_error_free(vokadic_text_error* error);

/* ---- Opening dictionaries -------------------------------------------- */

typedef struct vokadic_text_dictionary vokadic_text_dictionary;

/* Open flags. */
enum {
  /* With no folders: the dictionaries the vokadic command would use
   * ($VOKADIC_DICT, the config file, $XDG_DATA_HOME/vokadic, then the one
   * beside the engine library) instead of the one beside the library. */
  VOKADIC_TEXT_OPEN_USER_CHOICE = 1u << 0,
  /* Keep the headword index in memory only, writing no cache file. */
  VOKADIC_TEXT_OPEN_NO_CACHE = 1u << 1
};

/* Opens the `count` dictionary folders as a stack: each request goes to
 * them in order and the first that finds answers. With count 0 (folders
 * may be NULL), the dictionary beside the engine library, or the user's
 * choice with VOKADIC_TEXT_OPEN_USER_CHOICE. The engine library
 * (libvokadic.so) is looked for beside this library, then beside the
 * program. */
VOKADIC_TEXT_API int vokadic_text_open(const char* const* folders, size_t count, uint32_t flags,
                                       vokadic_text_dictionary** dictionary,
                                       vokadic_text_error** error);
VOKADIC_TEXT_API void vokadic_text_close(vokadic_text_dictionary* dictionary);
/* How many dictionaries the stack holds, and the folder of the i-th
 * (NULL past the end). */
VOKADIC_TEXT_API size_t vokadic_text_dictionary_count(const vokadic_text_dictionary* dictionary);
VOKADIC_TEXT_API const char* vokadic_text_dictionary_folder(const vokadic_text_dictionary* dictionary,
                                                            size_t index);

/* ---- Requests -------------------------------------------------------- */

typedef struct vokadic_text_answer vokadic_text_answer;

/* Request flags. */
enum {
  /* Lookups and neighbours with VOKADIC_TEXT_TRANSLATE: append the phrases
   * that begin with the word (vokadic_text_answer_related_*). */
  VOKADIC_TEXT_RELATED = 1u << 0,
  /* Neighbours and pages: browse the word's phrases, not the headwords. */
  VOKADIC_TEXT_PHRASES = 1u << 1,
  /* Neighbours: the neighbour's entry, not the headword alone. */
  VOKADIC_TEXT_TRANSLATE = 1u << 2
};

/* The word at the start of `text`, in its sentence: the phrase it begins
 * when the dictionary holds one ("took off his coat": take off). */
VOKADIC_TEXT_API int vokadic_text_lookup(vokadic_text_dictionary* dictionary, const char* text,
                                         uint32_t flags, vokadic_text_answer** answer,
                                         vokadic_text_error** error);
/* As vokadic_text_lookup, with `before`, the text before the word in its
 * sentence (NULL or "" for none): the phrase the word stands in may begin
 * there ("of" before "course"), and it tells a verb from a noun ("will"
 * before "last"). */
VOKADIC_TEXT_API int vokadic_text_lookup_in(vokadic_text_dictionary* dictionary, const char* before,
                                            const char* text, uint32_t flags,
                                            vokadic_text_answer** answer, vokadic_text_error** error);
/* The whole of `text` as one headword or phrase (a Chinese text as one
 * word). */
VOKADIC_TEXT_API int vokadic_text_lookup_text(vokadic_text_dictionary* dictionary, const char* text,
                                              uint32_t flags, vokadic_text_answer** answer,
                                              vokadic_text_error** error);
/* The longest Chinese word at the start of `text` (Simplified or
 * Traditional), in English. */
VOKADIC_TEXT_API int vokadic_text_chinese(vokadic_text_dictionary* dictionary, const char* text,
                                          uint32_t flags, vokadic_text_answer** answer,
                                          vokadic_text_error** error);

/* Neighbour directions. */
typedef enum vokadic_text_direction {
  VOKADIC_TEXT_NEXT = 0,
  VOKADIC_TEXT_PREVIOUS = 1
} vokadic_text_direction;

/* The headword after (or before) `word` in the headword list. */
VOKADIC_TEXT_API int vokadic_text_neighbour(vokadic_text_dictionary* dictionary, const char* word,
                                            vokadic_text_direction direction, uint32_t flags,
                                            vokadic_text_answer** answer,
                                            vokadic_text_error** error);

/* The page of the headword list around `word`: `half` headwords on either
 * side (VOKADIC_TEXT_MIN_HALF to VOKADIC_TEXT_MAX_HALF), in the answer's
 * entries. */
#define VOKADIC_TEXT_MIN_HALF 2
#define VOKADIC_TEXT_MAX_HALF 1000
VOKADIC_TEXT_API int vokadic_text_page(vokadic_text_dictionary* dictionary, const char* word,
                                       int32_t half, uint32_t flags, vokadic_text_answer** answer,
                                       vokadic_text_error** error);

/* ---- Answers --------------------------------------------------------- */

VOKADIC_TEXT_API void vokadic_text_answer_free(vokadic_text_answer* answer);
/* 1 when the dictionary had an answer, else 0. */
VOKADIC_TEXT_API int vokadic_text_answer_found(const vokadic_text_answer* answer);
/* The answer as the engine wrote it, in UTF-8 with the phonetics in IPA. */
VOKADIC_TEXT_API const char* vokadic_text_answer_text(const vokadic_text_answer* answer);
/* The answer as the vokadic command shows it, ending in a line break: the
 * answer, or a line saying nothing was found and the suggestions. */
VOKADIC_TEXT_API const char* vokadic_text_answer_report(const vokadic_text_answer* answer);
/* The answer as one line of JSON, as `vokadic --json` prints it. */
VOKADIC_TEXT_API const char* vokadic_text_answer_json(const vokadic_text_answer* answer);
/* A translation's parts: the label ("单词" for a word, "词组" for a
 * phrase), the headword it answers with, and the phonetics in IPA and in
 * X-SAMPA as stored (empty when the entry has none). "" for a page, and
 * the headword alone for a neighbour without VOKADIC_TEXT_TRANSLATE. */
VOKADIC_TEXT_API const char* vokadic_text_answer_label(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_headword(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_phonetic(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_phonetic_xsampa(const vokadic_text_answer* answer);
/* The entry's lines (senses), the phonetics left out. */
VOKADIC_TEXT_API size_t vokadic_text_answer_sense_count(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_sense(const vokadic_text_answer* answer, size_t i);
/* The related phrases, in the dictionary's order of use, each with its
 * gloss (VOKADIC_TEXT_RELATED). */
VOKADIC_TEXT_API size_t vokadic_text_answer_related_count(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_related_phrase(const vokadic_text_answer* answer,
                                                                size_t i);
VOKADIC_TEXT_API const char* vokadic_text_answer_related_gloss(const vokadic_text_answer* answer,
                                                               size_t i);
/* A page's headwords. */
VOKADIC_TEXT_API size_t vokadic_text_answer_entry_count(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_entry(const vokadic_text_answer* answer, size_t i);
/* A lookup that found nothing: the nearest headwords. */
VOKADIC_TEXT_API size_t vokadic_text_answer_suggestion_count(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_suggestion(const vokadic_text_answer* answer,
                                                            size_t i);
/* The reading applied: the text looked up in place of the one asked
 * ("user" for "user's"), and what was done to it ("the possessive 's left
 * out"); both "" when the text answered as asked. */
VOKADIC_TEXT_API const char* vokadic_text_answer_reading(const vokadic_text_answer* answer);
VOKADIC_TEXT_API const char* vokadic_text_answer_reading_why(const vokadic_text_answer* answer);
/* Which dictionary of the stack answered, counted from 0. */
VOKADIC_TEXT_API size_t vokadic_text_answer_dictionary(const vokadic_text_answer* answer);

/* ---- Headword lists -------------------------------------------------- */

typedef struct vokadic_text_list vokadic_text_list;

/* Every result, when passed as `limit`. */
#define VOKADIC_TEXT_ALL ((size_t)-1)

/* The headwords that begin with `prefix` (case and accents folded). */
VOKADIC_TEXT_API int vokadic_text_prefix(vokadic_text_dictionary* dictionary, const char* prefix,
                                         size_t limit, vokadic_text_list** list,
                                         vokadic_text_error** error);
/* The headwords that match `pattern`: * any run, ? one character, [a-z]. */
VOKADIC_TEXT_API int vokadic_text_glob(vokadic_text_dictionary* dictionary, const char* pattern,
                                       size_t limit, vokadic_text_list** list,
                                       vokadic_text_error** error);
/* The headwords nearest to `word`, nearest first, as a miss gets them. */
VOKADIC_TEXT_API int vokadic_text_suggest(vokadic_text_dictionary* dictionary, const char* word,
                                          size_t limit, vokadic_text_list** list,
                                          vokadic_text_error** error);

VOKADIC_TEXT_API void vokadic_text_list_free(vokadic_text_list* list);
VOKADIC_TEXT_API size_t vokadic_text_list_count(const vokadic_text_list* list);
VOKADIC_TEXT_API const char* vokadic_text_list_item(const vokadic_text_list* list, size_t i);
/* The list as one line of JSON, as `vokadic --json --prefix` prints it
 * ("mode" is "suggest" for suggestions). */
VOKADIC_TEXT_API const char* vokadic_text_list_json(const vokadic_text_list* list);

#ifdef __cplusplus
}
#endif

#endif /* VOKADIC_TEXT_H_ */
