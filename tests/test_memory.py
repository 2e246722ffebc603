"""Sound memory: tens of thousands of questions through every mode leave the
interpreter's allocated blocks flat."""

import gc
import io
import sys

import Drillwick

QUESTIONS = [f"{n}、第{n}题（   ）\nA.甲B.乙C.丙D.丁\n" for n in range(1, 101)]
KEYS = ["A", "BC", "", "ABCD"] * 25


def drills():
    """One round: 100 sequence questions, 100 counted random and 100 endless ones,
    replies right and wrong (wrong ones logged), ending with the end word."""
    replies = ["a", "x", "", "abcd"] * 25
    Drillwick.Subject, Drillwick.Answer = list(QUESTIONS), list(KEYS)
    sys.stdin = io.StringIO("\n".join(replies) + "\n")
    Drillwick.TheModeOfWritingQuestionsInSequence("1-100")
    Drillwick.randint = lambda low, high: high
    sys.stdin = io.StringIO("x\n" * 100)
    Drillwick.RandomBrushQuestionMode("100")
    sys.stdin = io.StringIO("x\n" * 60 + "\n".join(["abcd", "", "bc", "a"] * 10) + "\n结束\n")
    Drillwick.EndlessBrushQuestionMode()


def test_drills_leave_allocated_blocks_flat(monkeypatch):
    monkeypatch.setattr(sys, "stdout", io.StringIO())
    monkeypatch.setattr(sys, "stdin", io.StringIO())
    for _ in range(3):  # warm up caches
        drills()
        sys.stdout = io.StringIO()
    gc.collect()
    before = sys.getallocatedblocks()
    for _ in range(40):  # 12,000 questions
        drills()
        sys.stdout = io.StringIO()
    gc.collect()
    assert sys.getallocatedblocks() - before < 200
