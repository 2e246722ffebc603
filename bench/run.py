"""Drillwick's benchmarks: side-by-side ratios against floors, measured in one run.

usage: python bench/run.py [--runs N] [--json PATH]

Run it with an interpreter that has Drillwick installed (CPython 3.9 is the
primary target). Every figure is the median of N fresh runs, the candidate and
its floor interleaved so that machine noise hits both alike. Prints a table and
writes the figures as JSON (default: bench/results.json).
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "src"))
from drillwick_cli.bankfile import parse  # noqa: E402

PY = sys.executable
ENV = {k: v for k, v in os.environ.items() if k != "PYTHONDONTWRITEBYTECODE"}


def wall(cmd, stdin=None, cwd=None):
    start = time.perf_counter()
    subprocess.run(cmd, input=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   cwd=cwd, env=ENV, check=True)
    return time.perf_counter() - start


def interleaved(runs, **commands):
    """{name: median seconds} over `runs` rounds, each round running every command once."""
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (cmd, stdin, cwd) in commands.items():
            times[name].append(wall(cmd, stdin, cwd))
    return {name: statistics.median(values) for name, values in times.items()}


def plain_python_bank(directory):
    """The bank as a plain-Python module of literals, compiled ahead like an installed one."""
    bank = parse(ROOT / "src" / "bank" / "maogai.bank")
    source = (f"subject = {bank.settings['subject']!r}\nBBH = {bank.settings['BBH']!r}\n"
              f"Subject = {[e.text for e in bank.entries]!r}\n"
              f"Answer = {[e.key for e in bank.entries]!r}\n")
    path = Path(directory) / "plainbank.py"
    path.write_text(source, encoding="utf-8")
    subprocess.run([PY, "-c", "import plainbank"], cwd=directory, env=ENV, check=True)
    return len(bank.entries)


IMPORT_COST = """
import time, random, sys
start = time.perf_counter()
import {module}
print(time.perf_counter() - start)
"""


def bench_import(runs, work):
    """The cost of importing the bank in a fresh process that has already imported
    `time` and `random` (the floor), measured inside the process: whole-process
    wall clocks vary by milliseconds here, far more than what is measured."""
    plain_python_bank(work)
    costs = {"Drillwick": [], "plainbank": []}
    for _ in range(runs):
        for module in costs:
            out = subprocess.run([PY, "-c", IMPORT_COST.format(module=module)], cwd=work, env=ENV,
                                 capture_output=True, text=True, check=True).stdout
            costs[module].append(float(out))
    return {
        "drillwick_above_floor_ms": statistics.median(costs["Drillwick"]) * 1e3,
        "plain_python_above_floor_ms": statistics.median(costs["plainbank"]) * 1e3,
    }


SEQUENCE_DRILL = """
import sys, Drillwick
n, rounds = int(sys.argv[1]), int(sys.argv[2])
if n != len(Drillwick.Answer):
    Drillwick.Subject = [f"{i}、第{i}题的题干写在这里，请选择（   ）\\nA.甲B.乙C.丙D.丁\\n" for i in range(1, n + 1)]
    Drillwick.Answer = ["ABCD"[i % 4] for i in range(n)]
for _ in range(rounds):
    Drillwick.TheModeOfWritingQuestionsInSequence(f"1-{n}")
"""

# The same console and log work done by a bare Python loop: print question and
# prompt, read the reply, print the feedback, append and flush the entry.
FLOOR_DRILL = """
import sys, time
n, rounds = int(sys.argv[1]), int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
if n == 914:
    from plainbank import Subject, Answer
else:
    Subject = [f"{i}、第{i}题的题干写在这里，请选择（   ）\\nA.甲B.乙C.丙D.丁\\n" for i in range(1, n + 1)]
    Answer = ["ABCD"[i % 4] for i in range(n)]
for _ in range(rounds):
  with open("错题集.txt", "a", encoding="utf-8") as f:
      f.write("\\n" + "-" * 60 + "\\n\\n"); f.flush()
      f.write(time.strftime("%Y-%m-%d %H:%M:%S", time.localtime())); f.flush()
      wrong = 0
      for p in range(n):
          key = Answer[p]
          print(Subject[p] + f"正在做1-{n}题，这是第{p + 1}题^_^请键入您的答案：")
          reply = input()
          if reply.upper() != key and reply != key:
              wrong += 1
              print(f"答案错误T_T 参考答案是{key} 已为您加入错题库^_^")
              print("继续努力鸭^_^\\n")
              f.write("\\n\\n" + Subject[p]); f.flush()
              f.write(f"\\n您的答案：{reply}          参考答案：{key}\\n\\n"); f.flush()
      f.write(f"\\n{n} {wrong / n * 100:.2f}\\n"); f.flush()
  print(f"{n} {wrong / n * 100:.2f}")
"""


def bench_drill(runs, work, n):
    rounds = max(1, 20_000 // n)  # enough questions per process to dwarf start-up noise
    asked = n * rounds
    replies = ("x\n" * asked).encode()
    medians = interleaved(
        runs,
        drillwick=([PY, "-c", SEQUENCE_DRILL, str(n), str(rounds)], replies, work),
        drillwick_start=([PY, "-c", SEQUENCE_DRILL, str(n), "0"], None, work),
        floor=([PY, "-c", FLOOR_DRILL, str(n), str(rounds), work], replies, work),
        floor_start=([PY, "-c", FLOOR_DRILL, str(n), "0", work], None, work),
    )
    # Per question: each drill's time beyond its own start-up.
    per_q = (medians["drillwick"] - medians["drillwick_start"]) / asked * 1e6
    floor_per_q = (medians["floor"] - medians["floor_start"]) / asked * 1e6
    return {"questions": n, "drillwick_us_per_question": per_q,
            "floor_us_per_question": floor_per_q, "ratio": per_q / floor_per_q}


RANDOM_DRILL = """
import sys, Drillwick
n = int(sys.argv[1])
Drillwick.Subject = [f"{i}、第{i}题（   ）\\nA.甲B.乙C.丙D.丁\\n" for i in range(1, n + 1)]
Drillwick.Answer = ["A"] * n
Drillwick.randint = lambda low, high: (high + 1) // 2   # the middle: the costliest removal
Drillwick.RandomBrushQuestionMode(sys.argv[2])
"""


def bench_removal(runs, work, n, asked=5000):
    replies = ("a\n" * asked).encode()
    medians = interleaved(
        runs,
        drill=([PY, "-c", RANDOM_DRILL, str(n), str(asked)], replies, work),
        start=([PY, "-c", RANDOM_DRILL, str(n), "0"], None, work),
    )
    # What the two list removals alone cost at the same positions.
    pops = []
    for _ in range(max(5, runs // 3)):
        subject, answer = [None] * n, [None] * n
        start = time.perf_counter()
        for _ in range(asked):
            p = (len(answer) + 1) // 2 - 1
            subject.pop(p)
            answer.pop(p)
        pops.append((time.perf_counter() - start) / asked * 1e6)
    return {"bank": n, "asked": asked,
            "us_per_question": (medians["drill"] - medians["start"]) / asked * 1e6,
            "list_removals_us": statistics.median(pops)}


RSS = "import resource, time, random{}; print(resource.getrusage(resource.RUSAGE_SELF).ru_maxrss)"


def bench_memory(runs):
    def peak(extra):
        out = subprocess.run([PY, "-c", RSS.format(extra)], capture_output=True, text=True,
                             env=ENV, check=True).stdout
        return int(out)
    floor = statistics.median(peak("") for _ in range(runs))
    loaded = statistics.median(peak(", Drillwick") for _ in range(runs))
    return {"floor_kib": floor, "drillwick_kib": loaded, "above_floor_kib": loaded - floor}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--json", default=str(ROOT / "bench" / "results.json"))
    args = parser.parse_args()
    results = {"python": sys.version.split()[0]}
    with tempfile.TemporaryDirectory() as work:
        results["import"] = bench_import(args.runs * 2, work)
        results["drill"] = [bench_drill(args.runs, work, n) for n in (914, 10_000, 100_000)]
        results["removal"] = [bench_removal(max(5, args.runs // 3), work, n)
                              for n in (10_000, 100_000)]
    results["memory"] = bench_memory(args.runs)

    imp = results["import"]
    print(f"Python {results['python']}, median of {args.runs}+ interleaved fresh runs\n")
    print("| figure | Drillwick | floor / other | goal |")
    print("|---|---|---|---|")
    print(f"| import, above `import time, random` | {imp['drillwick_above_floor_ms']:.2f} ms | "
          f"plain-Python module: {imp['plain_python_above_floor_ms']:.2f} ms | "
          f"≤ 1 ms, and below plain Python |")
    for d in results["drill"]:
        print(f"| sequence drill, all wrong, {d['questions']} questions | "
              f"{d['drillwick_us_per_question']:.1f} µs/question | "
              f"bare Python loop: {d['floor_us_per_question']:.1f} µs/question "
              f"(ratio {d['ratio']:.2f}) | ratio ≤ 1.2, flat in size |")
    for r in results["removal"]:
        print(f"| counted random, all right, bank of {r['bank']} | "
              f"{r['us_per_question']:.1f} µs/question | the two list pops alone: "
              f"{r['list_removals_us']:.1f} µs | the drill adds only a question's "
              f"console and log work to the pops |")
    mem = results["memory"]
    print(f"| peak RSS after import, above the floor | {mem['above_floor_kib']} KiB | "
          f"floor {mem['floor_kib']} KiB | < 1024 KiB |")
    with open(args.json, "w", encoding="utf-8") as f:
        json.dump(results, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
