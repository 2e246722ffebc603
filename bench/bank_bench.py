"""Bank-file benchmarks of the `drillwick` command, side by side with the build's generator.

usage: python bench/bank_bench.py [--questions N] [--runs N]

Run it with an interpreter that has Drillwick installed. It writes a bank file of
N questions (default 100,000: the shipped questions repeated, each made unique,
under chapter headings) and measures, as the median of fresh processes, the
candidate and its floor interleaved so that machine noise hits both alike:

- `--bank` load and bind: the command's own path from its arguments to the
  moment the dialogue would start (reading and checking the file, choosing the
  questions, binding Subject/Answer/subject/BBH), against the build generator's
  parse of the same file (the generator's reader, imported from the source tree
  as the build imports it);
- `drillwick check FILE`: the whole command, interpreter start included.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
SHIPPED = ROOT / "src" / "bank" / "maogai.bank"
COMMAND = str(Path(sys.executable).with_name("drillwick"))

GENERATOR_PARSE = """
import sys, time
sys.path.insert(0, {src!r})
from drillwick_cli.bankfile import parse
start = time.perf_counter()
bank = parse({path!r})
print(time.perf_counter() - start)
"""

COMMAND_LOAD = """
import sys, time
import Drillwick
from drillwick_cli import cli
stopped = []
Drillwick.main = lambda: stopped.append(time.perf_counter())
start = time.perf_counter()
status = cli.run(["--bank", {path!r}])
assert status == 0 and stopped and len(Drillwick.Subject) == {count}
print(stopped[0] - start)
"""


def write_bank(path, questions):
    """The shipped bank's questions, repeated and numbered apart, under 16 chapter headings."""
    sys.path.insert(0, str(ROOT / "src"))
    from drillwick_cli.bankfile import parse

    shipped = parse(SHIPPED)
    out = [f"{name}: {value}\n" for name, value in shipped.settings.items()]
    per_chapter = -(-questions // 16)
    for n in range(questions):
        if n % per_chapter == 0:
            out.append(f"%% chapter: 第{n // per_chapter + 1}章\n")
        entry = shipped.entries[n % len(shipped.entries)]
        out.append(f"%% {entry.key}\n[{n}]{entry.text}")
    Path(path).write_text("".join(out), encoding="utf-8")


def timed_output(code):
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    return float(run.stdout)


def wall(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--questions", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "big.bank")
        write_bank(path, args.questions)
        size = os.path.getsize(path)
        parse_code = GENERATOR_PARSE.format(src=str(ROOT / "src"), path=path)
        load_code = COMMAND_LOAD.format(path=path, count=args.questions)
        times = {"parse": [], "load": [], "check": []}
        for _ in range(args.runs):
            times["parse"].append(timed_output(parse_code))
            times["load"].append(timed_output(load_code))
            times["check"].append(wall([COMMAND, "check", path]))
    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"Python {sys.version.split()[0]}, bank of {args.questions} questions "
          f"({size / 1e6:.1f} MB), median of {args.runs} interleaved fresh runs")
    print(f"--bank load and bind: {median['load'] * 1e3:.0f} ms; generator's parse: "
          f"{median['parse'] * 1e3:.0f} ms; ratio {median['load'] / median['parse']:.2f} (goal <= 3)")
    print(f"drillwick check, whole command: {median['check'] * 1e3:.0f} ms (goal <= 1000 ms)")


if __name__ == "__main__":
    main()
