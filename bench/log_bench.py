"""Reading a year's wrong-answer log: the parse of `review` and `stats` against a
plain read-and-decode of the same file, side by side.

usage: python bench/log_bench.py [--entries N] [--runs N] [--log PATH]

Run it with an interpreter that has Drillwick installed. The log is written by
the module itself: sequence and counted random drills with about 40% wrong
replies, replies that imitate the separator and the key label, some drills
killed mid-way, some ended before any question, until the log holds N
entries (default 100,000). Each figure is the median of `--runs` rounds, the
floor and the parse interleaved so that machine noise hits both alike.
"""

import argparse
import io
import os
import random
import statistics
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "src"))
from drillwick_cli import logfile  # noqa: E402

import Drillwick  # noqa: E402

NEVER_RIGHT = ["x", " c ", logfile.SEPARATOR, "A          参考答案：B", "不会", "Z"]
WRONG_REPLIES = NEVER_RIGHT + ["ab", "", "D"]


def drill(call, argument, replies):
    """Runs one drill with the replies typed; a drill whose replies run out is killed."""
    stdin, stdout = sys.stdin, sys.stdout
    sys.stdin, sys.stdout = io.StringIO("".join(r + "\n" for r in replies)), io.StringIO()
    try:
        call(argument) if argument is not None else call()
    except EOFError:
        pass
    finally:
        sys.stdin, sys.stdout = stdin, stdout


def write_log(directory, entries, seed=9):
    """Drills in `directory` until its log holds at least `entries` entries; returns the path."""
    rng = random.Random(seed)
    texts, keys = list(Drillwick.Subject), list(Drillwick.Answer)
    size = len(texts)
    written = 0
    os.chdir(directory)
    while written < entries:
        Drillwick.Subject, Drillwick.Answer = list(texts), list(keys)
        kind = rng.random()
        if kind < 0.7:
            length = rng.randint(20, 200)
            first = rng.randint(1, size - length + 1)
            asked = keys[first - 1:first - 1 + length]
            if rng.random() < 0.05:
                asked = asked[:length // 2]  # the replies run out: killed mid-drill
            replies = [rng.choice(WRONG_REPLIES) if rng.random() < 0.4 else key for key in asked]
            written += sum(r != k and r.upper() != k for r, k in zip(replies, asked))
            drill(Drillwick.TheModeOfWritingQuestionsInSequence, f"{first}-{first + length - 1}",
                  replies)
        elif kind < 0.97:
            # All wrong: the random draws never shrink the pool, so the count is known.
            count = rng.randint(10, 60)
            drill(Drillwick.RandomBrushQuestionMode, str(count),
                  [rng.choice(NEVER_RIGHT) for _ in range(count)])
            written += count
        else:
            drill(Drillwick.EndlessBrushQuestionMode, None, ["结束"])
    return Path(directory) / "错题集.txt"


def floor(path):
    with open(path, "rb") as f:
        return f.read().decode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--entries", type=int, default=100_000)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--log", help="an existing log to read instead of writing one")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as directory:
        path = Path(options.log) if options.log else write_log(directory, options.entries)
        size = path.stat().st_size
        reading = logfile.read(path)
        entries = sum(len(s.mistakes) for s in reading.sessions)
        times = {"read and decode": [], "parse": [], "parse and tally misses": []}
        for _ in range(options.runs):
            start = time.perf_counter()
            floor(path)
            times["read and decode"].append(time.perf_counter() - start)
            start = time.perf_counter()
            logfile.read(path)
            times["parse"].append(time.perf_counter() - start)
            start = time.perf_counter()
            logfile.missed(logfile.read(path))
            times["parse and tally misses"].append(time.perf_counter() - start)
        medians = {name: statistics.median(values) for name, values in times.items()}

    base = medians["read and decode"]
    print(f"Python {sys.version.split()[0]}; log of {entries:,} entries in "
          f"{len(reading.sessions):,} drills, {size / 2**20:.1f} MiB, {reading.skipped} skipped; "
          f"median of {options.runs} interleaved runs")
    print("| step | time | ratio to read and decode | goal |")
    print("|---|---|---|---|")
    for name, seconds in medians.items():
        goal = "≤ 5" if name == "parse" else ""
        print(f"| {name} | {seconds * 1000:.0f} ms | {seconds / base:.2f} | {goal} |")
    return 0 if medians["parse"] <= 5 * base else 1


if __name__ == "__main__":
    sys.exit(main())
