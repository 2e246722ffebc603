"""The question bank: the shipped edition as the module binds it, the
generator's refusals, and the edition checker catching deviations."""

import hashlib
import os
import subprocess
import sys
from pathlib import Path

import pytest

import Drillwick
from drillwick_cli.bankfile import parse
from drillwick_cli.pool import load_pool

TOOLS = Path(__file__).resolve().parents[1] / "tools"
BANK = TOOLS.parent / "src" / "bank" / "maogai.bank"
# The bank's texts and keys as reviewed; a change to the bank's questions updates this on purpose.
TEXTS_AND_KEYS_SHA256 = "411a4b4fb3810f4981e1fd9a3a5a07a5560dc0d5c6be2d0e3c8e78fa48672306"


def test_module_binds_the_bank_source_in_order():
    bank = parse(BANK)
    assert Drillwick.Subject == [entry.text for entry in bank.entries]
    assert Drillwick.Answer == [entry.key for entry in bank.entries]
    assert Drillwick.subject == bank.settings["subject"] and Drillwick.BBH == bank.settings["BBH"]
    digest = hashlib.sha256()
    for text, key in zip(Drillwick.Subject, Drillwick.Answer):
        digest.update(text.encode("utf-8") + b"\0" + key.encode("utf-8") + b"\0")
    assert digest.hexdigest() == TEXTS_AND_KEYS_SHA256


def test_installed_chapter_table_matches_the_source():
    built, source = load_pool(None), load_pool(str(BANK))
    assert (built.texts, built.keys) == (source.texts, source.keys)
    assert built.chapters == source.chapters and len(built.chapters) == 16
    assert built.chapter_of == source.chapter_of


def generate(source, output, *extra):
    return subprocess.run([sys.executable, str(TOOLS / "bankgen.py"), str(source), str(output),
                           *extra], capture_output=True, text=True, encoding="utf-8")


def test_chapter_headings_leave_the_generated_table_unchanged(tmp_path):
    lines = BANK.read_text(encoding="utf-8").split("\n")
    stripped = tmp_path / "stripped.bank"
    stripped.write_text("\n".join(l for l in lines if not l.startswith("%% chapter:")), encoding="utf-8")
    assert generate(BANK, tmp_path / "tagged.cpp").returncode == 0
    assert generate(stripped, tmp_path / "stripped.cpp").returncode == 0
    assert (tmp_path / "tagged.cpp").read_bytes() == (tmp_path / "stripped.cpp").read_bytes()


def test_shipped_bank_matches_the_edition():
    run = subprocess.run([sys.executable, str(TOOLS / "bankcheck.py"), str(BANK)],
                         capture_output=True, text=True, encoding="utf-8")
    assert run.returncode == 0, run.stdout + run.stderr


def test_heading_line_is_printed_after_question_343(console):
    assert Drillwick.Subject[343].endswith("\n二、多项选择题\n")


def test_generator_refuses_a_malformed_bank_with_every_fault(tmp_path):
    source = tmp_path / "edition.bank"
    source.write_text("subject: 毛概\n%% E\n1、题干（   ）\nA.甲B.乙C.丙D.丁\n%% A\n2、题干\n",
                      encoding="utf-8")
    run = generate(source, tmp_path / "out.cpp", "--chapters", tmp_path / "out.json")
    assert run.returncode == 1
    assert run.stderr.splitlines() == [
        f"bankgen: {source}:2: 缺少设置：BBH, contact, group",
        f"bankgen: {source}:2: 第 1 题（'1、题干（   ）'）：答案 'E' 不合格式：应为按 A-D 顺序、各至多一次的大写字母，或留空",
        f"bankgen: {source}:5: 第 2 题（'2、题干'）：题干中没有填空标记 '（   ）'"]
    assert not (tmp_path / "out.cpp").exists() and not (tmp_path / "out.json").exists()


def openers(lines):
    return [i for i, line in enumerate(lines)
            if line.startswith("%%") and not line.startswith("%% chapter:")]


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
def test_checker_catches_deviations(name, change, report, tmp_path):
    lines = BANK.read_text(encoding="utf-8").split("\n")
    change(lines)
    changed = tmp_path / "changed.bank"
    changed.write_text("\n".join(lines), encoding="utf-8")
    run = subprocess.run([sys.executable, str(TOOLS / "bankcheck.py"), str(changed)],
                         capture_output=True, text=True, encoding="utf-8")
    assert run.returncode == 1 and report in run.stdout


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
    assert (build / "shipped_chapters.json").read_text("utf-8") == \
        '{"entries": 3, "chapters": [["", [[0, 2]]]]}\n'
