"""`drillwick review`: drill again the questions the wrong-answer log records.

Each missed question comes once, the most often missed first, then the most
recently missed. The key is the bank's when the question's text is found there
(a corrected key wins), else the log's own. The drill writes its mistakes to
the same log as every drill, so `review --last 1` redoes exactly what the
last review missed.
"""

import os
import sys

from . import logfile

NOTHING = "错题集中没有需要复习的错题，继续保持^_^"


def main(args):
    if not os.path.exists(args.log):
        print(f"还没有错题集“{args.log}”：先刷几道题，做错的题目会记在那里^_^")
        return 0
    if args.last is not None and args.last < 1:
        print("drillwick: --last 应为正整数", file=sys.stderr)
        return 2

    from .drill import run_dialogue
    from .pool import load_pool, position_of_text, select_positions

    pool = load_pool(args.bank)
    chosen = set(select_positions(pool, args.chapter)) if args.chapter else None
    reading = logfile.read(args.log)
    if reading.skipped:
        print(f"错题集中有 {reading.skipped} 条记录无法读取，已跳过。")

    position_of = position_of_text(pool)
    texts, keys, entries = [], [], 0
    for question in logfile.missed(reading, args.last):
        position = position_of.get(question.text)
        if chosen is not None and position not in chosen:
            continue
        texts.append(question.text)
        keys.append(pool.keys[position] if position is not None else question.key)
        entries += question.misses
    if not texts:
        print(NOTHING)
        return 0
    print(f"本次复习 {len(texts)} 道题，来自错题集中的 {entries} 条错题记录。")
    return run_dialogue(texts, keys, subject=pool.subject if args.bank else None,
                        version=pool.version if args.bank else None)
