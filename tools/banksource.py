"""Reads a question-bank source file (an edition of Drillwick's content).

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
the first heading belong to an unnamed chapter.
"""

import re
from dataclasses import dataclass

MARKER = "（   ）"
SETTINGS = ("subject", "BBH", "contact", "group")
KEY_PATTERN = re.compile(r"A?B?C?D?")


class BankError(Exception):
    """A malformed bank file; the message names the file, the entry and the fault."""


CHAPTER_PREFIX = "%% chapter:"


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


def entry_faults(key, text):
    """What is wrong with one entry, as short phrases (empty when it is sound)."""
    faults = []
    if KEY_PATTERN.fullmatch(key) is None:
        faults.append(f"key {key!r} is not capital letters A-D, each at most once, in order")
    if text.strip() == "":
        faults.append("the question text is empty")
    count = text.count(MARKER)
    if count != 1:
        faults.append(f"the blank marker {MARKER!r} appears {count} times instead of once")
    if not text.endswith("\n"):
        faults.append("the text does not end with a line break")
    if "\r" in text:
        faults.append("the text holds a carriage return")
    if "\t" in text:
        faults.append("the text holds a tab")
    return faults


def parse(path):
    with open(path, encoding="utf-8", newline="") as f:
        source = f.read()
    settings = {}
    entries = []
    lines = source.split("\n")
    # A file that ends with a line break splits into a final empty piece.
    ends_with_break = source.endswith("\n")
    if ends_with_break:
        lines.pop()
    chapter = ""
    for number, line in enumerate(lines, start=1):
        last = number == len(lines)
        if line.startswith(CHAPTER_PREFIX):
            chapter = line[len(CHAPTER_PREFIX):].strip()
        elif line.startswith("%%"):
            entries.append(Entry(len(entries) + 1, number, line[2:].strip(), "", chapter))
        elif entries:
            entries[-1].text += line + ("\n" if ends_with_break or not last else "")
        elif line.strip() == "" or line.startswith("#"):
            continue
        else:
            name, sep, value = line.partition(":")
            if not sep or name.strip() not in SETTINGS:
                raise BankError(f"{path}:{number}: expected a setting ({', '.join(SETTINGS)}) "
                                f"or a '%%' entry line, found {line!r}")
            settings[name.strip()] = value.strip()
    missing = [name for name in SETTINGS if not settings.get(name)]
    if missing:
        raise BankError(f"{path}: missing setting(s): {', '.join(missing)}")
    if not entries:
        raise BankError(f"{path}: the bank has no entries")
    problems = []
    for entry in entries:
        for fault in entry_faults(entry.key, entry.text):
            first = entry.text.split("\n", 1)[0][:40]
            problems.append(f"{path}:{entry.line}: entry {entry.number} ({first!r}): {fault}")
    if problems:
        raise BankError("\n".join(problems))
    return Bank(settings, entries)
