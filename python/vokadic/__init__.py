"""The vokadic English-Chinese dictionary, over libvokadic-text's C
interface (docs/library.md).

    import vokadic
    with vokadic.Dictionary("/path/to/dictionary") as d:
        answer = d.lookup("took off his coat")
        print(answer.headword, answer.senses)
"""

import ctypes
import os
import threading
from typing import List, Optional, Sequence, Tuple, Union

from . import _library

__all__ = ["Answer", "Dictionary", "DictionaryError", "Error", "HeadwordsError", "TextError"]

# Status codes of vokadic/text.h.
_OK, _NOT_FOUND = 0, 1
_BAD_ARGUMENT, _NO_DICTIONARY, _BAD_TEXT, _NO_HEADWORDS = -1, -2, -3, -4
# Flags of vokadic/text.h.
_OPEN_USER_CHOICE, _OPEN_NO_CACHE = 1 << 0, 1 << 1
_RELATED, _PHRASES, _TRANSLATE = 1 << 0, 1 << 1, 1 << 2
_NEXT, _PREVIOUS = 0, 1
_ALL = ctypes.c_size_t(-1).value
DEFAULT_HALF = 5
DEFAULT_SUGGESTIONS = 5


class Error(Exception):
    """A request the library refused or could not make; `status` is its
    code in vokadic/text.h."""

    def __init__(self, status: int, message: str):
        super().__init__(message)
        self.status = status


class DictionaryError(Error):
    """A dictionary folder that cannot be opened, or no engine library."""


class TextError(Error, ValueError):
    """Text that cannot be looked up: not UTF-8, with no GB2312 form, or
    longer than the engine takes."""


class HeadwordsError(Error):
    """The headword list (suggestions, prefix and glob lists) cannot be read."""


class _ArgumentError(Error, ValueError):
    pass


_ERRORS = {_NO_DICTIONARY: DictionaryError, _BAD_TEXT: TextError, _NO_HEADWORDS: HeadwordsError,
           _BAD_ARGUMENT: _ArgumentError}

_loaded = None
_loading = threading.Lock()


def _lib() -> ctypes.CDLL:
    global _loaded
    with _loading:
        if _loaded is None:
            _loaded = _library.load()
        return _loaded


def _text(value: Optional[bytes]) -> str:
    return "" if value is None else value.decode("utf-8")


def _raise(lib: ctypes.CDLL, status: int, error: ctypes.c_void_p) -> None:
    detail = _text(lib.vokadic_text_error_detail(error)) if error else ""
    lib.vokadic_text_error_free(error)
    message = _text(lib.vokadic_text_error_message(status))
    raise _ERRORS.get(status, Error)(status, f"{message}: {detail}" if detail else message)


def _encode(text: str) -> bytes:
    if not isinstance(text, str):
        raise TypeError(f"text must be str, not {type(text).__name__}")
    # The library takes NUL-terminated text: a NUL would cut it short.
    if "\0" in text:
        raise TextError(_BAD_TEXT, "text holds a NUL character")
    try:
        return text.encode("utf-8")
    except UnicodeEncodeError as error:  # lone surrogates
        raise TextError(_BAD_TEXT, f"text is not UTF-8: {error}") from None


class Answer:
    """One answer, in its parts, each read from the library when first
    asked for (most callers want two or three of them).

    `found` says whether the dictionary had an answer (also the answer's
    truth value); `label` is "单词" for a word and "词组" for a phrase;
    `headword` the headword, phrase or Chinese word answered (a
    neighbour's headword); `phonetic` the transcription in IPA ("" when
    there is none) and `phonetic_xsampa` as stored; `senses` the entry's
    lines without it; `related` the phrases that begin with the word, as
    (phrase, gloss) pairs, when they were asked for; `reading` the text
    looked up in place of the one asked (None when it answered as asked)
    and `reading_why` what was done to it; `dictionary` which dictionary
    of the stack answered (0 for the first); `suggestions` the nearest
    headwords of a miss; `entries` a page's headwords; `text` the answer
    as the engine wrote it, `report` as the vokadic command shows it and
    `json` as `vokadic --json` prints it.
    """

    __slots__ = ("request", "_lib", "_handle", "_parts")

    def __init__(self, lib: ctypes.CDLL, request: str, handle):
        self.request = request
        self._lib, self._handle, self._parts = lib, handle, {}

    def __del__(self) -> None:
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            self._lib.vokadic_text_answer_free(handle)

    def _part(self, name: str, read):
        parts = self._parts
        if name not in parts:
            parts[name] = read(self._lib, self._handle)
        return parts[name]

    def _string(self, name: str) -> str:
        return self._part(name, lambda lib, h: _text(getattr(lib, "vokadic_text_answer_" + name)(h)))

    def _strings(self, name: str, count: str) -> List[str]:
        def read(lib, h):
            get = getattr(lib, "vokadic_text_answer_" + name)
            return [_text(get(h, i)) for i in range(getattr(lib, f"vokadic_text_answer_{count}_count")(h))]
        return self._part(name, read)

    @property
    def found(self) -> bool:
        return self._part("found", lambda lib, h: lib.vokadic_text_answer_found(h) == 1)

    def __bool__(self) -> bool:
        return self.found

    label = property(lambda self: self._string("label"), doc='"单词" (a word) or "词组" (a phrase)')
    headword = property(lambda self: self._string("headword"), doc="the headword answered")
    phonetic = property(lambda self: self._string("phonetic"), doc="the transcription in IPA")
    phonetic_xsampa = property(lambda self: self._string("phonetic_xsampa"), doc="it in X-SAMPA")
    reading_why = property(lambda self: self._string("reading_why"), doc="what the reading did")
    text = property(lambda self: self._string("text"), doc="the answer as the engine wrote it")
    report = property(lambda self: self._string("report"), doc="the answer as vokadic shows it")
    json = property(lambda self: self._string("json"), doc="the answer as vokadic --json prints it")
    senses = property(lambda self: self._strings("sense", "sense"), doc="the entry's lines")
    suggestions = property(lambda self: self._strings("suggestion", "suggestion"), doc="a miss's nearest")
    entries = property(lambda self: self._strings("entry", "entry"), doc="a page's headwords")

    @property
    def related(self) -> List[Tuple[str, str]]:
        """The related phrases, as (phrase, gloss) pairs."""
        return list(zip(self._strings("related_phrase", "related"), self._strings("related_gloss", "related")))

    @property
    def reading(self) -> Optional[str]:
        """The text looked up in place of the one asked, or None."""
        return self._string("reading") or None

    @property
    def dictionary(self) -> int:
        """Which dictionary of the stack answered, from 0."""
        return self._part("dictionary", lambda lib, h: lib.vokadic_text_answer_dictionary(h))

    def __repr__(self) -> str:
        return f"vokadic.Answer({self.request!r}, found={self.found}, headword={self.headword!r})"


PathLike = Union[str, "os.PathLike[str]"]


class Dictionary:
    """A dictionary, or a stack of them looked up in order (the first
    that finds answers).

    Dictionary(path) opens one folder, Dictionary([first, second]) a
    stack, Dictionary() the dictionary beside the engine library, and
    Dictionary(user_choice=True) the one the vokadic command would use
    ($VOKADIC_DICT, its config file, ...). With cache=False the headword
    index is kept in memory only. Calls on one Dictionary take turns, so
    threads may share it; each Dictionary has engines of its own.
    """

    def __init__(self, path: Union[None, PathLike, Sequence[PathLike]] = None, *,
                 user_choice: bool = False, cache: bool = True):
        self._lib = _lib()
        if path is None:
            folders: List[str] = []
        elif isinstance(path, (str, os.PathLike)):
            folders = [os.fspath(path)]
        else:
            folders = [os.fspath(p) for p in path]
        if user_choice and folders:
            raise ValueError("user_choice=True takes no path")
        encoded = (ctypes.c_char_p * max(len(folders), 1))(*[os.fsencode(f) for f in folders])
        flags = (_OPEN_USER_CHOICE if user_choice else 0) | (0 if cache else _OPEN_NO_CACHE)
        handle, error = _library.HANDLE(), _library.HANDLE()
        status = self._lib.vokadic_text_open(encoded, len(folders), flags, ctypes.byref(handle), ctypes.byref(error))
        if status != _OK:
            _raise(self._lib, status, error)
        self._handle = handle

    # -- the handle ---------------------------------------------------

    def close(self) -> None:
        """Closes the handle; the Dictionary answers nothing after."""
        handle, self._handle = getattr(self, "_handle", None), None
        if handle:
            self._lib.vokadic_text_close(handle)

    def __enter__(self) -> "Dictionary":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def __del__(self) -> None:
        self.close()

    def _open_handle(self):
        if not self._handle:
            raise ValueError("the dictionary is closed")
        return self._handle

    @property
    def folders(self) -> List[str]:
        """The folders of the stack, in order."""
        handle = self._open_handle()
        return [os.fsdecode(self._lib.vokadic_text_dictionary_folder(handle, i))
                for i in range(self._lib.vokadic_text_dictionary_count(handle))]

    # -- requests -----------------------------------------------------

    def _ask(self, function: str, text: str, *arguments) -> Answer:
        handle = self._open_handle()
        answer, error = _library.HANDLE(), _library.HANDLE()
        status = getattr(self._lib, function)(handle, _encode(text), *arguments,
                                              ctypes.byref(answer), ctypes.byref(error))
        if status < 0:
            _raise(self._lib, status, error)
        return Answer(self._lib, text, answer)

    def _list(self, function: str, text: str, limit: Optional[int]) -> List[str]:
        handle = self._open_handle()
        if limit is not None and limit < 0:
            raise ValueError("limit must be at least 0")
        found, error = _library.HANDLE(), _library.HANDLE()
        status = getattr(self._lib, function)(handle, _encode(text), _ALL if limit is None else limit,
                                              ctypes.byref(found), ctypes.byref(error))
        if status < 0:
            _raise(self._lib, status, error)
        try:
            return [_text(self._lib.vokadic_text_list_item(found, i))
                    for i in range(self._lib.vokadic_text_list_count(found))]
        finally:
            self._lib.vokadic_text_list_free(found)

    def lookup(self, text: str, *, related: bool = False, before: Optional[str] = None) -> Answer:
        """The word at the start of `text`, in its sentence: the phrase it
        begins when the dictionary holds one ("took off his coat": take
        off). A Chinese text gives its longest first word. `before`, the
        text before the word in its sentence, may begin the phrase the word
        stands in ("of" before "course, ...") and tells a verb from a noun
        ("will" before "last")."""
        flags = _RELATED if related else 0
        if before:
            handle = self._open_handle()
            answer, error = _library.HANDLE(), _library.HANDLE()
            status = self._lib.vokadic_text_lookup_in(handle, _encode(before), _encode(text), flags,
                                                      ctypes.byref(answer), ctypes.byref(error))
            if status < 0:
                _raise(self._lib, status, error)
            return Answer(self._lib, text, answer)
        return self._ask("vokadic_text_lookup", text, flags)

    def lookup_text(self, text: str, *, related: bool = False) -> Answer:
        """The whole of `text` as one headword or phrase."""
        return self._ask("vokadic_text_lookup_text", text, _RELATED if related else 0)

    def chinese(self, text: str) -> Answer:
        """The longest Chinese word at the start of `text` (Simplified or
        Traditional), in English; ValueError when it begins otherwise."""
        return self._ask("vokadic_text_chinese", text, 0)

    def next(self, word: str, *, phrases: bool = False, translate: bool = False) -> Answer:
        """The headword after `word` (its entry too, with translate)."""
        flags = (_PHRASES if phrases else 0) | (_TRANSLATE if translate else 0)
        return self._ask("vokadic_text_neighbour", word, _NEXT, flags)

    def previous(self, word: str, *, phrases: bool = False, translate: bool = False) -> Answer:
        """The headword before `word` (its entry too, with translate)."""
        flags = (_PHRASES if phrases else 0) | (_TRANSLATE if translate else 0)
        return self._ask("vokadic_text_neighbour", word, _PREVIOUS, flags)

    def neighbours(self, word: str) -> Tuple[Optional[str], Optional[str]]:
        """The headwords before and after `word` (None at an end)."""
        before, after = self.previous(word), self.next(word)
        return (before.headword if before else None, after.headword if after else None)

    def page(self, word: str, half: int = DEFAULT_HALF, *, phrases: bool = False) -> List[str]:
        """The headwords around `word`, `half` on either side."""
        return self._ask("vokadic_text_page", word, half, _PHRASES if phrases else 0).entries

    def suggest(self, word: str, limit: int = DEFAULT_SUGGESTIONS) -> List[str]:
        """The headwords nearest to `word`, nearest first."""
        return self._list("vokadic_text_suggest", word, limit)

    def prefix(self, prefix: str, limit: Optional[int] = None) -> List[str]:
        """The headwords that begin with `prefix` (case and accents folded)."""
        return self._list("vokadic_text_prefix", prefix, limit)

    def glob(self, pattern: str, limit: Optional[int] = None) -> List[str]:
        """The headwords that match `pattern`: * any run, ? one character, [a-z]."""
        return self._list("vokadic_text_glob", pattern, limit)

    def __repr__(self) -> str:
        return f"vokadic.Dictionary({self.folders!r})" if self._handle else "vokadic.Dictionary(closed)"
