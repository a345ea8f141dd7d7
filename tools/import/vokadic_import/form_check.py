"""A check on the inflected forms that ECDICT's exchange field and its lemma
list name: some are made by a rule that does not apply (taiwaneses,
xyies, zygocactuss), and every form becomes a headword of the browse
lists, so these are left out.
"""

import re

# After these endings a plural or third person takes -es, never a bare -s.
_SIBILANT = re.compile(r"(?:s|x|z|sh)$")
# Nationality words in -ese have no -s plural (the Taiwanese); cheese and
# diocese do.
_NATIONALITY = re.compile(r"(?<![ec])ese$")
# A y after a vowel stays before -s (days); qu- spells a consonant
# (soliloquies).
_VOWEL_Y = re.compile(r"(?<!q)[aeiouy]y$")
# The kinds of form the check reads: plural, third person, and forms of an
# unknown kind (the lemma list's).
CHECKED_KINDS = frozenset("s3?")


def plausible(lemma, form, kind):
    """False when the form is what a rule makes that English does not
    apply to the lemma."""
    if kind not in CHECKED_KINDS:
        return True
    word = lemma.lower()
    shape = form.lower()
    if shape == word + "s" and (_SIBILANT.search(word) or _NATIONALITY.search(word)):
        return False
    if word.endswith("y") and shape == word[:-1] + "ies" and _VOWEL_Y.search(word):
        return False
    return True
