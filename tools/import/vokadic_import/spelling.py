"""Whether a word looks like a slip of the pen for another one."""

import string


def one_slip_from(word, known):
    """The word in `known` that `word` becomes with one letter changed or
    two neighbours swapped, or None. Such a pair is mostly a misspelling
    in the source (sortware, midified), rarely two words."""
    for at, letter in enumerate(word):
        for other in string.ascii_lowercase:
            if other != letter:
                candidate = word[:at] + other + word[at + 1:]
                if candidate in known:
                    return candidate
    for at in range(len(word) - 1):
        if word[at] != word[at + 1]:
            candidate = word[:at] + word[at + 1] + word[at] + word[at + 2:]
            if candidate in known:
                return candidate
    return None
