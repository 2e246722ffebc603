"""The question bank: the shipped edition as the module binds it, the
generator's refusals, and the edition checker catching deviations."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

import Drillwick

TOOLS = Path(__file__).resolve().parents[1] / "tools"
BANK = TOOLS.parent / "src" / "bank" / "maogai.bank"
sys.path.insert(0, str(TOOLS))

import bankcheck  # noqa: E402
from banksource import parse  # noqa: E402


def test_module_binds_the_bank_source_in_order():
    bank = parse(BANK)
    assert Drillwick.Subject == [entry.text for entry in bank.entries]
    assert Drillwick.Answer == [entry.key for entry in bank.entries]
    assert Drillwick.subject == bank.settings["subject"] and Drillwick.BBH == bank.settings["BBH"]


def test_shipped_bank_matches_the_edition(capsys):
    assert bankcheck.main([str(BANK)]) == 0, capsys.readouterr().out


def test_heading_line_is_printed_after_question_343(console):
    assert Drillwick.Subject[343].endswith("\n二、多项选择题\n")


HEADER = "subject: 毛概\nBBH: v2.1.0\ncontact: 联系\ngroup: 群\n"
GOOD = "%% A\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n"
MALFORMED = [
    ("%% A\n1、题干没有标记\nA.甲B.乙C.丙D.丁\n", "appears 0 times"),
    ("%% A\n1、题干（   ）（   ）\nA.甲B.乙C.丙D.丁\n", "appears 2 times"),
    ("%% A\n1、题干（  ）\nA.甲B.乙C.丙D.丁\n", "appears 0 times"),
    ("%% E\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n", "key 'E'"),
    ("%% BA\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n", "key 'BA'"),
    ("%% AA\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n", "key 'AA'"),
    ("%% a\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n", "key 'a'"),
    ("%% A\n1、题干（   ）\r\nA.甲B.乙C.丙D.丁\n", "carriage return"),
    ("%% A\n1、题干（   ）\tA.甲B.乙C.丙D.丁\n", "tab"),
    ("%% A\n1、题干（   ）\nA.甲B.乙C.丙D.丁", "does not end with a line break"),
    ("%% A\n", "empty"),
]


@pytest.mark.parametrize("entry,fault", MALFORMED)
def test_generator_refuses_a_malformed_entry(entry, fault, tmp_path):
    source = tmp_path / "edition.bank"
    source.write_bytes((HEADER + GOOD + entry).encode("utf-8"))
    run = subprocess.run([sys.executable, str(TOOLS / "bankgen.py"), str(source),
                          str(tmp_path / "out.cpp")], capture_output=True, text=True)
    assert run.returncode == 1
    assert f"{source}:" in run.stderr and "entry 2" in run.stderr and fault in run.stderr
    assert not (tmp_path / "out.cpp").exists()


def test_generator_refuses_missing_settings(tmp_path):
    source = tmp_path / "edition.bank"
    source.write_text("subject: 毛概\n" + GOOD, encoding="utf-8")
    run = subprocess.run([sys.executable, str(TOOLS / "bankgen.py"), str(source),
                          str(tmp_path / "out.cpp")], capture_output=True, text=True)
    assert run.returncode == 1 and "missing setting(s): BBH, contact, group" in run.stderr


def openers(lines):
    return [i for i, line in enumerate(lines) if line.startswith("%%")]


def mutate_key(lines, position, key):
    lines[openers(lines)[position]] = f"%% {key}"


def drop_last_entry(lines):
    del lines[openers(lines)[-1]:-1]


def lengthen_first_text(lines):
    lines.insert(openers(lines)[0] + 2, "补充说明")


DEVIATIONS = [
    ("a key changed", lambda lines: mutate_key(lines, 0, "B"), "BAD key counts"),
    ("a section exception", lambda lines: mutate_key(lines, 700, "AB"), "BAD section 647-780"),
    ("a telling row", lambda lines: lines.__setitem__(
        lines.index("A中农B富农C贫雇农D地主"), "A中农B富农C贫农D地主"), "BAD telling row 64"),
    ("an entry dropped", drop_last_entry, "BAD entries"),
    ("a text lengthened", lengthen_first_text, "BAD UTF-8 bytes"),
]


@pytest.mark.parametrize("name,change,report", DEVIATIONS, ids=[d[0] for d in DEVIATIONS])
def test_checker_catches_deviations(name, change, report, tmp_path, capsys):
    lines = BANK.read_text(encoding="utf-8").split("\n")
    change(lines)
    changed = tmp_path / "changed.bank"
    changed.write_text("\n".join(lines), encoding="utf-8")
    assert bankcheck.main([str(changed)]) == 1
    assert report in capsys.readouterr().out


@pytest.mark.skipif(sys.version_info[:2] != (3, 9) or "DRILLWICK_EXPECT_BUILD" in os.environ,
                    reason="built once, on the primary interpreter")
def test_another_edition_builds_from_its_own_bank(tmp_path):
    if sys.platform == "win32":
        pytest.skip("a Visual Studio build puts the module in a per-configuration folder")
    build = tmp_path / "build"
    configure = subprocess.run(
        ["cmake", "-S", str(TOOLS.parent), "-B", str(build), f"-DPython_EXECUTABLE={sys.executable}",
         f"-DDRILLWICK_BANK={TOOLS.parent / 'tests' / 'data' / 'mini.bank'}",
         "-DDRILLWICK_GROUP_LINE=群：命令行设置"], capture_output=True, text=True)
    assert configure.returncode == 0, configure.stderr
    compiled = subprocess.run(["cmake", "--build", str(build)], capture_output=True, text=True)
    assert compiled.returncode == 0, compiled.stdout + compiled.stderr
    probe = subprocess.run(
        [sys.executable, "-c", "import Drillwick as d; print(d.subject, d.BBH, d.Answer); "
         "print(repr(d.Subject)); d.main()"],
        input="关于\n算了\n", capture_output=True, text=True, encoding="utf-8", cwd=tmp_path,
        env=dict(os.environ, PYTHONPATH=str(build)))
    lines = probe.stdout.splitlines()
    assert lines[0] == "近代史 v0.1.0 ['C', 'ABD', 'A']", probe.stderr
    # Texts of every UTF-8 width, four-byte characters included, come through unchanged.
    assert lines[1] == repr([entry.text for entry in parse(TOOLS.parent / "tests" / "data" / "mini.bank").entries])
    assert "联系：测试用设置" in lines and "群：命令行设置" in lines
