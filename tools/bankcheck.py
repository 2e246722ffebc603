"""Checks a question-bank source file against the structure of the 毛概 v2.1.0 edition.

usage: bankcheck.py [BANK_FILE]     (default: src/bank/maogai.bank)

Prints each statistic with what the edition requires and what the file holds,
and exits non-zero when any of them differ.
"""

import os
import re
import sys
from collections import Counter

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))

from drillwick_cli.bankfile import BankError, parse  # noqa: E402

DEFAULT_BANK = os.path.join(os.path.dirname(__file__), "..", "src", "bank", "maogai.bank")

EDITION = {
    "subject": "毛概",
    "BBH": "v2.1.0",
    "entries": 914,
    "key counts": {"A": 104, "B": 133, "C": 125, "D": 112, "AB": 20, "AC": 21, "AD": 8,
                   "BC": 16, "BD": 17, "CD": 9, "ABC": 97, "ABD": 28, "ACD": 33, "BCD": 39,
                   "ABCD": 146, "": 6},
    # (first, last, kind of key, exceptions: {position: kind})
    "sections": [(0, 343, "one letter", {p: "empty" for p in (324, 325, 326, 327, 328, 332)}),
                 (344, 646, "two or more letters", {534: "one letter", 644: "one letter"}),
                 (647, 780, "one letter", {}),
                 (781, 913, "two or more letters", {})],
    "first and last keys": {0: "A", 913: "BC"},
    "telling rows": {
        64: ("13.无产阶级最可靠的同盟军是（   ）\nA中农B富农C贫雇农D地主\n", "C"),
        661: ("2．思想路线又称为（   ）\nA．政治路线B．组织路线\nC．群众路线D．认识路线\n", "D"),
        584: ("1、当今世界，（   ）已经成为时代潮流。\nA.和平B.发展C.合作D.共赢\n", "ABCD"),
    },
    "texts ending with an empty line": [266, 302],
    "heading at 343": "\n二、多项选择题\n",
    "UTF-8 bytes of all texts": 239791,
    # Each chapter's first position in each section; its questions are numbered from 1.
    "chapter starts": {
        "导论 马克思主义中国化时代化的历史进程与理论成果": [0, 344],
        "第一章 毛泽东思想及其历史地位": [15, 361],
        "第二章 新民主主义革命理论": [52, 396],
        "第三章 社会主义改造理论": [115, 446],
        "第四章 社会主义建设道路初步探索的理论成果": [155, 471],
        "第五章 中国特色社会主义理论体系的形成发展": [190, 496],
        "第六章 邓小平理论": [210, 516],
        "第七章 “三个代表”重要思想": [260, 555],
        "第八章 科学发展观": [300, 584],
        "习近平新时代中国特色社会主义思想及其历史地位": [647, 781],
        "坚持和发展中国特色社会主义的总任务": [660, 798],
        "“五位一体”总体布局": [680, 816],
        "“四个全面”战略布局": [715, 851],
        "全面推进国防和军队现代化": [735, 871],
        "中国特色大国外交": [750, 886],
        "坚持和加强党的领导": [765, 901],
    },
    "printed numbers out of turn": [],
    "shortest": (64, 35),
    "longest": (519, 882),
}


def kind(key):
    return "empty" if key == "" else "one letter" if len(key) == 1 else "two or more letters"


SECTION_STARTS = {first for first, _, _, _ in EDITION["sections"]}


def chapter_starts(entries):
    """{chapter: [first position of each of its runs]}, in bank order."""
    starts = {}
    for p, entry in enumerate(entries):
        if p == 0 or entry.chapter != entries[p - 1].chapter:
            starts.setdefault(entry.chapter, []).append(p)
    return starts


def numbers_out_of_turn(entries):
    """Positions whose printed number is not the next of its chapter's run.

    The numbers start at 1 with each chapter of each section."""
    wrong = []
    expected = 1
    for p, entry in enumerate(entries):
        if p == 0 or p in SECTION_STARTS or entry.chapter != entries[p - 1].chapter:
            expected = 1
        number = re.match(r"\d+", entry.text)
        if number is None or int(number.group()) != expected:
            wrong.append(p)
        expected += 1
    return wrong


def statistics(bank):
    """What the edition checks, as found in the bank: {check: found}."""
    keys = [e.key for e in bank.entries]
    texts = [e.text for e in bank.entries]
    found = {
        "subject": bank.settings["subject"],
        "BBH": bank.settings["BBH"],
        "entries": len(texts),
        "key counts": dict(Counter(keys)),
        "first and last keys": {0: keys[0] if keys else None, 913: keys[913] if len(keys) > 913 else None},
        "telling rows": {p: (texts[p], keys[p]) if p < len(texts) else None
                         for p in EDITION["telling rows"]},
        "texts ending with an empty line": [p for p, t in enumerate(texts) if t.endswith("\n\n")],
        "heading at 343": "\n二、多项选择题\n" if len(texts) > 343 and texts[343].endswith(
            "\n二、多项选择题\n") else None,
        "UTF-8 bytes of all texts": sum(len(t.encode("utf-8")) for t in texts),
        "chapter starts": chapter_starts(bank.entries),
        "printed numbers out of turn": numbers_out_of_turn(bank.entries),
    }
    sections = []
    for first, last, usual, exceptions in EDITION["sections"]:
        odd = {p: kind(keys[p]) for p in range(first, min(last + 1, len(keys)))
               if kind(keys[p]) != usual}
        sections.append((first, last, usual, odd))
    found["sections"] = sections
    lengths = sorted((len(t), p) for p, t in enumerate(texts))
    if lengths:
        short, long_ = lengths[0], lengths[-1]
        unique_short = len(lengths) < 2 or lengths[1][0] > short[0]
        unique_long = len(lengths) < 2 or lengths[-2][0] < long_[0]
        found["shortest"] = (short[1], short[0]) if unique_short else ("not unique", short[0])
        found["longest"] = (long_[1], long_[0]) if unique_long else ("not unique", long_[0])
    return found


def extra_faults(bank):
    """Faults of the edition's text layout beyond the figures above (the bank reader
    itself refuses repeated texts and misplaced blank markers)."""
    return [f"position {p}: a line begins with a blank" for p, entry in enumerate(bank.entries)
            if any(line[:1].isspace() for line in entry.text.split("\n"))]


def main(argv=None):
    args = sys.argv[1:] if argv is None else argv
    path = args[0] if args else DEFAULT_BANK
    try:
        bank = parse(path)
    except BankError as error:
        for fault in error.faults:
            print(f"bankcheck: {fault}")
        return 1
    found = statistics(bank)
    differences = 0
    for check, expected in EDITION.items():
        got = found.get(check)
        if check == "sections":
            for (first, last, usual, exceptions), (_, _, _, odd) in zip(expected, got):
                ok = odd == exceptions
                differences += not ok
                print(f"{'ok ' if ok else 'BAD'} section {first}-{last} ({usual}): "
                      f"exceptions {sorted(odd.items())}"
                      + ("" if ok else f", expected {sorted(exceptions.items())}"))
            continue
        ok = got == expected
        differences += not ok
        if check == "key counts":
            shown = {k or '(empty)': v for k, v in sorted(got.items(), key=lambda kv: (len(kv[0]), kv[0]))}
            print(f"{'ok ' if ok else 'BAD'} {check}: {shown}")
            if not ok:
                wanted = {k or '(empty)': v for k, v in expected.items()}
                print(f"    expected {wanted}")
        elif check == "telling rows":
            for p, row in expected.items():
                row_ok = got[p] == row
                print(f"{'ok ' if row_ok else 'BAD'} telling row {p}: {got[p]!r}")
        else:
            print(f"{'ok ' if ok else 'BAD'} {check}: {got!r}" + ("" if ok else f", expected {expected!r}"))
    faults = extra_faults(bank)
    for fault in faults:
        print(f"BAD {fault}")
    differences += len(faults)
    print("the bank matches the edition" if differences == 0 else f"{differences} difference(s)")
    return 0 if differences == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
