"""The lines of an ECDICT translation, ordered for a reader.

ECDICT writes one line per part of speech ("vt. 拿, 取", "n. 拿"), then
lines of special fields ("[计] 与", "[网络] ...") and abbreviations
("abbr. 美国"). A reader wants the general senses first: they keep
ECDICT's order, abbreviation and field lines follow, capped, and the
web-sourced "[网络]" lines come last, only where nothing better exists.
"""

import re
from dataclasses import dataclass

# Parts of speech as ECDICT marks them at the head of a line.
_PART = re.compile(r"^\s*((?:[a-z]{1,6}\.\s*)+(?:&\s*[a-z]{1,6}\.\s*)*)")
_FIELD = re.compile(r"^\s*\[([^\]]{1,8})\]")
WEB_FIELD = "网络"
COMPUTING_FIELD = "计"
# Field and abbreviation lines kept after the general ones.
FIELD_LINES = 2
# Field lines kept when a word has no general line at all.
FIELD_LINES_ALONE = 3
GENERAL, ABBREVIATION, FIELD, WEB, TITLE = range(5)
# Lines that name a film, a song or a game of that name ("[电影] 嘿咻卡",
# "致命游戏（电影名）"): what a word means only when it has nothing else.
TITLE_FIELDS = frozenset(("电影", "歌曲", "专辑", "电视剧", "游戏", "小说", "书名", "影片"))
_TITLE_NOTE = re.compile(r"[（(](?:电影|歌曲|专辑|电视剧|游戏|小说|影片)名?[）)]")
# A general line stands before the field lines; these come only from the
# line after this many, so that they never stand among a common word's
# first lines (at: [计] 地址转换器; it: [计] 信息论).
FIELD_FIRST_POSITION = 3
# The descriptions of DOS commands in ECDICT's computing lines ("[计] 调用;
# DOS内部命令:在批处理文件中..."), which no reader of today's text means.
_DOS_COMMAND = re.compile(r"DOS\S*命令")

# A translation line that only names a word's form ("go的过去式"): a form
# entry says that itself, before its lemma's senses.
FORM_NOTE = re.compile(
    r"的(?:过去式|过去分词|现在分词|现在式|现在时|第三人称|复数|比较级|最高级|过去时|变形|单数)")


@dataclass
class Line:
    text: str
    kind: int
    part: str   # "n.", "vt." ... or ""


def field_of(text):
    """The special field a line is marked with ("计" for "[计] 与"), or ""."""
    found = _FIELD.match(text)
    return found.group(1) if found else ""


def part_of(text):
    found = _PART.match(text)
    return found.group(1).strip() if found else ""


def classify(text):
    part = part_of(text)
    rest = text[len(_PART.match(text).group(0)):] if part else text
    field = _FIELD.match(rest)
    if (field and field.group(1) in TITLE_FIELDS) or _TITLE_NOTE.search(text):
        return Line(text.strip(), TITLE, part)
    if field:
        return Line(text.strip(), WEB if field.group(1) == WEB_FIELD else FIELD, part)
    if part.startswith("abbr"):
        return Line(text.strip(), ABBREVIATION, part)
    return Line(text.strip(), GENERAL, part)


# Parts of speech of the closed classes. A word's closed-class line
# counts as much as this many corpus-tagged senses of an open class: it
# goes first unless the word's open-class use is well attested (can: aux.
# 能 before vt. 装罐; have: vt. 有 before aux. 已经).
_CLOSED_PARTS = ("art", "pron", "aux", "prep", "conj", "num", "det")
CLOSED_PART_WEIGHT = 5
# ECDICT's open-class parts and WordNet's names for them.
_WORDNET_PART = {"n": "n.", "v": "v.", "vt": "v.", "vi": "v.", "a": "adj.", "adj": "adj.",
                 "adv": "adv.", "ad": "adv."}


def _usage_weight(line, tagged):
    """How much a general line is used, for ordering: WordNet's count of
    the word's corpus-tagged senses of the line's part of speech; closed
    classes and lines without a part a fixed weight; interjections none."""
    head = line.part.split(".")[0].strip() if line.part else ""
    if head in _WORDNET_PART:
        return tagged.get(_WORDNET_PART[head], 0)
    if head in _CLOSED_PARTS or not head:
        return CLOSED_PART_WEIGHT
    return 0


def _continuing(line, before):
    """A line with neither a part of speech nor a field of its own, right
    after a field line, goes on with that line's sense (ECDICT breaks long
    field senses: "[计] 副本; DOS内部命令:复制文件" then "将几个文件合并成一个
    文件, ..."): it takes that line's kind, so that it never stands first
    among the general senses."""
    if (line.kind == GENERAL and not line.part and before.kind in (FIELD, WEB)
            and not FORM_NOTE.search(line.text)):
        return Line(line.text, before.kind, "")
    return line


def ordered(lines, field_cap=FIELD_LINES, tagged=None):
    """The lines to show, general first, the rest capped. tagged: WordNet's
    tagged sense counts by part of speech ("v." -> 44), which put the
    general lines in the order of use; without it ECDICT's order stands."""
    classified, dos_lines = [], []
    for text in (t for t in lines if t.strip()):
        line = classify(text)
        if classified:
            continued = _continuing(line, classified[-1])
            # A line that goes on with a DOS command's description is part of it.
            if continued is not line and _DOS_COMMAND.search(
                    re.split(r"[;；]", classified[-1].text)[-1]):
                dos_lines.append(continued)
            line = continued
        classified.append(line)
    general = [l for l in classified if l.kind == GENERAL]
    if tagged is not None:
        general.sort(key=lambda l: -_usage_weight(l, tagged))
    others = sorted((l for l in classified if l.kind != GENERAL), key=lambda l: l.kind)
    if general:
        others = [l for l in (without_dos_commands(l) for l in others
                              if not any(l is d for d in dos_lines)) if l is not None]
        return general + [l for l in others if l.kind not in (WEB, TITLE)][:field_cap]
    return others[:FIELD_LINES_ALONE]


def without_dos_commands(line):
    """A field line without its DOS command descriptions; None when
    nothing but the field's mark is left."""
    if line.kind != FIELD or not _DOS_COMMAND.search(line.text):
        return line
    kept = [s for s in re.split(r"[;；]", line.text) if not _DOS_COMMAND.search(s)]
    text = ";".join(kept).strip()
    marks = _FIELD.sub("", text[len(line.part):] if line.part else text, count=1)
    return Line(text, line.kind, line.part) if marks.strip(" ;,") else None


def arranged(lines, english=None):
    """An entry's line texts: the general lines, the English definition
    line, then the others, which stand only from FIELD_FIRST_POSITION on
    when there is a general line (a field sense is never what a common
    word is first read as)."""
    general = [l.text for l in lines if l.kind == GENERAL]
    others = [l.text for l in lines if l.kind != GENERAL]
    if not general:
        return others
    texts = general + ([english] if english else [])
    return texts + others if len(texts) >= FIELD_FIRST_POSITION else texts


def general_lines(lines):
    return [l for l in ordered(lines) if l.kind == GENERAL]


def without_form_notes(lines):
    return [l for l in lines if not FORM_NOTE.search(l.text)]


# WordNet's and Webster's markers in ECDICT's English definitions, and the
# translation parts they agree with.
_DEFINITION_PART = re.compile(r"^(n|v|a|s|r|adj|adv)\.?\s+(.*)$")
# Word classes, as WordNet's definitions name them.
VERB, NOUN, ADJECTIVE, ADVERB = "v", "n", "a", "r"
_PART_CLASS = {"n": NOUN, "v": VERB, "vt": VERB, "vi": VERB, "aux": VERB, "a": ADJECTIVE,
               "adj": ADJECTIVE, "s": ADJECTIVE, "adv": ADVERB, "ad": ADVERB, "r": ADVERB}
ENGLISH_LINE_CHARACTERS = 120


def part_class(part):
    """The word class of a line's part of speech ("vt." -> v), or ""."""
    return _PART_CLASS.get(part.split(".")[0].strip(), "") if part else ""


def english_line(definitions, main_part):
    """The first English definition of the same part of speech as the
    main translation line, when it is one short line; else None. A
    definition of another part of speech (the noun "US state" of "or")
    would mislead."""
    wanted = _PART_CLASS.get(main_part.split(".")[0].strip())
    if wanted is None:
        return None
    for at, line in enumerate(definitions):
        found = _DEFINITION_PART.match(line.strip())
        if not found or line.startswith(" "):
            continue
        continued = at + 1 < len(definitions) and definitions[at + 1].startswith(" ")
        if _PART_CLASS.get(found.group(1)) != wanted or continued:
            continue
        text = found.group(2).strip()
        if len(text) > ENGLISH_LINE_CHARACTERS or not text:
            return None
        return f"{found.group(1)}. {text}"
    return None
