"""The drill engine: judging a reply, the wrong-answer log and its summary,
and the three modes on small banks bound on the module."""

import os
import random
import re
import shutil
import subprocess
import sys
import time

import pytest

import Drillwick
from conftest import LOG, SEPARATOR, question, read_log

SAMPLE = "7．下列哪一项是示例？（   ）\nA．甲B．乙C．丙D．丁\n"
sequence = Drillwick.TheModeOfWritingQuestionsInSequence


def footer(count, rate):
    return f"一共刷了 {count} 题 错误率{rate}% 已经很厉害啦^_^ 继续加油鸭！"


def summary(count, rate):
    return f"本次一共刷了 {count} 题 错误率{rate}% 已经很厉害啦^_^ 继续加油鸭！"


# -- judging ------------------------------------------------------------------------------

JUDGED = [
    ("C", "c", True),            # upper-cased
    ("AC", "ac", True),
    ("AC", "ca", False),         # letters are not reordered
    ("AC", "AC ", False),        # nor blanks trimmed
    ("AC", "A,C", False),
    ("AC", "A C", False),
    ("A", "Ａ", False),          # full-width letters never match
    ("", "", True),              # an empty key takes an empty reply
    ("A", "", False),
    ("ab", "ab", True),          # a key equal to the reply as typed
    ("B", "结束", False),         # no end word in a sequence drill
]


@pytest.mark.parametrize("key,reply,right", JUDGED)
def test_replies_are_judged_against_the_key(key, reply, right, console, bank, clock):
    bank([key])
    result, out = console.run(lambda: sequence("1-1"), reply)
    assert result == 0
    if right:
        assert "\n答案正确^_^\n继续努力鸭^_^\n\n" in out
        assert "您的答案" not in read_log()
    else:
        assert f"\n答案错误T_T 参考答案是{key} 已为您加入错题库^_^\n继续努力鸭^_^\n\n" in out
        assert f"\n您的答案：{reply}          参考答案：{key}\n\n" in read_log()


def test_worked_example_console_and_log_are_byte_exact(console, bank, clock):
    bank(["A"] * 6 + ["C", "B"], [question(i + 1) for i in range(6)] + [SAMPLE, question(8)])
    result, out = console.run(lambda: sequence("6-8"), "a", "b", "B")
    assert result == 0
    assert ("7．下列哪一项是示例？（   ）\nA．甲B．乙C．丙D．丁\n正在做6-8题，这是第7题^_^请键入您的答案：\n"
            "答案错误T_T 参考答案是C 已为您加入错题库^_^\n继续努力鸭^_^\n\n") in out
    assert out.endswith(summary(3, "33.33") + "\n")
    expected = [
        "",
        SEPARATOR,
        "",
        "本次刷题开始时间: 2021-12-14 09:30:05",
        "刷题模式:指定题数6-8闯关模式",
        "",
        "7．下列哪一项是示例？（   ）",
        "A．甲B．乙C．丙D．丁",
        "",
        "您的答案：b          参考答案：C",
        "",
        "",
        "本次刷题结束时间: 2021-12-14 09:31:40 " + footer(3, "33.33"),
        "",
        "",
        SEPARATOR,
    ]
    assert read_log() == "".join(line + "\n" for line in expected)


RATES = [(23, 160, "14.37"), (1, 32, "3.12"), (3, 32, "9.38"), (1, 3, "33.33"), (2, 3, "66.67"),
         (1, 8, "12.50"), (0, 5, "0.00"), (4, 4, "100.00")]


@pytest.mark.parametrize("wrong,count,rate", RATES)
def test_error_rate_divides_first_and_rounds_half_even(wrong, count, rate, console, bank, clock):
    bank(["A"] * count)
    replies = ["x"] * wrong + ["a"] * (count - wrong)
    _, out = console.run(lambda: sequence(f"1-{count}"), *replies)
    assert out.endswith(summary(count, rate) + "\n")
    assert f"2021-12-14 09:31:40 {footer(count, rate)}\n" in read_log()


def test_log_entries_keep_replies_and_keys_exactly(console, bank, clock):
    bank(["A", "", "B"])
    console.run(lambda: sequence("1-3"), "", "x", " ab")
    log = read_log()
    assert "\n您的答案：          参考答案：A\n\n" in log
    assert "\n您的答案：x          参考答案：\n\n" in log
    assert "\n您的答案： ab          参考答案：B\n\n" in log


def test_a_drill_without_wrong_replies_has_no_empty_line_before_its_footer(console, bank, clock):
    bank(["A"])
    console.run(lambda: sequence("1-1"), "a")
    assert "刷题模式:指定题数1-1闯关模式\n本次刷题结束时间: 2021-12-14 09:31:40 " in read_log()


def test_two_drills_are_separated_by_exactly_one_empty_line(console, bank, clock):
    bank(["A"])
    console.run(lambda: sequence("1-1"), "a")
    console.run(lambda: sequence("1-1"), "b")
    log = read_log()
    assert log.count(SEPARATOR) == 4
    assert f"{SEPARATOR}\n\n{SEPARATOR}\n" in log


def test_count_zero_gives_the_fallback_footer_and_short_summary(console, bank, clock):
    bank(["A"])
    result, out = console.run(lambda: sequence("5-4"))
    assert (result, out) == (0, "继续加油鸭！\n")
    assert read_log() == (f"\n{SEPARATOR}\n\n本次刷题开始时间: 2021-12-14 09:30:05\n"
                          f"刷题模式:指定题数5-4闯关模式\n本次刷题结束时间: 2021-12-14 09:31:40 \n"
                          f"\n\n{SEPARATOR}\n")


def test_a_reply_utf8_cannot_encode_is_logged_safely(console, bank, clock):
    bank(["A"])
    console.run(lambda: sequence("1-1"), "b\udcff")
    with open(LOG, "rb") as f:
        data = f.read()
    assert "您的答案：b\\udcff          参考答案：A".encode() in data
    data.decode("utf-8")


def test_end_of_input_mid_drill_keeps_entries_and_writes_no_footer(console, bank, clock):
    bank(["A", "B", "C"])
    with pytest.raises(EOFError):
        console.run(lambda: sequence("1-3"), "x")
    log = read_log()
    assert log.endswith("\n您的答案：x          参考答案：A\n\n")
    assert "结束时间" not in log


def test_a_log_that_cannot_be_opened_fails_before_anything_is_shown(console, bank, tmp_path):
    bank(["A"])
    (tmp_path / LOG).mkdir()
    with pytest.raises(OSError):
        console.run(lambda: sequence("1-1"), "a")
    assert console.output() == ""


def test_a_read_only_directory_fails_the_drill_before_anything_is_shown(tmp_path):
    if not hasattr(os, "geteuid"):
        pytest.skip("no POSIX permission bits here")
    readonly = tmp_path / "readonly"
    readonly.mkdir()
    readonly.chmod(0o555)
    command = [sys.executable, "-c",
               "import Drillwick; Drillwick.TheModeOfWritingQuestionsInSequence('1-1')"]
    if os.geteuid() == 0:  # root ignores permission bits unless it gives up that right
        if shutil.which("setpriv") is None:
            pytest.skip("running as root without setpriv")
        command = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search"] + command
    try:
        run = subprocess.run(command, cwd=readonly, input="a\n", capture_output=True, text=True,
                             encoding="utf-8", timeout=60)
    finally:
        readonly.chmod(0o755)
    assert run.returncode == 1 and "PermissionError" in run.stderr, run.stderr
    assert run.stdout == "" and list(readonly.iterdir()) == []


def test_a_full_disk_fails_the_drill_with_the_hosts_error(console, bank, tmp_path):
    if not os.path.exists("/dev/full"):
        pytest.skip("no /dev/full here")
    bank(["A"])
    os.symlink("/dev/full", tmp_path / LOG)
    with pytest.raises(OSError):
        console.run(lambda: sequence("1-1"), "a")
    assert console.output() == ""


KILLED_DRILL = r"""
import sys, Drillwick
Drillwick.Subject = ["1、第一题（   ）\nA.甲B.乙C.丙D.丁\n", "2、第二题（   ）\nA.甲B.乙C.丙D.丁\n"]
Drillwick.Answer = ["A", "B"]
Drillwick.TheModeOfWritingQuestionsInSequence("1-2")
"""


def test_a_killed_drill_keeps_every_entry_written(tmp_path):
    proc = subprocess.Popen([sys.executable, "-c", KILLED_DRILL], cwd=tmp_path,
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        proc.stdin.write("x\n".encode())
        proc.stdin.flush()
        deadline = time.monotonic() + 30
        log = tmp_path / LOG
        while "参考答案：A" not in (log.read_text("utf-8") if log.exists() else ""):
            assert time.monotonic() < deadline, "the wrong answer never reached the log"
            time.sleep(0.05)
    finally:
        proc.kill()  # SIGKILL where there are signals
        proc.communicate()
    assert (tmp_path / LOG).read_text("utf-8").endswith("您的答案：x          参考答案：A\n\n")


# -- endless mode -------------------------------------------------------------------------

def test_endless_removes_right_answers_and_keeps_wrong_ones(console, bank, draws, clock):
    texts, keys = bank(["A", "B", "C"])
    randint = draws(1, 2, 2)
    result, out = console.run(Drillwick.EndlessBrushQuestionMode, "a", "x", "结束")
    assert result == 0
    assert randint.bounds == [(1, 3), (1, 2), (1, 2)]
    assert keys == ["B", "C"] and texts == [question(2, "示例题2"), question(3, "示例题3")]
    assert out.count("请键入您的答案：\n") == 3
    assert "答案正确^_^ 您将不会遇到该题。\n继续努力鸭^_^\n" in out
    assert out.endswith(summary(2, "50.00") + "\n")
    log = read_log()
    assert "刷题模式:无尽闯关\n" in log and log.count("您的答案：") == 1
    assert footer(2, "50.00") in log


def test_endless_end_word_first_leaves_the_bank_alone(console, bank, draws, clock):
    texts, keys = bank(["A", "B"])
    draws(2)
    result, out = console.run(Drillwick.EndlessBrushQuestionMode, "结束")
    assert result == 0 and keys == ["A", "B"]
    assert out == question(2, "示例题2") + "请键入您的答案：\n继续加油鸭！\n"
    assert read_log().endswith(f"刷题模式:无尽闯关\n本次刷题结束时间: 2021-12-14 09:31:40 \n\n\n{SEPARATOR}\n")


def test_endless_end_word_with_a_blank_is_an_ordinary_reply(console, bank, draws, clock):
    bank(["A"])
    draws(1, 1)
    console.run(Drillwick.EndlessBrushQuestionMode, "结束 ", "结束")
    assert "您的答案：结束           参考答案：A" in read_log()


def test_endless_ends_normally_when_every_question_is_answered(console, bank, draws, clock):
    texts, keys = bank(["A", "B"])
    draws(2, 1)
    result, out = console.run(Drillwick.EndlessBrushQuestionMode, "b", "a")
    assert result == 0 and texts == [] and keys == []
    assert out.endswith("题库中的题目已全部答对，本次刷题到此结束^_^\n" + summary(2, "0.00") + "\n")
    assert read_log().endswith(footer(2, "0.00") + f"\n\n\n{SEPARATOR}\n")
    result, out = console.run(Drillwick.EndlessBrushQuestionMode)
    assert (result, out) == (0, "题库中的题目已全部答对，本次刷题到此结束^_^\n继续加油鸭！\n")


# What `randint` returns is used as the drawn number k, at position k - 1: a number
# that gives no question ends as the host's own error, never as undefined arithmetic.
DRAWN = [
    (0, 3),                       # position -1 counts from the end, as the lists do
    (4, IndexError),              # past the end
    (2**63 - 1, IndexError),
    (-2**63 + 1, IndexError),     # k - 1 is the smallest index
    (-2**63, OverflowError),      # k - 1 is below it
    (2**63, OverflowError),
    (2**100, OverflowError),
    (-2**100, OverflowError),
    (2.0, TypeError),             # no int at all
]


@pytest.mark.parametrize("drawn,outcome", DRAWN)
def test_any_drawn_number_asks_a_question_or_fails_with_the_hosts_error(drawn, outcome, console,
                                                                        bank, clock):
    bank(["A", "B", "C"])
    Drillwick.randint = lambda low, high: drawn
    if isinstance(outcome, int):
        result, out = console.run(Drillwick.EndlessBrushQuestionMode, "结束")
        assert (result, out) == (0, question(outcome, f"示例题{outcome}") + "请键入您的答案：\n继续加油鸭！\n")
    else:
        with pytest.raises(outcome):
            console.run(Drillwick.EndlessBrushQuestionMode, "结束")
        assert console.output() == ""
    assert len(Drillwick.Answer) == 3


# -- counted random mode -------------------------------------------------------------------

def test_random_asks_the_count_and_shrinks_the_bank(console, bank, draws, clock):
    texts, keys = bank(["A", "B", "C", "D"])
    randint = draws(1, 3, 3)
    result, out = console.run(lambda: Drillwick.RandomBrushQuestionMode(" 3 "), "a", "x", "d")
    assert result == 0
    assert randint.bounds == [(1, 4), (1, 3), (1, 3)]
    prompts = [line for line in out.splitlines() if line.startswith("这是第")]
    assert prompts == ["这是第1题，还剩2题^_^请键入您的答案：", "这是第2题，还剩1题^_^请键入您的答案：",
                       "这是第3题，还剩0题^_^请键入您的答案："]
    assert keys == ["B", "C"]
    assert out.endswith(summary(3, "33.33") + "\n")
    assert "刷题模式:限定题数3闯关模式\n" in read_log()


@pytest.mark.parametrize("count", ["0", "-2"])
def test_random_with_a_count_below_one_asks_nothing(count, console, bank, clock):
    bank(["A"])
    result, out = console.run(lambda: Drillwick.RandomBrushQuestionMode(count))
    assert (result, out) == (0, "继续加油鸭！\n")
    assert f"刷题模式:限定题数{int(count)}闯关模式\n本次刷题结束时间: 2021-12-14 09:31:40 \n" in read_log()


def test_random_count_may_exceed_the_bank_and_repeat_wrong_questions(console, bank, draws, clock):
    bank(["A"])
    draws(1, 1, 1)
    _, out = console.run(lambda: Drillwick.RandomBrushQuestionMode("3"), "x", "y", "z")
    assert out.count(question(1, "示例题1")) == 3
    assert out.endswith(summary(3, "100.00") + "\n")


def test_random_count_has_no_fixed_width(console, bank, draws, clock):
    bank(["A"])
    draws(1)
    _, out = console.run(lambda: Drillwick.RandomBrushQuestionMode("99999999999999999999"), "结束")
    assert "这是第1题，还剩99999999999999999998题^_^请键入您的答案：" in out


def test_random_end_word_at_first_prompt(console, bank, draws, clock):
    texts, keys = bank(["A", "B"])
    draws(1)
    result, out = console.run(lambda: Drillwick.RandomBrushQuestionMode("5"), "结束")
    assert result == 0 and out.endswith("这是第1题，还剩4题^_^请键入您的答案：\n继续加油鸭！\n")
    assert keys == ["A", "B"]


def test_seeded_random_drills_repeat(console, bank):
    bank(["A"] * 50)
    random.seed(2024)
    draws = [random.randint(1, 50) for _ in range(4)]  # wrong replies keep all 50 in the bank

    def drill():
        random.seed(2024)
        _, out = console.run(lambda: Drillwick.RandomBrushQuestionMode("4"), "x", "x", "x", "x")
        return [int(n) for n in re.findall(r"^(\d+)．示例题", out, re.M)]
    assert drill() == drill() == draws


# -- sequence mode -------------------------------------------------------------------------

SEQUENCES = [
    ("5-5", [5], 1),
    (" 3 - 4 ", [3, 4], 2),
    ("5-4", [], 0),
    ("5-3", [], 0),          # an inverted range asks nothing: never a count of -1
    ("0-2", [1, 2], 2),      # only questions that exist: no "question 0"
    ("5-9", [5, 6], 2),      # ends with the bank's last question
]


@pytest.mark.parametrize("w,asked,count", SEQUENCES)
def test_sequence_asks_the_existing_questions_of_the_range(w, asked, count, console, bank, clock):
    bank(["A"] * 6)
    result, out = console.run(lambda: sequence(w), *(["x"] * len(asked)))
    assert result == 0
    prompts = [line for line in out.splitlines() if line.startswith("正在做")]
    assert prompts == [f"正在做{w}题，这是第{n}题^_^请键入您的答案：" for n in asked]
    for n in asked:
        assert question(n, f"示例题{n}") + f"正在做{w}题" in out
    assert out.endswith((summary(count, "100.00") if count else "继续加油鸭！") + "\n")
    assert f"刷题模式:指定题数{w}闯关模式\n" in read_log()


def test_sequence_past_the_end_of_the_real_bank(console, clock):
    _, out = console.run(lambda: sequence("910-920"), *["x"] * 5)
    assert out.count("正在做910-920题") == 5 and "这是第914题" in out
    assert out.endswith(summary(5, "100.00") + "\n")
    assert len(Drillwick.Answer) == 914


PARSE_ERRORS = [
    ("12", ValueError, "not enough values to unpack"),
    ("1-2-3", ValueError, "too many values to unpack"),
    ("-5", ValueError, "invalid literal"),
    ("a-b", ValueError, "invalid literal"),
    ("1.5-2", ValueError, "invalid literal"),
]


@pytest.mark.parametrize("w,error,message", PARSE_ERRORS)
def test_sequence_parse_errors_show_and_write_nothing(w, error, message, console, tmp_path):
    with pytest.raises(error, match=message):
        console.run(lambda: sequence(w), "a")
    assert console.output() == "" and not (tmp_path / LOG).exists()


@pytest.mark.parametrize("s", ["abc", "", "3.5", "  "])
def test_random_parse_errors_show_and_write_nothing(s, console, tmp_path):
    with pytest.raises(ValueError):
        console.run(lambda: Drillwick.RandomBrushQuestionMode(s), "a")
    assert console.output() == "" and not (tmp_path / LOG).exists()
