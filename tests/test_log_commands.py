"""The log side of the `drillwick` command: the wrong-answer log read back (as the
module writes it, and as students leave it), `review`, `stats` and `--focus`."""

import codecs
import os
import random
import re
from pathlib import Path

import pexpect
import pytest
from hypothesis import given, settings, strategies as st

import Drillwick
from conftest import COMMAND, LOG, SEPARATOR, question
from drillwick_cli import cli, focus, logfile

FIXTURE = Path(__file__).resolve().parent / "data" / "logs" / "stats.txt"
NOTHING = "错题集中没有需要复习的错题"


def drill(console, call, *replies):
    """One drill of the module with `replies` typed; a drill whose replies run out
    is killed by the end of input, as a closed terminal kills it."""
    console.type(*replies)
    try:
        call()
    except EOFError:
        pass


def sequence(range_text):
    return lambda: Drillwick.TheModeOfWritingQuestionsInSequence(range_text)


# --- the reader ------------------------------------------------------------------

TEXTS = {question(n, f"示例题{n}"): n for n in range(1, 5)}
S1 = ("指定题数1-3闯关模式", 3, "66.67", [(1, "b", "A"), (3, SEPARATOR, "C")])
S2 = ("指定题数4-4闯关模式", 1, "100.00", [(4, "A          参考答案：B", "AB")])
S3 = ("无尽闯关", 0, None, [])
S4 = ("指定题数1-2闯关模式", None, None, [(1, "x", "A")])


@pytest.fixture
def written_log(console, bank, clock):
    """A log the module wrote: replies that imitate the separator and the key label,
    a drill of no question (the short footer), a drill killed mid-way."""
    bank(["A", "B", "C", "AB"])
    drill(console, sequence("1-3"), "b", "B", SEPARATOR)
    drill(console, sequence("4-4"), "A          参考答案：B")
    drill(console, Drillwick.EndlessBrushQuestionMode, "结束")
    drill(console, sequence("1-2"), "x")
    with open(LOG, "rb") as f:
        return f.read()


def cut_after(marker, occurrence=-1):
    def cut(data):
        found = [m.end() for m in re.finditer(re.escape(marker.encode()), data)]
        return data[:found[occurrence]]
    return cut


READER_CASES = [
    ("as written", lambda d: d, [S1, S2, S3, S4], 0),
    ("saved as GB18030", lambda d: d.decode().encode("gb18030"), [S1, S2, S3, S4], 0),
    ("saved with a mark and CR LF", lambda d: codecs.BOM_UTF8 + d.replace(b"\n", b"\r\n"),
     [S1, S2, S3, S4], 0),
    ("saved as UTF-16", lambda d: d.decode().encode("utf-16"), [S1, S2, S3, S4], 0),
    ("bytes no encoding decodes", lambda d: d.replace(b"\xe6\x97\xa0\xe5\xb0\xbd", b"\xff\xfe"),
     [S1, S2, ("\ufffd\ufffd闯关", 0, None, []), S4], 0),
    ("cut inside the last entry's line", cut_after("您的答案：x"), [S1, S2, S3, S4[:3] + ([],)], 1),
    ("cut inside a question text", cut_after("示例题"), [S1, S2, S3, S4[:3] + ([],)], 1),
    ("cut inside a footer", cut_after("一共刷了 1 题 错"), [S1, S2[:1] + (None, None, S2[3])], 1),
    ("top cut off inside an entry", lambda d: d[d.index("3．示例题3".encode()) + 4:],
     [(None, 3, "66.67", []), S2, S3, S4], 1),
    ("a key edited", lambda d: d.replace("参考答案：AB\n".encode(), "参考答案：AB 多选！\n".encode()),
     [S1, S2[:3] + ([],), S3, S4], 1),
    ("separator lines deleted", lambda d: d.replace(f"\n{SEPARATOR}\n".encode(), b"\n"),
     [S1, S2, S3, S4], 0),
    ("not a log", lambda d: "上课笔记：第一章要背\n".encode(), [], 1),
    ("empty", lambda d: b"", [], 0),
]


@pytest.mark.parametrize("name,edit,sessions,skipped", READER_CASES,
                         ids=[case[0] for case in READER_CASES])
def test_the_reader_takes_a_log_as_students_leave_it(written_log, name, edit, sessions, skipped):
    with open(LOG, "wb") as f:
        f.write(edit(written_log))
    before = os.stat(LOG)
    reading = logfile.read(LOG)
    assert os.stat(LOG).st_mtime_ns == before.st_mtime_ns
    got = [(s.mode, s.count, s.rate, [(TEXTS.get(m.text, m.text), m.reply, m.key)
                                      for m in s.mistakes]) for s in reading.sessions]
    assert got == sessions
    assert reading.skipped == skipped
    assert [s.interrupted for s in reading.sessions] == [s[1] is None for s in sessions]


@settings(max_examples=300, deadline=None)
@given(st.data())
def test_the_reader_never_fails_on_an_edited_log(data):
    text = bytearray(FIXTURE.read_bytes())
    pieces = st.sampled_from([b"\n", b"\r\n", b"\xff", "您的答案：".encode(), "参考答案：A".encode(),
                              "\n本次刷题开始时间: ".encode(), "\n本次刷题结束时间: ".encode(),
                              "\n本次刷题结束时间: 2024-06-04 20:00:00 一共刷了 0 题 错误率0.00% "
                              "已经很厉害啦^_^ 继续加油鸭！\n".encode(),
                              f"\n{SEPARATOR}\n".encode()])
    for _ in range(data.draw(st.integers(1, 5))):
        at = data.draw(st.integers(0, len(text)))
        if data.draw(st.booleans()):
            del text[at:at + data.draw(st.integers(0, 300))]
        else:
            text[at:at] = data.draw(pieces)
    reading = logfile.parse(logfile.decode(bytes(text)))
    assert reading.skipped >= 0
    for session in reading.sessions:
        assert session.wrong >= 0
        for m in session.mistakes:
            assert m.text.strip() and m.text.endswith("\n") and "\n" not in m.reply
            assert m.key.strip("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == ""
    logfile.missed(reading)


# --- review ----------------------------------------------------------------------

def spawn(cwd, *args):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="dumb")
    return pexpect.spawn(COMMAND, list(args), cwd=str(cwd), env=env, encoding="utf-8",
                         timeout=20, dimensions=(40, 200))


def finish(child):
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus


def endless_review(child, offered, wrong_once=()):
    """Drives an endless drill over `offered` (1-based bank numbers) until the pool is
    empty: each question right, except those in `wrong_once`, answered wrong at first."""
    texts = {n: Drillwick.Subject[n - 1].split("\n", 1)[0] for n in offered}
    missed = set()
    left = set(offered)
    child.expect_exact(f"目前题库数{len(offered)}")
    child.sendline("")
    while left:
        child.expect_exact("请键入您的答案：")
        shown = [n for n, line in texts.items() if line in child.before]
        assert len(shown) == 1 and shown[0] in left, child.before
        number = shown[0]
        if number in wrong_once and number not in missed:
            missed.add(number)
            child.sendline("错")
        else:
            left.remove(number)
            child.sendline(Drillwick.Answer[number - 1])
    child.expect_exact("题库中的题目已全部答对")
    child.expect_exact("本次刷题结束，感谢您的使用^_^")
    return finish(child)


@pytest.mark.skipif(COMMAND is None, reason="the drillwick command is not installed")
def test_review_loop_in_a_terminal(tmp_path):
    child = spawn(tmp_path)
    child.expect_exact("【开始/结束/关于】:")
    child.sendline("开始")
    child.sendline("1-4")
    for number in range(1, 5):
        child.expect_exact(f"这是第{number}题")
        child.sendline(Drillwick.Answer[1] if number == 2 else "错")
    child.expect_exact("本次一共刷了 4 题 错误率75.00%")
    assert finish(child) == 0

    child = spawn(tmp_path, "review")
    child.expect_exact("本次复习 3 道题，来自错题集中的 3 条错题记录。")
    child.expect_exact("【开始/结束/关于】:")
    child.sendline("开始")
    assert endless_review(child, [1, 3, 4], wrong_once=[3]) == 0
    last = logfile.read(tmp_path / LOG).sessions[-1]
    assert (last.mode, last.count, last.rate) == ("无尽闯关", 4, "25.00")
    assert [(m.text, m.reply, m.key) for m in last.mistakes] == [
        (Drillwick.Subject[2], "错", Drillwick.Answer[2])]

    child = spawn(tmp_path, "review", "--last", "1")
    child.expect_exact("本次复习 1 道题，来自错题集中的 1 条错题记录。")
    child.sendline("开始")
    assert endless_review(child, [3]) == 0

    child = spawn(tmp_path, "review", "--last", "1")
    child.expect_exact(NOTHING)
    assert finish(child) == 0 and "主模块已加载" not in child.before


@pytest.fixture
def review_log(console, clock):
    """Question 1 missed twice; 2 once, its key in the log since corrected in the bank;
    then 300 (another chapter) once, in a text the bank no longer holds."""
    drill(console, sequence("1-2"), "x", "x")
    drill(console, sequence("1-1"), "x")
    drill(console, sequence("300-300"), "x")
    text = Path(LOG).read_text("utf-8")
    old_key = f"参考答案：{Drillwick.Answer[1]}\n"
    assert text.count(old_key) >= 1
    text = text.replace(Drillwick.Subject[1] + "\n您的答案：x          " + old_key,
                        Drillwick.Subject[1] + "\n您的答案：x          参考答案：ABCD\n")
    edited = "（旧版）" + Drillwick.Subject[299]
    Path(LOG).write_text(text.replace(Drillwick.Subject[299], edited), "utf-8")
    return edited


@pytest.mark.parametrize("args,numbers,entries", [
    ([], [1, 300, 2], 4),
    (["--last", "1"], [300], 1),
    (["--last", "2", "--chapter", "1"], [1], 1),
    (["--chapter", "导论"], [1, 2], 3),
])
def test_review_offers_the_missed_questions_in_order(console, review_log, args, numbers, entries):
    bank_texts, bank_keys = list(Drillwick.Subject), list(Drillwick.Answer)
    status, out = console.run(lambda: cli.run(["review", *args]), "结束")
    assert status == 0
    assert out.startswith(f"本次复习 {len(numbers)} 道题，来自错题集中的 {entries} 条错题记录。\n")
    expected = [(review_log, bank_keys[299]) if n == 300 else (bank_texts[n - 1], bank_keys[n - 1])
                for n in numbers]
    assert list(zip(Drillwick.Subject, Drillwick.Answer)) == expected


@pytest.mark.parametrize("log", [None, "a clean drill", "not a log"])
def test_review_with_nothing_to_review_says_so(console, clock, log):
    if log == "a clean drill":
        drill(console, sequence("1-1"), Drillwick.Answer[0])
    elif log == "not a log":
        Path(LOG).write_text("随手记的笔记\n", "utf-8")
    status, out = console.run(lambda: cli.run(["review"]), "开始")
    assert status == 0 and "主模块已加载" not in out
    assert out.strip().splitlines()[-1].startswith("还没有错题集" if log is None else NOTHING)


# --- stats -----------------------------------------------------------------------

def test_stats_on_two_finished_drills_a_killed_one_and_a_damaged_record(drillwick):
    before = FIXTURE.read_bytes()
    run = drillwick("stats", "--log", FIXTURE, "--bank", FIXTURE.with_suffix(".bank"))
    assert run.returncode == 0, run.stderr
    out = run.stdout
    assert FIXTURE.read_bytes() == before
    assert "\x1b" not in out and all(line == line.rstrip() for line in out.splitlines())
    # The damaged entry's drill still counts its two wrong replies from its footer.
    assert "刷题次数 2，作答 7 题，答错 3 题，总错误率 42.86%" in out
    assert "中断的刷题 1 次，答错 1 题（未计入总数与错误率）" in out
    assert "无法读取而跳过的记录 1 条" in out
    rows = re.findall(r"^ +\d +20\S+ \S+ {2,}(.+?) {2,}(\S+) +(\d+) +(\S+)", out, re.M)
    assert rows == [("顺序 1-3", "3", "1", "33.33%"), ("随机 4 题", "4", "2", "50.00%"),
                    ("顺序 100-101", "—", "1", "中断")]
    assert re.search(r"导论 马克思主义中国化时代化的历史进程与理论成果 +2 +2$", out, re.M)
    assert re.search(r"题库外 +1 +1$", out, re.M)
    assert re.search(r"^ +1 +50\.1924年1月在广州召开的（   ），标志着第一次国共合作的正式形成$",
                     out, re.M)


# --- --focus ---------------------------------------------------------------------

def shares(draws, size):
    counts = [0] * (size + 1)
    for k in draws:
        counts[k] += 1
    return [c / len(draws) for c in counts]


def test_focus_draws_half_of_the_questions_from_the_misses(console, clock):
    drill(console, sequence("5-5"), "x")
    drill(console, sequence("5-5"), "x")
    misses = logfile.miss_counts(logfile.read(LOG))
    assert misses == {Drillwick.Subject[4]: 2}
    size = len(Drillwick.Subject)
    draw = focus.make_draw(misses, Drillwick)

    random.seed(9)
    focused = [draw(1, size) for _ in range(4000)]
    random.seed(9)
    assert [draw(1, size) for _ in range(4000)] == focused  # a seeded drill repeats
    assert 0.45 < shares(focused, size)[5] < 0.56
    assert min(focused) >= 1 and max(focused) <= size

    random.seed(9)
    plain = shares([Drillwick.randint(1, size) for _ in range(50000)], size)
    assert 0.2 / size < plain[5] < 2.5 / size  # as often as any other: 1 / size each

    # Answered right, the question leaves the live pool, and its weight with it.
    Drillwick.Subject.pop(4)
    Drillwick.Answer.pop(4)
    after = [draw(1, size - 1) for _ in range(2000)]
    assert max(shares(after, size - 1)) < 0.03 and max(after) <= size - 1


def test_focus_weighs_by_misses_and_reaches_the_module_s_random_modes(console, clock):
    for _ in range(3):
        drill(console, sequence("7-7"), "x")
    drill(console, sequence("9-9"), "x")
    size = len(Drillwick.Subject)
    draw = focus.make_draw(logfile.miss_counts(logfile.read(LOG)), Drillwick)
    random.seed(3)
    drawn = shares([draw(1, size) for _ in range(4000)], size)
    assert 0.32 < drawn[7] < 0.43 and 0.09 < drawn[9] < 0.17  # 3:1 of the focused half

    random.seed(5)
    status, _ = console.run(lambda: cli.run(["--focus"]), "开始", "40", *["x"] * 40)
    assert status == 0
    last = logfile.read(LOG).sessions[-1]
    assert last.mode == "限定题数40闯关模式" and last.count == 40
    asked = [m.text for m in last.mistakes]
    assert 10 <= asked.count(Drillwick.Subject[6]) + asked.count(Drillwick.Subject[8]) <= 32
