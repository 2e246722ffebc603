"""Hostile input: arbitrary replies, selections and ranges through every mode.

Whatever is typed, only the specified errors leave a callable (a selection
that is not a number or range: ValueError; input running out: EOFError), the
log stays valid UTF-8 made of whole records whose footers agree with what was
asked and judged, and the bank's two lists stay paired."""

import contextlib
import io
import os
import re
import sys
import tempfile

from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

import Drillwick
from conftest import SEPARATOR

KEYS = ["A", "BC", "", "ABCD", "D"]
TEXTS = [f"{n}、第{n}题（   ）\nA.甲B.乙C.丙D.丁\n" for n in range(1, len(KEYS) + 1)]

# Anything a console line can hold: every code point but the line break, lone
# surrogates (an undecodable byte read with surrogateescape) included.
line_text = st.text(st.characters(blacklist_characters="\n"), max_size=40)
replies = st.lists(st.one_of(line_text, st.sampled_from(["a", "bc", "", "结束", "ABCD", "d"])),
                   max_size=25)
selections = st.one_of(
    line_text,
    st.from_regex(r"\A ?-?[0-9]{1,3} ?(- ?[0-9]{1,3} ?)?\Z"),
    st.sampled_from(["", "3", "0", "-1", "2-4", "4-2", "0-9", "1-2-3", "a-b", "99999999999999999999"]),
)


@contextlib.contextmanager
def drill_console(lines):
    saved = sys.stdin, sys.stdout, os.getcwd()
    with tempfile.TemporaryDirectory() as work:
        os.chdir(work)
        sys.stdin = io.StringIO("".join(line + "\n" for line in lines))
        sys.stdout = io.StringIO()
        try:
            yield work
        finally:
            sys.stdin, sys.stdout = saved[0], saved[1]
            os.chdir(saved[2])


def records(work):
    path = os.path.join(work, "错题集.txt")
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")  # strict: the log is valid UTF-8
    assert text.startswith("\n" + SEPARATOR + "\n\n")
    pieces = text.split("\n" + SEPARATOR + "\n")
    # "\n" + separator opens a record; "\n\n" + separator closes it.
    return [piece for piece in pieces[1:] if piece]


def check_record(record, finished):
    head = re.match(r"\n本次刷题开始时间: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n刷题模式:", record)
    assert head, record[:80]
    footer = re.search(r"\n本次刷题结束时间: [-\d: ]+?(?: 一共刷了 (-?\d+) 题 错误率([\d.]+)% "
                       r"已经很厉害啦\^_\^ 继续加油鸭！)?\n\n?$", record)
    if not finished:
        assert footer is None
        return
    assert footer, record[-200:]
    entries = record.count("\n您的答案：")
    if footer.group(1) is not None:
        count, rate = int(footer.group(1)), float(footer.group(2))
        assert count > 0 and f"{entries / count * 100:.2f}" == footer.group(2)
    else:
        assert entries == 0


def run_mode(call, lines):
    Drillwick.Subject, Drillwick.Answer = list(TEXTS), list(KEYS)
    with drill_console(lines) as work:
        try:
            result = call()
            finished = True
        except EOFError:
            result, finished = 0, False
        except ValueError:
            assert sys.stdout.getvalue() == "" and records(work) == []
            return
        assert result == 0
        logged = records(work)
        assert len(Drillwick.Subject) == len(Drillwick.Answer)
        assert all(Drillwick.Answer[i] == KEYS[TEXTS.index(t)] for i, t in
                   enumerate(Drillwick.Subject))
        assert len(logged) <= 1
        for record in logged:
            check_record(record, finished)


hostile = settings(max_examples=150, deadline=None,
                   suppress_health_check=[HealthCheck.too_slow])


@hostile
@given(replies)
def test_endless_mode_survives_any_reply(lines):
    run_mode(Drillwick.EndlessBrushQuestionMode, lines)


@hostile
@given(selections, replies)
def test_counted_random_mode_survives_any_count_and_reply(s, lines):
    run_mode(lambda: Drillwick.RandomBrushQuestionMode(s), lines)


@hostile
@given(selections, replies)
def test_sequence_mode_survives_any_range_and_reply(w, lines):
    run_mode(lambda: Drillwick.TheModeOfWritingQuestionsInSequence(w), lines)


@hostile
@given(st.lists(line_text, max_size=6), replies)
def test_start_dialogue_survives_any_command_and_selection(commands, lines):
    run_mode(Drillwick.CircularBrushQuestions, commands + lines)


def test_a_megabyte_reply_is_judged_and_logged(console, bank, clock):
    bank(["A"])
    reply = "谬" * (1 << 20)
    result, _ = console.run(lambda: Drillwick.TheModeOfWritingQuestionsInSequence("1-1"), reply)
    assert result == 0
    with open("错题集.txt", encoding="utf-8") as f:
        assert f"您的答案：{reply}          参考答案：A" in f.read()
