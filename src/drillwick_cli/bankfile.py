"""The question-bank source format: the one reader of it.

The build's generator, `drillwick check`, `drillwick --bank`, `chapters` and
`review` all read bank files through `parse`. It needs nothing outside the
standard library, so the generator can import it from the source tree.

The file is UTF-8 text. Before the first entry come the edition's settings,
one `name: value` per line (blank lines and `#` comments allowed):

    subject: 毛概
    BBH: v2.1.0
    contact: <the about screen's contact line>
    group: <the about screen's user-group line>

Then the entries in bank order. A line `%% KEY` opens an entry (KEY may be
empty: the line is then just `%%`); every following line up to the next `%%`
line is the question text, each line with its line break. An empty line just
before the next `%%` line therefore makes a text that ends with an empty line.

A line `%% chapter: NAME` names the chapter of the entries after it, up to the
next such line. Headings with the same name make one chapter; entries before
the first heading belong to an unnamed chapter (name ""). Headings never enter
a question's text, so a bank with its headings removed binds the same texts.

A malformed file raises `BankError`; its `faults` holds one line per fault,
`FILE:LINE: what is wrong`, for every fault found in the file.
"""

import re
from dataclasses import dataclass
from itertools import combinations

MARKER = "（   ）"
SETTINGS = ("subject", "BBH", "contact", "group")
CHAPTER_PREFIX = "%% chapter:"
LARGEST_TEXT = 60000  # UTF-8 bytes: what every compiler takes as one string literal
KEY_PATTERN = re.compile(r"A?B?C?D?")
SETTING_NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_ -]*")


class BankError(Exception):
    """A malformed or unreadable bank file; `faults` lists every fault found."""

    def __init__(self, faults):
        super().__init__("\n".join(faults))
        self.faults = list(faults)


@dataclass
class Entry:
    __slots__ = ("number", "line", "key", "text", "chapter")
    number: int  # 1-based, as a person counts the entries
    line: int  # the line of its `%%` opener
    key: str
    text: str
    chapter: str  # "" before the first chapter heading


@dataclass
class Bank:
    settings: dict
    entries: list
    path: str = ""


def _shown(text, width=30):
    """A short quote of a line for a fault message."""
    line = text.split("\n", 1)[0]
    return repr(line if len(line) <= width else line[:width] + "…")


def entry_faults(key, text):
    """What is wrong with one entry's key and text, as short phrases (empty when sound)."""
    faults = []
    key_ok = KEY_PATTERN.fullmatch(key) is not None
    if not key_ok:
        faults.append(f"答案 {key!r} 不合格式：应为按 A-D 顺序、各至多一次的大写字母，或留空")
    if text.strip() == "":
        faults.append("题目文字为空")
        return faults
    count = text.count(MARKER)
    if count == 0:
        faults.append(f"题干中没有填空标记 {MARKER!r}")
    elif count > 1:
        faults.append(f"填空标记 {MARKER!r} 出现了 {count} 次，应只出现一次")
    elif key_ok:
        options = text.split(MARKER, 1)[1]
        missing = [letter for letter in key if letter not in options]
        if missing:
            faults.append(f"答案含 {''.join(missing)}，但题目中没有选项 {'、'.join(missing)}")
    if not text.endswith("\n"):
        faults.append("题目文字没有以换行结束")
    if len(text) * 3 > LARGEST_TEXT and len(text.encode("utf-8")) > LARGEST_TEXT:
        faults.append(f"题目文字超过 {LARGEST_TEXT} 字节")
    return faults


def _read(path):
    """The file's text (undecodable bytes kept as surrogates) and whether it decoded cleanly."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise BankError([f"{path}: 无法读取：{error.strerror or error}"]) from None
    if data.startswith(b"\xef\xbb\xbf"):  # the mark some editors put before UTF-8 text
        data = data[3:]
    try:
        return data.decode("utf-8"), True
    except UnicodeDecodeError:
        return data.decode("utf-8", "surrogateescape"), False


_SURROGATE = re.compile("[\udc80-\udcff]")


def parse(path):
    """Reads a bank file; returns a `Bank` or raises `BankError` listing every fault."""
    source, clean = _read(path)
    return parse_text(source, str(path), clean)


_KEYS = frozenset("".join(letters) for size in range(5) for letters in combinations("ABCD", size))
_FAST_LIMIT = LARGEST_TEXT // 4  # characters: a text this short cannot pass the byte limit


def parse_text(source, path="<bank>", clean=True):
    """Reads a bank from its text; `clean` False when undecodable bytes were kept as surrogates."""
    faults = []  # (line, message)
    if not clean:
        for number, line in enumerate(source.split("\n"), start=1):
            found = _SURROGATE.search(line)
            if found:
                byte = ord(found.group()) - 0xDC00
                faults.append((number, f"不是 UTF-8 文本（字节 0x{byte:02x}）：请以 UTF-8 编码保存文件"))
    if "\r" in source:
        body = source[:-1] if source.endswith("\n") else source
        if all(line.endswith("\r") for line in body.split("\n") if line):
            faults.append((1, "文件使用 Windows 换行（CR LF）：请以 LF 换行保存文件"))
            source = source.replace("\r\n", "\n")

    # The `%%` lines, found in one pass; an entry's text runs from the line after
    # its opener to the start of the next `%%` line (or the end of the file).
    find = source.find
    starts = [0] if source.startswith("%%") else []
    at = find("\n%%")
    while at >= 0:
        starts.append(at + 1)
        at = find("\n%%", at + 3)
    size = len(source)
    starts.append(size)  # where the last entry's text ends
    settings_end = starts[0]
    settings = _settings(source[:settings_end], faults)
    last_line = source.count("\n") + (0 if source.endswith("\n") or not source else 1)
    first_opener = source.count("\n", 0, settings_end) + 1 if len(starts) > 1 else 0
    where = first_opener or max(last_line, 1)
    if not settings:
        faults.append((where, f"没有任何设置：第一题之前应写 {', '.join(SETTINGS)}"))
    else:
        missing = [name for name in SETTINGS if name not in settings]
        if missing:
            faults.append((where, f"缺少设置：{', '.join(missing)}"))

    entries = []
    first_text = {}
    chapter = ""
    heading_line = 0  # the line of the latest heading while it has no entry yet, or 0
    line = first_opener
    position = settings_end
    count = source.count
    for index in range(len(starts) - 1):
        start = starts[index]
        line += count("\n", position, start)
        position = start
        text_end = starts[index + 1]
        opener_end = find("\n", start, text_end)
        if opener_end < 0:  # the opener is the file's last line, without a line break
            opener_end = text_end
        opener = source[start:opener_end]
        text_start = opener_end + 1
        if opener.startswith(CHAPTER_PREFIX):
            if heading_line:
                faults.append((heading_line, f"章节“{chapter}”的标题之后没有题目"))
            chapter = opener[len(CHAPTER_PREFIX):].strip()
            if chapter == "":
                faults.append((line, "章节标题缺少章名（应写作 '%% chapter: 章名'）"))
            heading_line = line
            if text_start < text_end and source[text_start:text_end].strip():
                faults.append((line + 1, "章节标题与下一题之间出现了文字（题目须以 '%% 答案' 行开头）"))
            continue
        key = opener[2:].strip()
        if key[:7].lower() == "chapter":
            faults.append((line, f"章节标题应写作 '%% chapter: 章名'，而不是 {_shown(opener)}"))
            continue
        heading_line = 0
        text = source[text_start:text_end] if text_start <= text_end else ""
        entry = Entry(len(entries) + 1, line, key, text, chapter)
        entries.append(entry)
        marker_at = text.find(MARKER)
        sound = (key in _KEYS and marker_at >= 0 and text.find(MARKER, marker_at + 1) < 0
                 and text[-1:] == "\n" and len(text) <= _FAST_LIMIT)
        if sound:
            for letter in key:
                if text.find(letter, marker_at) < 0:
                    sound = False
                    break
        if not sound:
            faults.extend((line, f"第 {entry.number} 题（{_shown(text)}）：{problem}")
                          for problem in entry_faults(key, text))
        if "\t" in text or "\r" in text:
            for offset, row in enumerate(text.split("\n"), start=1):
                if "\r" in row:
                    faults.append((line + offset, f"第 {entry.number} 题：含有回车符：请以 LF 换行保存文件"))
                if "\t" in row:
                    faults.append((line + offset, f"第 {entry.number} 题：含有制表符"))
        earlier = first_text.setdefault(text, entry)
        if earlier is not entry and text.strip():
            faults.append((line, f"第 {entry.number} 题与第 {earlier.number} 题（第 {earlier.line} 行）"
                                 "的题目文字相同"))
    if heading_line:
        faults.append((heading_line, f"章节“{chapter}”的标题之后没有题目"))
    if not entries:
        faults.append((max(last_line, 1), "题库中没有题目"))

    if faults:
        faults.sort(key=lambda fault: fault[0])
        raise BankError([f"{path}:{line}: {message}" for line, message in faults])
    return Bank(settings, entries, path)


def _settings(block, faults):
    """The settings before the first entry, {name: value}; faults go to `faults`."""
    settings = {}
    setting_lines = {}
    for number, line in enumerate(block.split("\n"), start=1):
        if line.strip() == "" or line.startswith("#"):
            continue
        name, sep, value = line.partition(":")
        name = name.strip()
        if sep and name in SETTINGS:
            if name in settings:
                faults.append((number, f"设置 {name!r} 重复（第一次在第 {setting_lines[name]} 行）"))
                continue
            settings[name] = value.strip()
            setting_lines[name] = number
            if "\r" in value:
                faults.append((number, "含有回车符：请以 LF 换行保存文件"))
            if not settings[name]:
                faults.append((number, f"设置 {name!r} 的值为空"))
        elif sep and SETTING_NAME.fullmatch(name):
            faults.append((number, f"未知的设置 {name!r}（可用的设置：{', '.join(SETTINGS)}）"))
        else:
            faults.append((number, f"第一题之前出现了文字（题目须以 '%% 答案' 行开头）：{_shown(line)}"))
    return settings


def summary(bank):
    """One line that describes a sound bank: entries, chapters and kinds of key."""
    keys = [entry.key for entry in bank.entries]
    single = sum(len(key) == 1 for key in keys)
    empty = keys.count("")
    chapters = len({entry.chapter for entry in bank.entries})
    return (f"{bank.path}: {len(keys)} 题，{chapters} 章；单选 {single}，"
            f"多选 {len(keys) - single - empty}，无答案 {empty}")
