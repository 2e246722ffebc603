"""Start-up: what import binds, how the callables are called, and the module's
life across re-imports, reloads, failed start-ups and a second interpreter."""

import builtins
import importlib
import os
import sys

import pytest

import Drillwick
from conftest import BOUND_NAMES, LOG, run_python

CALLABLES = {"CircularBrushQuestions": 0, "TheModeOfWritingQuestionsInSequence": 1,
             "RandomBrushQuestionMode": 1, "EndlessBrushQuestionMode": 0, "main": 0}


def test_import_is_silent_and_binds_eleven_attributes_in_order(tmp_path):
    probe = run_python("""
        import Drillwick, os
        names = [n for n in vars(Drillwick) if not n.startswith('__')]
        print(names)
        print(len(Drillwick.Subject), len(Drillwick.Answer), Drillwick.subject, Drillwick.BBH)
        print(Drillwick.time.__name__, Drillwick.randint.__module__, Drillwick.randint.__name__)
        print(os.listdir('.'))
    """, cwd=tmp_path)
    assert probe.returncode == 0, probe.stderr
    assert probe.stderr == ""
    assert probe.stdout.splitlines() == [
        str(list(BOUND_NAMES)),
        "914 914 毛概 v2.1.0",
        "time random randint",
        "[]",
    ]


def test_bank_lists_are_plain_lists_of_texts():
    assert type(Drillwick.Subject) is list and type(Drillwick.Answer) is list
    assert all(type(t) is str for t in Drillwick.Subject + Drillwick.Answer)
    assert Drillwick.Answer[0] == "A" and Drillwick.Answer[913] == "BC"


@pytest.mark.parametrize("name", CALLABLES)
def test_callables_carry_their_names(name):
    function = getattr(Drillwick, name)
    assert function.__name__ == name
    assert function.__qualname__ == name
    assert function.__module__ == "Drillwick"
    assert function.__doc__ is None


BAD_CALLS = [
    ("main", (1,), {}),
    ("CircularBrushQuestions", ("开始",), {}),
    ("EndlessBrushQuestionMode", (None,), {}),
    ("RandomBrushQuestionMode", (), {}),
    ("RandomBrushQuestionMode", ("3", "4"), {}),
    ("RandomBrushQuestionMode", (), {"s": "3"}),
    ("TheModeOfWritingQuestionsInSequence", (), {"w": "1-2"}),
    ("TheModeOfWritingQuestionsInSequence", ("1-2", "3"), {}),
    ("main", (), {"x": 1}),
]


@pytest.mark.parametrize("name,args,kwargs", BAD_CALLS)
def test_bad_calls_are_type_errors_that_run_nothing(name, args, kwargs, console, tmp_path):
    console.type("开始", "")
    with pytest.raises(TypeError):
        getattr(Drillwick, name)(*args, **kwargs)
    assert console.output() == ""
    assert not (tmp_path / LOG).exists()


def test_reimport_and_reload_give_the_same_module_with_its_state():
    Drillwick.Subject.pop(0)
    Drillwick.Answer.pop(0)
    marker = object()
    Drillwick.extra = marker
    try:
        del sys.modules["Drillwick"]
        again = importlib.import_module("Drillwick")
        assert again is Drillwick
        assert importlib.reload(Drillwick) is Drillwick
        assert len(Drillwick.Answer) == 913 and Drillwick.extra is marker
    finally:
        sys.modules["Drillwick"] = Drillwick
        del Drillwick.extra


def test_builtins_replaced_after_import_do_not_reach_the_callables(console, monkeypatch, bank):
    bank(["A"])
    monkeypatch.setattr(builtins, "input", lambda *a: pytest.fail("replaced input was called"))
    monkeypatch.setattr(builtins, "open", lambda *a, **k: pytest.fail("replaced open was called"))
    result, out = console.run(lambda: Drillwick.TheModeOfWritingQuestionsInSequence("1-1"), "a")
    assert result == 0 and "答案正确^_^" in out


def test_print_is_looked_up_once_and_kept(tmp_path):
    probe = run_python("""
        import builtins, Drillwick
        real = builtins.print
        builtins.print = lambda *a, **k: real('patched', *a)
        try:
            Drillwick.CircularBrushQuestions()   # the first output finds the patched print
        except EOFError:
            pass
        builtins.print = real
        try:
            Drillwick.CircularBrushQuestions()   # and keeps it
        except EOFError:
            pass
    """, cwd=tmp_path)
    lines = probe.stdout.splitlines()
    assert len(lines) == 2 and all(line.startswith("patched 已准备") for line in lines)


def test_rebound_attributes_are_used_at_the_moment_of_use(console, bank):
    bank(["B"], ["1、换过的题（   ）\nA.甲B.乙C.丙D.丁\n"])
    Drillwick.subject = "近代史"
    Drillwick.RandomBrushQuestionMode = lambda s: print("spy", s)
    result, out = console.run(Drillwick.main, "开始", "7")
    assert out.splitlines()[0] == "Tarnipo（近代史版）Drillwick v2.1.0 主模块已加载"
    assert "目前题库数1 " in out and "spy 7" in out


def test_missing_attribute_falls_back_to_builtins_then_name_error(console):
    del Drillwick.randint
    with pytest.raises(NameError, match=r"^name 'randint' is not defined$"):
        console.run(Drillwick.EndlessBrushQuestionMode, "a")
    Drillwick.randint = None
    del Drillwick.randint
    builtins.randint = lambda low, high: high
    try:
        Drillwick.Answer = ["A"]
        Drillwick.Subject = ["1、题（   ）\nA.甲B.乙C.丙D.丁\n"]
        assert console.run(Drillwick.EndlessBrushQuestionMode, "a")[0] == 0
    finally:
        del builtins.randint


def test_failed_start_up_raises_and_a_later_import_succeeds(tmp_path):
    probe = run_python("""
        import builtins, sys
        saved = builtins.open
        del builtins.open
        try:
            import Drillwick
        except NameError as error:
            print('first:', error)
        finally:
            builtins.open = saved
        print('in sys.modules:', 'Drillwick' in sys.modules)
        import Drillwick
        print('second:', len(Drillwick.Subject), Drillwick.main.__name__)
    """, cwd=tmp_path)
    assert probe.stdout.splitlines() == [
        "first: name 'open' is not defined",
        "in sys.modules: False",
        "second: 914 main",
    ], probe.stderr


def test_random_without_randint_is_an_import_error(tmp_path):
    probe = run_python("""
        import random
        del random.randint
        try:
            import Drillwick
        except ImportError as error:
            print(type(error).__name__, error)
    """, cwd=tmp_path)
    assert probe.stdout.strip() == "ImportError cannot import name randint", probe.stderr


SECOND_INTERPRETER = r"""
import sys
import Drillwick
if sys.version_info >= (3, 13):
    import _interpreters as interpreters
    interp = interpreters.create("legacy")
    failure = interpreters.run_string(interp, "import Drillwick")
    print(failure.type.__name__ if failure else None, failure.msg if failure else None)
else:
    import _xxsubinterpreters as interpreters
    interp = (interpreters.create(isolated=False) if sys.version_info >= (3, 12)
              else interpreters.create())
    try:
        interpreters.run_string(interp, "import Drillwick")
        print(None)
    except interpreters.RunFailedError as error:
        print(error)
interpreters.destroy(interp)
print(len(Drillwick.Answer), Drillwick.main.__name__)
"""


def test_a_second_interpreter_is_refused_while_the_first_keeps_working(tmp_path):
    probe = run_python(SECOND_INTERPRETER, cwd=tmp_path)
    lines = probe.stdout.splitlines()
    assert len(lines) == 2, probe.stderr
    assert "ImportError" in lines[0]
    assert ("Interpreter change detected - this module can only be loaded into one "
            "interpreter per process.") in lines[0]
    assert lines[1] == "914 main"


def test_built_module_is_the_expected_one():
    # The sanitizer run puts its own build first on the path; make sure it is the one tested.
    expected = os.environ.get("DRILLWICK_EXPECT_BUILD")
    if expected:
        assert os.path.dirname(Drillwick.__file__) == expected
    assert Drillwick.__file__.endswith(".abi3.so") or Drillwick.__file__.endswith(".pyd")
