"""The bank side of the `drillwick` command, run as a student or teacher runs it:
`check`, `--bank`, `--chapter`, `chapters`, help and usage errors."""

import os
import re
from pathlib import Path

import pytest

import Drillwick

DATA = Path(__file__).resolve().parent / "data"
LOG = "错题集.txt"

HEADER = "subject: 近代史\nBBH: v0.1.0\ncontact: 联系\ngroup: 群\n"  # lines 1-4
GOOD = "%% A\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n"  # lines 5-7
SECOND = "2、题干二（   ）\nA.甲B.乙C.丙D.丁\n"  # an entry's text opened on line 8

# (name, file contents, [(line, part of the fault)]): every fault the file holds, once.
MALFORMED = [
    ("key not A-D", HEADER + GOOD + "%% E\n" + SECOND, [(8, "答案 'E' 不合格式")]),
    ("key out of order", HEADER + GOOD + "%% BA\n" + SECOND, [(8, "答案 'BA' 不合格式")]),
    ("key in lower case", HEADER + GOOD + "%% a\n" + SECOND, [(8, "答案 'a' 不合格式")]),
    ("key without its option", HEADER + GOOD + "%% AD\n2、题干二（   ）\nA.甲B.乙C.丙\n",
     [(8, "答案含 D，但题目中没有选项 D")]),
    ("no blank marker", HEADER + GOOD + "%% A\n2、题干二（  ）\nA.甲B.乙C.丙D.丁\n",
     [(8, "没有填空标记")]),
    ("blank marker twice", HEADER + GOOD + "%% A\n2、题干（   ）二（   ）\nA.甲B.乙C.丙D.丁\n",
     [(8, "出现了 2 次")]),
    ("empty text", HEADER + GOOD + "%% A\n\n" + "%% B\n" + SECOND.replace("2、", "3、"),
     [(8, "题目文字为空")]),
    ("no final line break", HEADER + GOOD + "%% A\n" + SECOND.rstrip("\n"), [(8, "没有以换行结束")]),
    ("tab", HEADER + GOOD + "%% A\n2、题干二（   ）\tA.甲B.乙C.丙D.丁\n", [(9, "制表符")]),
    ("carriage return", HEADER + GOOD + "%% A\n2、题干二（   ）\r\nA.甲B.乙C.丙D.丁\n", [(9, "回车符")]),
    ("Windows line ends", (HEADER + GOOD).replace("\n", "\r\n"), [(1, "CR LF")]),
    ("same text twice", HEADER + GOOD + GOOD, [(8, "第 2 题与第 1 题（第 5 行）的题目文字相同")]),
    ("no settings", GOOD, [(1, "没有任何设置")]),
    ("a setting missing", HEADER.replace("group: 群\n", "") + GOOD, [(4, "缺少设置：group")]),
    ("unknown setting", HEADER + "colour: red\n" + GOOD, [(5, "未知的设置 'colour'")]),
    ("setting twice", HEADER + "BBH: v0.2\n" + GOOD, [(5, "设置 'BBH' 重复（第一次在第 2 行）")]),
    ("setting without value", HEADER.replace("v0.1.0", "") + GOOD, [(2, "设置 'BBH' 的值为空")]),
    ("text before the first entry", HEADER + "1、题干（   ）\n" + GOOD, [(5, "第一题之前出现了文字")]),
    ("chapter without a name", HEADER + "%% chapter:  \n" + GOOD, [(5, "章节标题缺少章名")]),
    ("chapter without entries", HEADER + "%% chapter: 甲\n%% chapter: 乙\n" + GOOD,
     [(5, "章节“甲”的标题之后没有题目")]),
    ("text after a chapter heading", HEADER + "%% chapter: 甲\n1、题干（   ）\n" + GOOD,
     [(6, "章节标题与下一题之间出现了文字")]),
    ("misspelt chapter heading", HEADER + "%%chapter: 甲\n" + GOOD,
     [(5, "章节标题应写作 '%% chapter: 章名'")]),
    ("no entries", HEADER, [(4, "题库中没有题目")]),
    ("not UTF-8", (HEADER + GOOD).encode("utf-8").replace("乙".encode("utf-8"), b"\xd2\xd2"),
     [(7, "不是 UTF-8 文本（字节 0xd2）")]),
    ("every fault, in line order", "title: x\n" + HEADER + "%% X\n1、（   ）\n%% A\n2、\n",
     [(1, "未知的设置 'title'"), (6, "答案 'X' 不合格式"), (8, "没有填空标记")]),
]


@pytest.fixture(scope="module")
def checked(tmp_path_factory):
    """`drillwick check` run once on every malformed file: {name: (path, its output lines)}."""
    from conftest import COMMAND
    import subprocess

    if COMMAND is None:
        pytest.skip("the drillwick command is not installed")
    folder = tmp_path_factory.mktemp("banks")
    paths = {}
    for number, (name, contents, _) in enumerate(MALFORMED):
        path = folder / f"case{number}.bank"
        path.write_bytes(contents if isinstance(contents, bytes) else contents.encode("utf-8"))
        paths[name] = str(path)
    run = subprocess.run([COMMAND, "check", *paths.values()], capture_output=True, text=True,
                         encoding="utf-8", env=dict(os.environ, PYTHONIOENCODING="utf-8"))
    assert run.returncode == 1 and run.stderr == ""
    lines = run.stdout.splitlines()
    return {name: (path, [line for line in lines if line.startswith(path + ":")])
            for name, path in paths.items()}, lines


@pytest.mark.parametrize("name,contents,faults", MALFORMED, ids=[case[0] for case in MALFORMED])
def test_check_reports_each_fault_with_its_line(checked, name, contents, faults):
    by_file, _ = checked
    path, lines = by_file[name]
    assert len(lines) == len(faults), lines
    for line, (number, part) in zip(lines, faults):
        assert line.startswith(f"{path}:{number}: ") and part in line, line


def test_check_lists_only_faults_for_malformed_files(checked):
    by_file, lines = checked
    assert len(lines) == sum(len(faults) for _, _, faults in MALFORMED)


def test_check_summarises_sound_files_and_reports_unreadable_ones(drillwick, tmp_path):
    tagged = tmp_path / "tagged.bank"
    tagged.write_text(HEADER + "%% chapter: 甲\n" + GOOD + "%% chapter: 乙\n%%\n" + SECOND
                      + "%% chapter: 甲\n%% BCD\n" + SECOND.replace("二", "三"), encoding="utf-8")
    run = drillwick("check", DATA / "mini.bank", tagged)
    assert run.returncode == 0, run.stdout
    assert run.stdout.splitlines() == [f"{DATA / 'mini.bank'}: 3 题，1 章；单选 2，多选 1，无答案 0",
                                       f"{tagged}: 3 题，2 章；单选 1，多选 1，无答案 1"]
    run = drillwick("check", DATA / "mini.bank", tmp_path / "missing.bank")
    assert run.returncode == 1
    assert run.stdout.splitlines()[1].startswith(f"{tmp_path / 'missing.bank'}: 无法读取")


MINI_ANSWERS = "开始\n1-3\nC\nA\nA\n"  # the second reply is wrong: its key is ABD


def test_bank_option_drills_another_bank(drillwick, tmp_path):
    run = drillwick("--bank", DATA / "mini.bank", stdin=MINI_ANSWERS)
    assert run.returncode == 0, run.stderr
    assert run.stdout.startswith("Tarnipo（近代史版）Drillwick v0.1.0 主模块已加载\n")
    assert "目前题库数3 " in run.stdout and "参考答案是ABD" in run.stdout
    log = (tmp_path / LOG).read_text("utf-8")
    assert "2．五四运动的意义包括（   ）\n" in log and "您的答案：A          参考答案：ABD" in log
    assert log.count("参考答案：") == 1


def test_bank_option_refuses_a_malformed_file_with_checks_faults(drillwick, tmp_path):
    bad = tmp_path / "bad.bank"
    bad.write_text(HEADER + "%% E\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n%% A\n2、\n", encoding="utf-8")
    check = drillwick("check", bad)
    run = drillwick("--bank", bad, stdin=MINI_ANSWERS)
    assert run.returncode == 1 and run.stdout == ""
    assert run.stderr.splitlines() == check.stdout.splitlines() and len(check.stdout.splitlines()) == 2
    assert not (tmp_path / LOG).exists()


def first_question_and_count(run):
    count = re.search(r"目前题库数(\d+) ", run.stdout)
    assert run.returncode == 0 and count, run.stdout + run.stderr
    return int(count.group(1)), run.stdout.split("\n2.指定刷题模式")[1].split("\n", 1)[1]


CHAPTER_SEVEN = "第六章 邓小平理论"


@pytest.mark.parametrize("chosen,count,first", [
    (["7"], 89, 210),
    ([CHAPTER_SEVEN], 89, 210),
    (["邓小平"], 89, 210),
    (["2", "导论"], 104, 0),  # two chapters, drilled in bank order
])
def test_chapter_option_drills_the_chapters_questions(drillwick, chosen, count, first):
    args = [arg for wanted in chosen for arg in ("--chapter", wanted)]
    run = drillwick(*args, stdin="开始\n1-1\n错\n")
    found, shown = first_question_and_count(run)
    assert found == count and shown.startswith(Drillwick.Subject[first])


@pytest.mark.parametrize("wanted,listed", [
    ("17", 16), ("法律基础", 16),  # unknown: every chapter is a choice
    ("第", 8),  # a part of the names of chapters 2-9
])
def test_chapter_option_errors_list_the_choices(drillwick, wanted, listed):
    run = drillwick("--chapter", wanted, stdin="开始\n")
    assert run.returncode == 2 and run.stdout == ""
    choices = re.findall(r"^ +\d+  \S", run.stderr, re.M)
    assert len(choices) == listed and wanted in run.stderr.splitlines()[0], run.stderr


def test_chapter_option_on_a_bank_file(drillwick, tmp_path):
    tagged = tmp_path / "tagged.bank"
    tagged.write_text(HEADER + "%% chapter: 甲\n" + GOOD + "%% chapter: 乙\n%% B\n" + SECOND
                      + "%% chapter: 甲\n%% C\n" + SECOND.replace("二", "三"), encoding="utf-8")
    run = drillwick("--bank", tagged, "--chapter", "甲", stdin="开始\n2-2\n错\n")
    count, shown = first_question_and_count(run)
    assert count == 2 and shown.startswith("2、题干三（   ）") and "（近代史版）" in run.stdout


def chapter_rows(output):
    """The table's rows as lists of cells (cells are set apart by two or more blanks)."""
    return [re.split(r" {2,}", line.strip()) for line in output.splitlines()
            if re.match(r"^ +\d+ ", line)]


def test_chapters_lists_every_question_once(drillwick):
    run = drillwick("chapters")
    assert run.returncode == 0, run.stderr
    rows = chapter_rows(run.stdout)
    assert [int(row[0]) for row in rows] == list(range(1, 17))
    assert rows[1] == ["2", "第一章 毛泽东思想及其历史地位", "72", "16-52, 362-396"]
    positions = []
    for row in rows:
        for run_ in row[3].split(", "):
            first, _, last = run_.partition("-")
            positions += range(int(first), int(last or first) + 1)
        assert len(positions) == sum(int(r[2]) for r in rows[:rows.index(row) + 1])
    assert sorted(positions) == list(range(1, len(Drillwick.Subject) + 1))
    assert "\x1b" not in run.stdout and f"共 16 章，{len(Drillwick.Subject)} 题" in run.stdout


def test_chapters_counts_the_logs_misses(drillwick, tmp_path):
    pytest.importorskip("drillwick_cli.logfile")
    drillwick("--chapter", "7", stdin="开始\n1-2\n错\n错\n")
    drillwick("--chapter", "7", stdin="开始\n2-2\n错\n")
    run = drillwick("chapters")
    misses = {int(row[0]): int(row[4]) for row in chapter_rows(run.stdout)}
    assert misses == {number: 3 if number == 7 else 0 for number in range(1, 17)}, run.stdout
    run = drillwick("chapters", "--bank", DATA / "mini.bank")
    assert chapter_rows(run.stdout) == [["1", "（未分章）", "3", "1-3", "0"]]


def test_help_lists_the_commands_and_each_has_its_own(drillwick):
    run = drillwick("--help")
    assert run.returncode == 0 and run.stdout.startswith("用法: drillwick")
    commands = re.findall(r"^  (\w+) +\S", run.stdout.split("命令:")[1].split("选项:")[0], re.M)
    assert commands == ["review", "stats", "chapters", "check"]
    for command in commands:
        run = drillwick(command, "--help")
        assert run.returncode == 0 and run.stdout.startswith(f"用法: drillwick {command}"), command


@pytest.mark.parametrize("args,message", [
    (["--bogus"], "无法识别的参数: --bogus"),
    (["--chapter"], "选项 --chapter 需要一个值"),
    (["frobnicate"], "未知的命令: frobnicate"),
    (["check"], "缺少参数: FILE"),
    (["review", "--last", "0"], "选项 --last: 应为正整数"),
    (["--log", "x.txt"], "--log 只与 --focus 一起使用"),
    (["--bank", "x.bank", "chapters"], "--bank 须写在命令 chapters 之后"),
])
def test_usage_errors(drillwick, args, message):
    run = drillwick(*args, stdin="开始\n")
    assert run.returncode == 2 and run.stdout == "" and message in run.stderr, run.stderr


@pytest.mark.parametrize("args", [["--focus"], ["review"], ["stats"], ["chapters"]])
def test_an_unreadable_log_is_one_line_not_a_traceback(drillwick, tmp_path, args):
    (tmp_path / "错题集.txt").mkdir()
    run = drillwick(*args, stdin="开始\n", cwd=tmp_path)
    assert run.returncode == 1 and "Traceback" not in run.stderr, run.stderr
    assert run.stderr.startswith("drillwick: 无法读取错题集“错题集.txt”"), run.stderr


def test_a_log_that_cannot_be_written_is_one_line_not_a_traceback(drillwick, tmp_path):
    (tmp_path / "错题集.txt").mkdir()
    run = drillwick(stdin="开始\n1-1\nA\n", cwd=tmp_path)
    assert run.returncode == 1 and "Traceback" not in run.stderr, run.stderr
    assert run.stderr.strip().startswith("无法写入错题集“错题集.txt”："), run.stderr
