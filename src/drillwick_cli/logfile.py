"""The wrong-answer log "错题集.txt", read back leniently.

Every drill appends one record:

    <separator line>

    本次刷题开始时间: 2021-12-14 09:30:05
    刷题模式:指定题数6-8闯关模式

    <question text, ending with its line break>
    您的答案：<reply>          参考答案：<key>

    ... one such entry per wrong reply ...

    本次刷题结束时间: 2021-12-14 09:31:40 一共刷了 3 题 错误率33.33% 已经很厉害啦^_^ 继续加油鸭！


    <separator line>

A drill with a count of 0 ends with "本次刷题结束时间: <time> " (one blank, no
numbers) instead. A drill killed mid-way stops after its last entry: no
footer, no closing separator. Students also edit, truncate and re-save the
file, so nothing here trusts it: what cannot be understood is skipped and
counted, and the reader never raises for content and never writes.

Anchors that a reply cannot fake: a reply is one line without a line break,
and its line always starts with "您的答案：". So sessions are split on the
separator as a whole line, headers on a line start, a question text ends right
before "\\n您的答案：", and the key is what follows the last "          参考答案："
on the entry's own line (capital letters only).

Records are found with `str.find` on offsets into the one decoded text, and each
record's entries are split out by one regular expression: no record is copied
and no Python code runs per character.
"""

import codecs
import gc
import re
from dataclasses import dataclass, field
from typing import NamedTuple

from .failure import CommandError

SEPARATOR = "-" * 60 + "这是一条华丽的分割线" + "-" * 60
_SEPARATOR_LINE = "\n" + SEPARATOR + "\n"
_HEADER = "\n本次刷题开始时间: "
_MODE = "刷题模式:"
_FOOTER = "\n本次刷题结束时间: "
_REPLY = "\n您的答案："
_KEY = "          参考答案："
_FULL_FOOTER = re.compile(r"(.*?) 一共刷了 (\d+) 题 错误率(\d+\.\d\d)% 已经很厉害啦\^_\^ 继续加油鸭！")
_FALLBACK_FOOTER = re.compile(r"(.*) ")
# An entry's reply line: the key follows the line's last "          参考答案：" (the
# reply before it is one line and may hold anything); then the blank lines up to
# the next question text.
_ENTRY = re.compile(re.escape(_REPLY) + "(.*)" + re.escape(_KEY) + r"([A-Z]*)\n(?:\n\n\n)?")


class Mistake(NamedTuple):
    """One wrong-answer entry. A tuple: a year's log holds some 100,000 of them, and
    a tuple is made without running any Python code."""
    text: str  # the question text as logged, ending with its line break
    reply: str  # the reply exactly as typed
    key: str  # the key the log gives (capital letters, possibly empty)


_new_mistake = tuple.__new__


@dataclass
class Session:
    start: "str | None" = None  # start time stamp as written; None when the header is lost
    mode: "str | None" = None  # e.g. "无尽闯关", "限定题数30闯关模式", "指定题数1-10闯关模式"
    end: "str | None" = None  # end time stamp; None without a footer
    count: "int | None" = None  # questions done, from the footer (0 for the short footer)
    rate: "str | None" = None  # the error rate as written, e.g. "33.33"; None without one
    mistakes: list = field(default_factory=list)

    @property
    def interrupted(self):
        """No footer with a count: killed mid-drill, or its footer was cut or damaged."""
        return self.count is None

    @property
    def wrong(self):
        """Wrong replies of the drill. From a full footer, the drill's own tally (its rate
        times its count), so entries the student deleted still count; else the entries."""
        if self.count is None or self.rate is None:
            return len(self.mistakes)
        return wrong_from_rate(self.count, self.rate, len(self.mistakes))


@dataclass
class LogReading:
    sessions: list
    skipped: int  # records that could not be understood


@dataclass
class Missed:
    """One question the log records as answered wrong."""
    text: str
    misses: int
    key: str  # the key of its latest entry
    latest: int  # order of its latest entry in the log (larger is more recent)


def rate_text(wrong, count):
    """The error rate as the log writes it: wrong / count * 100 in double precision."""
    return "{:.2f}".format(wrong / count * 100)


def wrong_from_rate(count, rate, entries):
    """The number of wrong replies that gives `rate` for `count` questions; `entries`
    when it does (or when no number does), else the nearest that does."""
    if count <= 0:
        return entries
    if entries <= count and rate_text(entries, count) == rate:
        return entries
    guess = round(float(rate) * count / 100)
    for wrong in (guess, guess - 1, guess + 1):
        if 0 <= wrong <= count and rate_text(wrong, count) == rate:
            return wrong
    return entries


def decode(data):
    """Text of a log file saved in any of the encodings students' editors use:
    UTF-8 (with or without its mark), UTF-16 with its mark, or GB18030; when none
    fits cleanly, UTF-8 with the undecodable bytes replaced. Line ends become LF."""
    if data.startswith((codecs.BOM_UTF16_LE, codecs.BOM_UTF16_BE)):
        return data.decode("utf-16", "replace").replace("\r\n", "\n")
    if data.startswith(codecs.BOM_UTF8):
        data = data[len(codecs.BOM_UTF8):]
    if b"\r" in data:
        # Saved with Windows line ends: neither UTF-8 nor GB18030 has a CR or LF
        # byte inside a character, so the bytes can be mended before decoding.
        data = data.replace(b"\r\n", b"\n")
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        pass
    try:
        return data.decode("gb18030")
    except UnicodeDecodeError:
        pass
    # Damaged bytes: GB18030 reads almost any byte pair as some character, so it is
    # taken only when the text reads as UTF-8 with the damage everywhere.
    text = data.decode("utf-8", "replace")
    if text.count("\ufffd") * 100 <= len(text):
        return text
    return data.decode("gb18030", "replace")


def read(path):
    """Reads the log at `path`. Raises CommandError when the file cannot be read;
    never raises for its content."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise CommandError(f"无法读取错题集“{path}”：{error.strerror or error}") from None
    return _parse(decode(data))


def parse(text):
    """A `LogReading` of the log's text."""
    if "\r" in text:
        text = text.replace("\r\n", "\n")
    return _parse(text)


def _parse(text):
    # The reading makes many objects and no reference cycles: the cycle collector
    # would only walk them again and again while they are made.
    collecting = gc.isenabled()
    gc.disable()
    try:
        return _parse_records(text)
    finally:
        if collecting:
            gc.enable()


def _parse_records(text):
    # Offsets into the one text throughout: no copy of a record is made, only of
    # the pieces kept (question texts, replies, keys).
    sessions = []
    skipped = 0
    texts = {}
    end = len(text)
    step = len(_SEPARATOR_LINE)
    a = 0
    while a <= end:
        b = text.find(_SEPARATOR_LINE, a)
        if b < 0:
            b = end
        # [a, b) holds one drill's record, or the blank space between two records.
        # A lost separator leaves two records in one span: headers split it too.
        h = text.find(_HEADER, a, b)
        if h != a:
            head_end = b if h < 0 else h
            head = text[a:head_end]
            if head.strip():
                stripped = head.lstrip()
                if stripped.startswith(_HEADER[1:]):
                    # The file's top was cut right before a header.
                    h = head_end - len(stripped) - 1
                else:
                    # Text before any header: the tail of a record whose top was cut off.
                    session, bad = _parse_record(text, a, head_end, texts, headerless=True)
                    skipped += bad
                    if session.mistakes or session.end is not None:
                        sessions.append(session)
        while h >= 0:
            following = text.find(_HEADER, h + len(_HEADER), b)
            session, bad = _parse_record(text, h + len(_HEADER), b if following < 0 else following,
                                         texts)
            skipped += bad
            sessions.append(session)
            h = following
        a = b + step
    return LogReading(sessions, skipped)


def _parse_record(text, start, stop, texts, headerless=False):
    """The record in text[start:stop], which starts right after "本次刷题开始时间: "
    (or anywhere, when `headerless`): (session, records skipped)."""
    session = Session()
    skipped = 0
    if headerless:
        entries_from = start
    else:
        first = text.find("\n", start, stop)
        if first >= 0 and text.startswith(_MODE, first + 1, stop):
            second = text.find("\n", first + 1, stop)
            if second < 0:
                second = stop
            session.start = text[start:first]
            session.mode = text[first + 1 + len(_MODE):second]
            entries_from = second
        else:
            skipped += 1  # a header without its mode line
            entries_from = first if first >= 0 else stop

    entries_to = stop
    footer_at = text.rfind(_FOOTER, entries_from, stop)
    if footer_at >= 0:
        entries_to = footer_at
        line_end = text.find("\n", footer_at + 1, stop)
        if line_end < 0:
            line_end = stop
        line = text[footer_at + len(_FOOTER):line_end]
        full = _FULL_FOOTER.fullmatch(line)
        if full:
            session.end, count, session.rate = full.groups()
            session.count = int(count)
        else:
            fallback = _FALLBACK_FOOTER.fullmatch(line)
            if fallback and line_end < stop:
                session.end = fallback.group(1)
                if text.find(_REPLY, entries_from, footer_at) < 0:
                    session.count = 0  # the short footer ends a drill of no question
            else:
                skipped += 1  # a footer cut short or edited
        if line_end < stop and text[line_end:stop].strip():
            skipped += 1  # text after the footer that belongs to no entry

    if entries_to > entries_from:
        skipped += _parse_entries(text[entries_from:entries_to], session.mistakes, texts,
                                  headerless)
    return session, skipped


def _parse_entries(region, mistakes, texts, headerless):
    r"""Appends the entries of `region` to `mistakes`; returns the records skipped.

    An entry is "\n\n" + question text (ending with "\n") + "\n您的答案：" + reply +
    "          参考答案：" + key + "\n\n", and the next entry's "\n\n" follows. The
    split leaves [first question, reply, key, next question, reply, key, ..., tail];
    a damaged reply line (one that does not end in a key of capital letters) stays
    inside a question piece, where it is found and counted."""
    parts = _ENTRY.split(region)
    skipped = 0
    damaged = region.count(_REPLY) * 3 != len(parts) - 1
    first = 0
    if headerless and len(parts) > 1:
        first = 3  # the first question of a cut record is cut too
        skipped += 1
    elif parts[0].startswith("\n"):
        parts[0] = parts[0].lstrip("\n")
    append = mistakes.append
    for question, reply, key in zip(parts[first::3], parts[first + 1::3], parts[first + 2::3]):
        if damaged and _REPLY in question:
            bad, question = _after_damaged(question)
            skipped += bad
        if not question or question[0] == "\n":
            question = question.lstrip("\n")  # blank lines edited in or out
            if not question:
                skipped += 1
                continue
        if question[-1] != "\n":
            question += "\n"
        # One object per distinct question: the log repeats the same few texts.
        question = texts.setdefault(question, question)
        append(_new_mistake(Mistake, (question, reply, key)))
    tail = parts[-1]
    if damaged and _REPLY in tail:
        bad, tail = _after_damaged(tail)
        skipped += bad
    if tail.strip():
        skipped += 1  # a question text with no reply line: the file was cut
    return skipped


def _after_damaged(piece):
    """(damaged entries in `piece`, the text after the last one's reply line)."""
    last = piece.rfind(_REPLY)
    line_end = piece.find("\n", last + 1)
    rest = piece[line_end + 1:].lstrip("\n") if line_end >= 0 else ""
    return piece.count(_REPLY), rest


def _sessions(reading, last):
    sessions = reading.sessions
    if last is not None:
        sessions = sessions[len(sessions) - last:] if last > 0 else []
    return sessions


def miss_counts(reading, last=None):
    """Question text -> times it was answered wrong (in the last `last` sessions)."""
    return {question.text: question.misses for question in missed(reading, last)}


def missed(reading, last=None):
    """The questions answered wrong (in the last `last` sessions), each once: the most
    often missed first, then the most recently missed."""
    found = {}
    order = 0
    for session in _sessions(reading, last):
        for mistake in session.mistakes:
            order += 1
            entry = found.get(mistake.text)
            if entry is None:
                found[mistake.text] = Missed(mistake.text, 1, mistake.key, order)
            else:
                entry.misses += 1
                entry.key = mistake.key
                entry.latest = order
    return sorted(found.values(), key=lambda m: (-m.misses, -m.latest))
