"""`drillwick chapters`: the bank's chapters, with the misses the log records."""

import os

from .pool import load_pool, ranges
from .screen import finish, make_console


def chapter_misses(pool, log):
    """Misses per chapter number from the log, and the log's skipped records."""
    from . import logfile

    reading = logfile.read(log)
    counts = logfile.miss_counts(reading)
    per_chapter = [0] * (len(pool.chapters) + 1)
    for position, text in enumerate(pool.texts):
        misses = counts.get(text)
        if misses:
            per_chapter[pool.chapter_of[position]] += misses
    return per_chapter, reading.skipped


def main(args):
    from rich import box
    from rich.table import Table
    from rich.text import Text

    pool = load_pool(args.bank)
    misses = None
    if os.path.exists(args.log):
        misses, skipped = chapter_misses(pool, args.log)
        if skipped:
            print(f"错题集中有 {skipped} 条记录无法读取，已跳过。")
    console = make_console()
    frame = box.ROUNDED if console.is_terminal else box.SIMPLE_HEAD
    table = Table(title=Text(f"{pool.subject} {pool.version} 题库的章节"), box=frame,
                  title_justify="left")
    table.add_column("章", justify="right")
    table.add_column("章名")
    table.add_column("题数", justify="right")
    table.add_column("题号")
    if misses is not None:
        table.add_column("答错次数", justify="right")
    for chapter in pool.chapters:
        row = [str(chapter.number), Text(chapter.title), str(len(chapter.positions)),
               ranges(chapter.positions)]
        if misses is not None:
            row.append(str(misses[chapter.number]))
        table.add_row(*row)
    console.print(table)
    console.print(Text(f"共 {len(pool.chapters)} 章，{len(pool.texts)} 题。"
                       "用 drillwick --chapter K 只刷某一章（可重复）。"))
    finish(console)
    return 0
