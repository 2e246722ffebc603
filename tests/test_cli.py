"""The `drillwick` command in a real pseudo-terminal and on pipes: a student's
session end to end, the quiet ways out, and a console in another encoding."""

import os
import subprocess

import pexpect
import pytest
from conftest import COMMAND

import Drillwick

pytestmark = pytest.mark.skipif(COMMAND is None, reason="the drillwick command is not installed")
CLOSING = "本次刷题结束，感谢您的使用^_^"
LOG = "错题集.txt"


def spawn(cwd):
    if not hasattr(pexpect, "spawn"):
        pytest.skip("no pseudo-terminals here")
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="dumb")
    child = pexpect.spawn(COMMAND, cwd=str(cwd), env=env, encoding="utf-8", timeout=20,
                          dimensions=(40, 200))
    child.expect_exact("【开始/结束/关于】:")
    return child


def finish(child):
    child.expect(pexpect.EOF)
    child.close()
    return child.exitstatus


def test_a_sequence_drill_typed_in_a_terminal(tmp_path):
    child = spawn(tmp_path)
    child.sendline("开始")
    child.expect_exact("目前题库数914")
    child.sendline("1-2")
    child.expect_exact("正在做1-2题，这是第1题^_^请键入您的答案：")
    child.sendline(Drillwick.Answer[0].lower())
    child.expect_exact("答案正确^_^")
    child.expect_exact("正在做1-2题，这是第2题^_^请键入您的答案：")
    child.sendline("错")
    child.expect_exact(f"答案错误T_T 参考答案是{Drillwick.Answer[1]}")
    child.expect_exact("本次一共刷了 2 题 错误率50.00% 已经很厉害啦^_^ 继续加油鸭！")
    child.expect_exact(CLOSING)
    assert finish(child) == 0
    log = (tmp_path / LOG).read_text("utf-8")
    assert "刷题模式:指定题数1-2闯关模式" in log
    assert f"\n\n{Drillwick.Subject[1]}\n您的答案：错          参考答案：{Drillwick.Answer[1]}\n\n" in log
    assert "一共刷了 2 题 错误率50.00%" in log


def test_an_endless_drill_ended_by_the_end_word(tmp_path):
    child = spawn(tmp_path)
    child.sendline("开始")
    child.sendline("")
    child.expect_exact("请键入您的答案：")
    child.sendline("结束")
    child.expect_exact("继续加油鸭！")
    child.expect_exact(CLOSING)
    assert finish(child) == 0
    assert "刷题模式:无尽闯关\n本次刷题结束时间: " in (tmp_path / LOG).read_text("utf-8")


@pytest.mark.parametrize("mid_drill", [False, True], ids=["start prompt", "mid-drill"])
@pytest.mark.parametrize("how,status,message", [("ctrl-c", 130, "已中断"),
                                                ("eof", 1, "输入已结束")])
def test_quiet_exits_keep_the_log(tmp_path, mid_drill, how, status, message):
    child = spawn(tmp_path)
    if mid_drill:
        child.sendline("开始")
        child.sendline("3-4")
        child.expect_exact("这是第3题")
        child.sendline("错")
        child.expect_exact("这是第4题")
    if how == "ctrl-c":
        child.sendintr()
    else:
        child.sendeof()
    child.expect_exact(message)
    rest = child.read() if child.isalive() else child.before
    assert finish(child) == status
    assert "Traceback" not in child.before + rest
    if mid_drill:
        log = (tmp_path / LOG).read_text("utf-8")
        assert log.endswith(f"您的答案：错          参考答案：{Drillwick.Answer[2]}\n\n")
    else:
        assert not (tmp_path / LOG).exists()


def test_bytes_that_are_not_utf8_are_judged_and_logged_safely(tmp_path):
    run = subprocess.run([COMMAND], input=b"\xe5\xbc\x80\xe5\xa7\x8b\n1-1\n\xff\xfeA\n",
                         capture_output=True, cwd=tmp_path, timeout=30,
                         env=dict(os.environ, PYTHONIOENCODING="utf-8"))
    assert run.returncode == 0, run.stderr
    assert "答案错误T_T".encode() in run.stdout
    log = (tmp_path / LOG).read_bytes().decode("utf-8")
    assert "您的答案：\\udcff\\udcfeA          参考答案：" in log


@pytest.mark.parametrize("flag", ["--version", "-V"])
def test_version(flag):
    run = subprocess.run([COMMAND, flag], capture_output=True, text=True, encoding="utf-8")
    assert run.returncode == 0 and run.stdout.strip() == "drillwick v2.1.0（毛概版）"
