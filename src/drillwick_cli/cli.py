"""The `drillwick` command: the drill itself, and the commands around it.

With no options it runs one drill session on the built bank, exactly as the
module's own `main()` does. The options and commands choose other questions
(a bank file, some chapters, the questions a student got wrong) and bind them
on the module before the same dialogue starts.
"""

import argparse
import os
import re
import sys

from .bankfile import BankError
from .drill import lenient_console, run_dialogue
from .failure import CommandError

LOG = "错题集.txt"

MAIN_HELP = """\
用法: drillwick [--bank FILE] [--chapter K]... [--focus [--log FILE]]
      drillwick 命令 [选项]...

Drillwick：选择题刷题助手。直接运行 drillwick 开始刷题：键入“开始”进入模式菜单，
直接按回车进入无尽闯关模式，键入数字（如 30）随机作答该数量的题目，
键入范围（如 30-40）顺序作答题库中的这些题目。做错的题目会追加到
当前目录下的“错题集.txt”。

命令:
  review    复习错题集中做错的题目，最常错的在前
  stats     查看刷题进度：场次、题数、错误率、各章错题与最常错的题目
  chapters  列出题库的章节：编号、章名、题数与题号范围
  check     检查题库文件的格式，列出每一处错误

选项:
  --bank FILE    用指定的题库文件刷题（格式见 README）
  --chapter K    只刷第 K 章的题目：章节编号、完整章名或章名中唯一的一部分，可重复
  --focus        两种随机模式约一半的题目抽自错题集中做错的题目（错得越多越常出现）
  --log FILE     --focus 读取的错题集（默认：当前目录下的“错题集.txt”）
  -h, --help     显示本帮助并退出
  -V, --version  显示版本并退出

各命令的用法见 drillwick 命令 --help，例如 drillwick review --help。"""

COMMAND_HELP = {
    "review": """\
用法: drillwick review [--log FILE] [--bank FILE] [--last N] [--chapter K]...

复习错题集中记录的做错的题目：每题一次，最常错的在前，其次是最近错的；
开始刷题的对话与平时相同。做错的题目照常追加到“错题集.txt”，
所以 drillwick review --last 1 正好复习上一次复习中又做错的题目。

选项:
  --log FILE     要读取的错题集（默认：当前目录下的“错题集.txt”）
  --bank FILE    题目所属的题库文件（默认：内置题库）；答案以题库为准
  --last N       只取错题集中最后 N 次刷题的错题
  --chapter K    只复习第 K 章的错题（章节编号、完整章名或章名中唯一的一部分），可重复
  -h, --help     显示本帮助并退出""",
    "stats": """\
用法: drillwick stats [--log FILE] [--bank FILE]

根据错题集统计刷题进度：刷题次数、作答题数、错题数与总错误率，每次刷题一行
并附错误率的条形图，各章的错题数，以及最常错的十道题。

选项:
  --log FILE     要读取的错题集（默认：当前目录下的“错题集.txt”）
  --bank FILE    用于按章统计的题库文件（默认：内置题库）
  -h, --help     显示本帮助并退出""",
    "chapters": """\
用法: drillwick chapters [--bank FILE] [--log FILE]

按题库顺序列出各章：编号（即 --chapter 所用的 K）、章名、题数、题号范围
（顺序模式所用的题号，如 16-52, 362-396），有错题集时另列各章答错的次数。

选项:
  --bank FILE    要列出的题库文件（默认：内置题库）
  --log FILE     要读取的错题集（默认：当前目录下的“错题集.txt”）
  -h, --help     显示本帮助并退出""",
    "check": """\
用法: drillwick check FILE...

检查题库文件的格式。格式正确时每个文件输出一行概要（题数、章数、单选、多选、
无答案题数），退出状态为 0；否则逐行列出每一处错误（文件:行号: 错在哪里），
退出状态为 1。

选项:
  -h, --help     显示本帮助并退出""",
}


class _Parser(argparse.ArgumentParser):
    """argparse with the command's own Chinese help and error lines."""

    def __init__(self, *args, help_text="", **kwargs):
        super().__init__(*args, **kwargs)
        self.help_text = help_text

    def format_help(self):
        return self.help_text + "\n"

    def format_usage(self):
        return self.help_text.split("\n\n", 1)[0] + "\n"

    def error(self, message):
        self.exit(2, f"drillwick: {_translated(message)}\n{self.format_usage()}")


_MESSAGES = [
    (r"unrecognized arguments: (.*)", "无法识别的参数: {0}"),
    (r"argument (\S+): expected one argument", "选项 {0} 需要一个值"),
    (r"argument command: invalid choice: '?([^' ]*)'? .*", "未知的命令: {0}"),
    (r"the following arguments are required: (.*)", "缺少参数: {0}"),
    (r"argument (\S+): (.*)", "选项 {0}: {1}"),
]


def _translated(message):
    for pattern, text in _MESSAGES:
        found = re.fullmatch(pattern, message)
        if found:
            return text.format(*found.groups())
    return message


class _Version(argparse.Action):
    def __init__(self, option_strings, dest, **kwargs):
        super().__init__(option_strings, dest, nargs=0, default=argparse.SUPPRESS)

    def __call__(self, parser, namespace, values, option_string=None):
        import Drillwick

        print(f"drillwick {Drillwick.BBH}（{Drillwick.subject}版）")
        parser.exit(0)


def _positive(value):
    if not value.isdigit() or int(value) < 1:
        raise argparse.ArgumentTypeError(f"应为正整数，而不是 {value!r}")
    return int(value)


def make_parser():
    parser = _Parser(prog="drillwick", help_text=MAIN_HELP, allow_abbrev=False)
    parser.add_argument("-V", "--version", action=_Version)
    parser.add_argument("--bank", dest="drill_bank", metavar="FILE")
    parser.add_argument("--chapter", dest="drill_chapter", action="append", default=[], metavar="K")
    parser.add_argument("--focus", dest="drill_focus", action="store_true")
    parser.add_argument("--log", dest="drill_log", metavar="FILE")
    commands = parser.add_subparsers(dest="command", parser_class=_Parser)
    for name, text in COMMAND_HELP.items():
        command = commands.add_parser(name, prog=f"drillwick {name}", help_text=text,
                                      allow_abbrev=False)
        if name == "check":
            command.add_argument("files", nargs="+", metavar="FILE")
            continue
        if name in ("review", "stats", "chapters"):
            command.add_argument("--log", default=LOG, metavar="FILE")
            command.add_argument("--bank", metavar="FILE")
        if name == "review":
            command.add_argument("--last", type=_positive, metavar="N")
            command.add_argument("--chapter", action="append", default=[], metavar="K")
    return parser


def parse_args(argv):
    """The parsed command line, with every attribute a command reads:
    command, log, bank, last, chapter, focus, files."""
    parser = make_parser()
    args = parser.parse_args(argv)
    drill_options = [option for option, given in (
        ("--bank", args.drill_bank is not None), ("--chapter", args.drill_chapter),
        ("--focus", args.drill_focus), ("--log", args.drill_log is not None)) if given]
    if args.command is None:
        if args.drill_log is not None and not args.drill_focus:
            parser.error("--log 只与 --focus 一起使用（做错的题目总是写入当前目录下的“错题集.txt”）")
        args.bank, args.chapter, args.focus = args.drill_bank, args.drill_chapter, args.drill_focus
        args.log = args.drill_log if args.drill_log is not None else LOG
    elif drill_options:
        parser.error(f"{'、'.join(drill_options)} 须写在命令 {args.command} 之后")
    defaults = {"log": LOG, "bank": None, "last": None, "chapter": [], "focus": False, "files": []}
    for name, value in defaults.items():
        if not hasattr(args, name):
            setattr(args, name, value)
    return args


def print_faults(error, stream):
    for fault in error.faults:
        print(fault, file=stream)


def drill(args):
    """The start dialogue on the built bank or `--bank`, on all or `--chapter` questions."""
    if args.bank is None and not args.chapter and not args.focus:
        return run_dialogue()
    from .pool import load_pool, select_positions

    pool = load_pool(args.bank)
    positions = select_positions(pool, args.chapter)
    draw = None
    if args.focus:
        import Drillwick

        from . import focus

        draw = focus.make_draw(read_misses(args.log), Drillwick)
    return run_dialogue([pool.texts[p] for p in positions], [pool.keys[p] for p in positions],
                        subject=pool.subject if args.bank else None,
                        version=pool.version if args.bank else None, draw=draw)


def read_misses(log):
    """Question text -> misses recorded in the log ({} when there is no log)."""
    if not os.path.exists(log):
        print(f"没有找到错题集“{log}”，本次随机抽题不作侧重。")
        return {}
    from . import logfile

    reading = logfile.read(log)
    if reading.skipped:
        print(f"错题集中有 {reading.skipped} 条记录无法读取，已跳过。")
    return logfile.miss_counts(reading)


def check(args):
    from .bankfile import BankError, parse, summary

    status = 0
    for path in args.files:
        try:
            print(summary(parse(path)))
        except BankError as error:
            print_faults(error, sys.stdout)
            status = 1
    return status


def dispatch(args):
    if args.command == "check":
        return check(args)
    if args.command == "chapters":
        from . import chapters

        return chapters.main(args)
    if args.command == "review":
        from . import review

        return review.main(args)
    if args.command == "stats":
        from . import stats

        return stats.main(args)
    return drill(args)


def run(argv=None):
    """The console command: returns the exit status."""
    try:
        args = parse_args(sys.argv[1:] if argv is None else list(argv))
        lenient_console()
        return dispatch(args)
    except BankError as error:
        print_faults(error, sys.stderr)
        return 1
    except CommandError as error:
        print(f"drillwick: {error}", file=sys.stderr)
        return error.status
    except KeyboardInterrupt:
        print("\n已中断，程序退出。", file=sys.stderr)
        return 130
    except BrokenPipeError:
        # The reader of a piped listing went away: nothing more to say.
        sys.stdout = open(os.devnull, "w")
        return 1
