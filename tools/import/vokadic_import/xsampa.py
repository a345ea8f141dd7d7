"""ECDICT's IPA transcriptions written in X-SAMPA, IPA's ASCII rendering:
GB2312 has no IPA letters. The host renders them back (tools/frontend/
phonetic.cc holds the same table the other way round).

ECDICT writes stress with ASCII "'" and ",", length with ":" or "ː",
schwa sometimes with the Cyrillic "ә"; these become X-SAMPA's '"', '%',
':' and '@'. A transcription with a character outside the table (a stray
capital or a Chinese note) is left out rather than shown wrong.
"""

# IPA (and ECDICT's stand-ins) -> X-SAMPA.
TO_XSAMPA = {
    "æ": "{", "ð": "D", "ŋ": "N", "ɑ": "A", "ɒ": "Q", "ɔ": "O", "ə": "@",
    "ә": "@", "ɚ": "@`", "ɛ": "E", "ε": "E", "є": "E", "ɜ": "3", "ɝ": "3`",
    "ɡ": "g", "ɪ": "I", "ɵ": "8", "ɹ": "r\\", "ʃ": "S", "ʊ": "U", "ʌ": "V",
    "ʒ": "Z", "θ": "T", "ː": ":", "ˈ": '"', "ˌ": "%", "'": '"', "’": '"',
    "ˊ": '"', "´": '"', "ʹ": '"', ",": "%", "‑": "-",
}
# ASCII that means the same in both: small letters but none X-SAMPA
# reserves differently, length, syllable and word breaks, optional sounds.
_PLAIN = set("abcdefghijklmnopqrstuvwxyz:.-() ")
BRACKETS = ("[", "]")


def to_xsampa(ipa):
    """The X-SAMPA form of one transcription, or None."""
    ipa = ipa.strip()
    if not ipa:
        return None
    out = []
    for character in ipa:
        if character in TO_XSAMPA:
            out.append(TO_XSAMPA[character])
        elif character in _PLAIN:
            out.append(character)
        else:
            return None
    text = " ".join("".join(out).split())
    return text or None


def bracketed(ipa):
    """"[X-SAMPA]" for the head of an entry's first line, or ""."""
    text = to_xsampa(ipa.split(";")[0])
    return f"{BRACKETS[0]}{text}{BRACKETS[1]}" if text else ""
