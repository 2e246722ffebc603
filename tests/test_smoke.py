"""A quick check of an installed Drillwick (run alone against the source
build of the sdist): the module imports with its whole bank, the command
answers, and a short piped drill writes the wrong-answer log."""

import os
import shutil
import subprocess

import Drillwick
from conftest import LOG

COMMAND = shutil.which("drillwick")


def test_the_module_carries_its_bank():
    assert len(Drillwick.Subject) == len(Drillwick.Answer) == 914
    assert Drillwick.Subject[0].startswith("1") and set(Drillwick.Answer[0]) <= set("ABCD")


def test_the_command_runs_a_piped_drill(tmp_path):
    assert COMMAND is not None, "the drillwick command is not installed"
    env = dict(os.environ, PYTHONIOENCODING="utf-8")
    version = subprocess.run([COMMAND, "--version"], capture_output=True, text=True,
                             encoding="utf-8", env=env, timeout=30)
    assert version.returncode == 0 and version.stdout.strip() == "drillwick v2.1.0（毛概版）"
    drill = subprocess.run([COMMAND], input="开始\n1-2\n错\n错\n", capture_output=True, text=True,
                           encoding="utf-8", cwd=tmp_path, env=env, timeout=30)
    assert drill.returncode == 0, drill.stderr
    assert "本次一共刷了 2 题 错误率100.00%" in drill.stdout
    log = (tmp_path / LOG).read_text("utf-8")
    assert log.count("您的答案：错          参考答案：") == 2
