"""Finding and loading libvokadic-text.so.1, with the C functions' types."""

import ctypes
import os
from typing import Optional

SONAME = "libvokadic-text.so.1"
ABI = 1
# Where a path to the library may be given.
ENVIRONMENT_VARIABLE = "VOKADIC_TEXT_LIBRARY"


class _Opaque(ctypes.Structure):
    pass


HANDLE = ctypes.POINTER(_Opaque)


def _installed_path() -> Optional[str]:
    """The library `cmake --install` put beside this package, if it did."""
    try:
        from . import _installed  # written by cmake --install
    except ImportError:
        return None
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, _installed.LIBRARY))


def candidates() -> list:
    """The paths tried, in order: the environment's alone when it is set;
    else beside the package, where cmake --install put it, then the soname
    for the loader."""
    given = os.environ.get(ENVIRONMENT_VARIABLE)
    if given:
        # A path asked for is the one used: falling back would hide a mistake.
        return [given]
    found = []
    beside = os.path.join(os.path.dirname(os.path.abspath(__file__)), SONAME)
    if os.path.exists(beside):
        found.append(beside)
    installed = _installed_path()
    if installed and os.path.exists(installed):
        found.append(installed)
    found.append(SONAME)
    return found


def _declare(library: ctypes.CDLL) -> None:
    c_char_p, c_int, c_size_t, c_uint32 = ctypes.c_char_p, ctypes.c_int, ctypes.c_size_t, ctypes.c_uint32
    out = ctypes.POINTER(HANDLE)
    signatures = {
        "vokadic_text_abi": (c_int, []),
        "vokadic_text_error_message": (c_char_p, [c_int]),
        "vokadic_text_error_status": (c_int, [HANDLE]),
        "vokadic_text_error_detail": (c_char_p, [HANDLE]),
        "vokadic_text_error_free": (None, [HANDLE]),
        "vokadic_text_open": (c_int, [ctypes.POINTER(c_char_p), c_size_t, c_uint32, out, out]),
        "vokadic_text_close": (None, [HANDLE]),
        "vokadic_text_dictionary_count": (c_size_t, [HANDLE]),
        "vokadic_text_dictionary_folder": (c_char_p, [HANDLE, c_size_t]),
        "vokadic_text_lookup": (c_int, [HANDLE, c_char_p, c_uint32, out, out]),
        "vokadic_text_lookup_in": (c_int, [HANDLE, c_char_p, c_char_p, c_uint32, out, out]),
        "vokadic_text_lookup_text": (c_int, [HANDLE, c_char_p, c_uint32, out, out]),
        "vokadic_text_chinese": (c_int, [HANDLE, c_char_p, c_uint32, out, out]),
        "vokadic_text_neighbour": (c_int, [HANDLE, c_char_p, c_int, c_uint32, out, out]),
        "vokadic_text_page": (c_int, [HANDLE, c_char_p, ctypes.c_int32, c_uint32, out, out]),
        "vokadic_text_answer_free": (None, [HANDLE]),
        "vokadic_text_answer_found": (c_int, [HANDLE]),
        "vokadic_text_answer_dictionary": (c_size_t, [HANDLE]),
        "vokadic_text_prefix": (c_int, [HANDLE, c_char_p, c_size_t, out, out]),
        "vokadic_text_glob": (c_int, [HANDLE, c_char_p, c_size_t, out, out]),
        "vokadic_text_suggest": (c_int, [HANDLE, c_char_p, c_size_t, out, out]),
        "vokadic_text_list_free": (None, [HANDLE]),
        "vokadic_text_list_count": (c_size_t, [HANDLE]),
        "vokadic_text_list_item": (c_char_p, [HANDLE, c_size_t]),
        "vokadic_text_list_json": (c_char_p, [HANDLE]),
    }
    for part in ("text", "report", "json", "label", "headword", "phonetic", "phonetic_xsampa",
                 "reading", "reading_why"):
        signatures["vokadic_text_answer_" + part] = (c_char_p, [HANDLE])
    for part in ("sense", "related_phrase", "related_gloss", "entry", "suggestion"):
        signatures["vokadic_text_answer_" + part] = (c_char_p, [HANDLE, c_size_t])
    for part in ("sense", "related", "entry", "suggestion"):
        signatures[f"vokadic_text_answer_{part}_count"] = (c_size_t, [HANDLE])
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype, function.argtypes = result, arguments


def load() -> ctypes.CDLL:
    """The first library of candidates() that loads and has this ABI."""
    failures = []
    for path in candidates():
        try:
            library = ctypes.CDLL(path)
        except OSError as error:
            failures.append(f"{path}: {error}")
            continue
        library.vokadic_text_abi.restype = ctypes.c_int
        if library.vokadic_text_abi() != ABI:
            failures.append(f"{path}: ABI {library.vokadic_text_abi()}, not {ABI}")
            continue
        _declare(library)
        return library
    raise OSError("cannot load libvokadic-text (set " + ENVIRONMENT_VARIABLE + "):\n  " +
                  "\n  ".join(failures))
