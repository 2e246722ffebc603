"""Drives the installed Drillwick module as a user's host would: piped console
input, captured console output, a temporary working directory for the log,
and a fixed clock or scripted draws bound on the module where tests need them."""

import io
import os
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

import pytest

import Drillwick

LOG = "错题集.txt"
SEPARATOR = "-" * 60 + "这是一条华丽的分割线" + "-" * 60
STAMP_FORMAT = "%Y-%m-%d %H:%M:%S"
BOUND_NAMES = ("subject", "BBH", "Subject", "Answer", "time", "randint",
               "CircularBrushQuestions", "TheModeOfWritingQuestionsInSequence",
               "RandomBrushQuestionMode", "EndlessBrushQuestionMode", "main")
_ORIGINAL = {name: getattr(Drillwick, name) for name in BOUND_NAMES}
_ORIGINAL_BANK = (list(Drillwick.Subject), list(Drillwick.Answer))


@pytest.fixture(autouse=True)
def isolated(tmp_path, monkeypatch):
    """Each test runs in an empty working directory on the module as imported:
    rebound attributes are put back and the shared bank is restored in place."""
    monkeypatch.chdir(tmp_path)
    yield
    for name, value in _ORIGINAL.items():
        setattr(Drillwick, name, value)
    Drillwick.Subject[:] = _ORIGINAL_BANK[0]
    Drillwick.Answer[:] = _ORIGINAL_BANK[1]


class Console:
    """Feeds typed lines to the module's input() and collects what it printed."""

    def __init__(self, monkeypatch, capsys):
        self._monkeypatch = monkeypatch
        self._capsys = capsys

    def type(self, *lines):
        self._capsys.readouterr()
        text = "".join(line + "\n" for line in lines)
        self._monkeypatch.setattr(sys, "stdin", io.StringIO(text))

    def run(self, call, *lines):
        """Calls `call()` with `lines` typed; returns (result, printed text)."""
        self.type(*lines)
        result = call()
        return result, self._capsys.readouterr().out

    def output(self):
        return self._capsys.readouterr().out


@pytest.fixture
def console(monkeypatch, capsys):
    return Console(monkeypatch, capsys)


class FixedClock:
    """Stands in for the `time` module: each stamp taken is the next one given
    (the last one repeats)."""

    def __init__(self, *stamps):
        self.stamps = list(stamps)

    def localtime(self):
        return ("local-time",)

    def strftime(self, fmt, t):
        assert fmt == STAMP_FORMAT and t == ("local-time",)
        return self.stamps.pop(0) if len(self.stamps) > 1 else self.stamps[0]


@pytest.fixture
def clock():
    def bind(*stamps):
        Drillwick.time = FixedClock(*stamps)
    bind("2021-12-14 09:30:05", "2021-12-14 09:31:40")
    return bind


def question(number, stem="下列哪一项是示例？"):
    return f"{number}．{stem}（   ）\nA．甲B．乙C．丙D．丁\n"


@pytest.fixture
def bank():
    """Binds a small bank of the given keys (and optional texts) on the module."""
    def bind(keys, texts=None):
        texts = texts or [question(i + 1, f"示例题{i + 1}") for i in range(len(keys))]
        Drillwick.Subject = list(texts)
        Drillwick.Answer = list(keys)
        return Drillwick.Subject, Drillwick.Answer
    return bind


class ScriptedDraws:
    """Stands in for `randint`: returns the scripted numbers, checking the bounds."""

    def __init__(self, *draws):
        self.draws = list(draws)
        self.bounds = []

    def __call__(self, low, high):
        self.bounds.append((low, high))
        drawn = self.draws.pop(0)
        assert low <= drawn <= high
        return drawn


@pytest.fixture
def draws():
    def bind(*numbers):
        Drillwick.randint = ScriptedDraws(*numbers)
        return Drillwick.randint
    return bind


def read_log():
    with open(LOG, encoding="utf-8", newline="") as f:
        return f.read()


def run_python(code, *, cwd=None, stdin="", env=None, timeout=60):
    """Runs `code` in a fresh interpreter of the test's own Python."""
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], input=stdin,
                          capture_output=True, text=True, encoding="utf-8", cwd=cwd, env=env,
                          timeout=timeout)


def _command():
    """The `drillwick` command installed beside this Python (else the one on PATH)."""
    beside = Path(sys.executable).with_name("drillwick")
    return str(beside) if beside.exists() else shutil.which("drillwick")


COMMAND = _command()


@pytest.fixture
def drillwick(tmp_path):
    """Runs the `drillwick` command with piped input in the test's working directory;
    returns the finished process (text output, UTF-8)."""
    if COMMAND is None:
        pytest.skip("the drillwick command is not installed")

    def run(*args, stdin="", cwd=None):
        env = dict(os.environ, PYTHONIOENCODING="utf-8", COLUMNS="120")
        return subprocess.run([COMMAND, *map(str, args)], input=stdin, capture_output=True,
                              text=True, encoding="utf-8", cwd=cwd or os.getcwd(), env=env,
                              timeout=60)
    return run
