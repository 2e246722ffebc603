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
from dataclasses import dataclass, field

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
    number: int  # 1-based, as a person counts the entries
    line: int  # the line of its `%%` opener
    key: str
    text: str
    chapter: str = ""


@dataclass
class Bank:
    settings: dict
    entries: list
    path: str = ""
    chapter_lines: dict = field(default_factory=dict)  # chapter name -> line of its first heading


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


def parse_text(source, path="<bank>", clean=True):
    faults = []  # (line, message)
    lines = source.split("\n")
    # A file that ends with a line break splits into a final empty piece.
    ends_with_break = source.endswith("\n")
    if ends_with_break:
        lines.pop()

    if not clean:
        for number, line in enumerate(lines, start=1):
            found = _SURROGATE.search(line)
            if found:
                byte = ord(found.group()) - 0xDC00
                faults.append((number, f"不是 UTF-8 文本（字节 0x{byte:02x}）：请以 UTF-8 编码保存文件"))

    crlf = "\r" in source and all(line.endswith("\r") for line in lines if line)
    if crlf:
        faults.append((1, "文件使用 Windows 换行（CR LF）：请以 LF 换行保存文件"))
        lines = [line[:-1] if line.endswith("\r") else line for line in lines]

    settings = {}
    setting_lines = {}
    chapter_lines = {}
    entries = []
    # Entries are collected as (opener line, key, chapter, first text line index, end index).
    openers = []
    chapter = ""
    heading_line = 0  # the line of the heading whose chapter has no entry yet, or 0
    first_opener = 0
    for index, line in enumerate(lines):
        if not line.startswith("%%"):
            continue
        number = index + 1
        if openers and openers[-1][4] is None:
            openers[-1][4] = index
        if line.startswith(CHAPTER_PREFIX):
            if heading_line:
                faults.append((heading_line, f"章节“{chapter}”的标题之后没有题目"))
            chapter = line[len(CHAPTER_PREFIX):].strip()
            if chapter == "":
                faults.append((number, "章节标题缺少章名（应写作 '%% chapter: 章名'）"))
            chapter_lines.setdefault(chapter, number)
            heading_line = number
            continue
        if line[2:].strip()[:7].lower() == "chapter":
            faults.append((number, f"章节标题应写作 '%% chapter: 章名'，而不是 {_shown(line)}"))
            continue
        if not first_opener:
            first_opener = number
        heading_line = 0
        openers.append([number, line[2:].strip(), chapter, index + 1, None])
    if heading_line:
        faults.append((heading_line, f"章节“{chapter}”的标题之后没有题目"))

    # The settings block: everything before the first `%%` line.
    settings_end = next((i for i, line in enumerate(lines) if line.startswith("%%")), len(lines))
    for index in range(settings_end):
        line = lines[index]
        number = index + 1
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
    where = first_opener or settings_end or 1
    if not settings:
        faults.append((where, f"没有任何设置：第一题之前应写 {', '.join(SETTINGS)}"))
    else:
        missing = [name for name in SETTINGS if name not in settings]
        if missing:
            faults.append((where, f"缺少设置：{', '.join(missing)}"))

    if not openers:
        faults.append((max(len(lines), 1), "题库中没有题目"))

    first_text = {}
    last = len(lines)
    if openers and openers[-1][4] is None:
        openers[-1][4] = last
    for number, (line, key, chapter, start, end) in enumerate(openers, start=1):
        body = lines[start:end]
        text = "\n".join(body)
        if body and (ends_with_break or end < last):
            text += "\n"
        entry = Entry(number, line, key, text, chapter)
        entries.append(entry)
        problems = entry_faults(key, text)
        if "\r" in text or "\t" in text:
            for offset, row in enumerate(body):
                if "\r" in row:
                    faults.append((start + offset + 1, f"第 {number} 题：含有回车符：请以 LF 换行保存文件"))
                if "\t" in row:
                    faults.append((start + offset + 1, f"第 {number} 题：含有制表符"))
        if problems:
            faults.extend((line, f"第 {number} 题（{_shown(text)}）：{p}") for p in problems)
        if text.strip():
            earlier = first_text.setdefault(text, entry)
            if earlier is not entry:
                faults.append((line, f"第 {number} 题与第 {earlier.number} 题（第 {earlier.line} 行）"
                                     "的题目文字相同"))

    if faults:
        faults.sort(key=lambda fault: fault[0])
        raise BankError([f"{path}:{line}: {message}" for line, message in faults])
    return Bank(settings, entries, path, chapter_lines)


def summary(bank):
    """One line that describes a sound bank: entries, chapters and kinds of key."""
    keys = [entry.key for entry in bank.entries]
    single = sum(len(key) == 1 for key in keys)
    empty = keys.count("")
    chapters = len({entry.chapter for entry in bank.entries})
    return (f"{bank.path}: {len(keys)} 题，{chapters} 章；单选 {single}，"
            f"多选 {len(keys) - single - empty}，无答案 {empty}")
