"""`drillwick chapters`: the bank's chapters, with the misses the log records."""

import os

from .pool import load_pool, misses_by_chapter, ranges
from .screen import finish, make_console


def chapter_misses(pool, log):
    """Misses per chapter number from the log, and the log's skipped records."""
    from . import logfile

    reading = logfile.read(log)
    per_chapter = misses_by_chapter(pool, logfile.miss_counts(reading))
    return {number: row[0] for number, row in per_chapter.items()}, reading.skipped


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
            row.append(str(misses.get(chapter.number, 0)))
        table.add_row(*row)
    console.print(table)
    console.print(Text(f"共 {len(pool.chapters)} 章，{len(pool.texts)} 题。"
                       "用 drillwick --chapter K 只刷某一章（可重复）。"))
    finish(console)
    return 0
