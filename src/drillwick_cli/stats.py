"""`drillwick stats`: a progress report from the wrong-answer log.

Totals count only the drills that ended with their footer: a drill killed
mid-way has no count, so it is listed as interrupted, with its wrong answers,
and stays out of the totals and the rate. Rates are computed and written as
the log writes them: wrong / count * 100 with two decimals.

Tables go through `rich`, which measures East-Asian characters; on a pipe or
a file it writes plain text without colours.
"""

import os

from . import logfile
from .pool import load_pool, misses_by_chapter
from .screen import finish, make_console

OUTSIDE = "题库外"
BAR_WIDTH = 12
TOP = 10


def _mode_label(mode):
    """A short label of the logged mode line."""
    if mode is None:
        return "（记录残缺）"
    if mode.startswith("限定题数") and mode.endswith("闯关模式"):
        return f"随机 {mode[4:-4]} 题"
    if mode.startswith("指定题数") and mode.endswith("闯关模式"):
        return f"顺序 {mode[4:-4]}"
    return mode


def _first_line(text, width=60):
    line = text.strip().split("\n", 1)[0]
    return line if len(line) <= width else line[:width - 1] + "…"


def report(reading, pool):
    """The report's parts: (totals lines, session rows, chapter rows, top rows)."""
    finished = [s for s in reading.sessions if not s.interrupted]
    interrupted = [s for s in reading.sessions if s.interrupted]
    count = sum(s.count for s in finished)
    wrong = sum(s.wrong for s in finished)
    lines = [
        f"刷题次数 {len(finished)}，作答 {count} 题，答错 {wrong} 题，"
        f"总错误率 {logfile.rate_text(wrong, count) + '%' if count else '—'}",
    ]
    if interrupted:
        lines.append(f"中断的刷题 {len(interrupted)} 次，答错 {sum(s.wrong for s in interrupted)} 题"
                     "（未计入总数与错误率）")
    lines.append(f"无法读取而跳过的记录 {reading.skipped} 条")

    sessions = []
    for number, s in enumerate(reading.sessions, start=1):
        if s.interrupted:
            state = "中断" if s.end is None else "无题数"
            sessions.append((number, s.start or "—", _mode_label(s.mode), "—", s.wrong, state, None))
        elif s.count == 0 or s.rate is None:
            sessions.append((number, s.start or "—", _mode_label(s.mode), s.count, s.wrong, "—", None))
        else:
            sessions.append((number, s.start or "—", _mode_label(s.mode), s.count, s.wrong,
                             s.rate + "%", float(s.rate)))

    questions = logfile.missed(reading)
    per_chapter = misses_by_chapter(pool, {q.text: q.misses for q in questions})
    chapters = [(c.number, c.title, *per_chapter[c.number])
                for c in pool.chapters if c.number in per_chapter]
    if 0 in per_chapter:
        chapters.append(("", OUTSIDE, *per_chapter[0]))

    top = [(q.misses, _first_line(q.text)) for q in questions[:TOP]]
    return lines, sessions, chapters, top


def main(args):
    if not os.path.exists(args.log):
        print(f"还没有错题集“{args.log}”：先刷几道题，这里就会有进度了^_^")
        return 0

    pool = load_pool(args.bank)
    reading = logfile.read(args.log)
    if not reading.sessions:
        print(f"错题集“{args.log}”中还没有刷题记录。"
              + (f"（无法读取而跳过的记录 {reading.skipped} 条）" if reading.skipped else ""))
        return 0
    show(*report(reading, pool), title=f"刷题进度（{args.log}）")
    return 0


def show(lines, sessions, chapters, top, title):
    from rich import box
    from rich.bar import Bar
    from rich.table import Table
    from rich.text import Text

    console = make_console()
    frame = box.ROUNDED if console.is_terminal else box.SIMPLE_HEAD

    console.print(Text(title, style="bold"))
    for line in lines:
        console.print(Text(line))

    table = Table(title="每次刷题", box=frame, title_justify="left")
    for name, justify in (("#", "right"), ("开始时间", "left"), ("模式", "left"),
                          ("题数", "right"), ("答错", "right"), ("错误率", "right")):
        table.add_column(name, justify=justify, no_wrap=True)
    table.add_column("错误率图", width=BAR_WIDTH, no_wrap=True)
    for number, start, mode, count, wrong, rate, value in sessions:
        bar = Bar(100, 0, value, width=BAR_WIDTH, color="red") if value is not None else Text("")
        table.add_row(Text(str(number)), Text(start), Text(mode), Text(str(count)),
                      Text(str(wrong)), Text(rate, style="yellow" if value is None else ""), bar)
    console.print()
    console.print(table)

    if chapters:
        table = Table(title="各章错题", box=frame, title_justify="left")
        table.add_column("#", justify="right", no_wrap=True)
        table.add_column("章节", overflow="fold")
        table.add_column("答错次数", justify="right", no_wrap=True)
        table.add_column("错题数", justify="right", no_wrap=True)
        for number, name, misses, distinct in chapters:
            table.add_row(Text(str(number)), Text(name), Text(str(misses)), Text(str(distinct)))
        console.print()
        console.print(table)

    if top:
        table = Table(title=f"最常错的 {len(top)} 道题", box=frame, title_justify="left")
        table.add_column("次数", justify="right", no_wrap=True, min_width=4)
        table.add_column("题目（第一行）", overflow="ellipsis", no_wrap=True)
        for misses, line in top:
            table.add_row(Text(str(misses)), Text(line))
        console.print()
        console.print(table)

    finish(console)
