"""The `drillwick` command: one drill session on the console.

It runs Drillwick.main() once, and ends quietly where a student would stop:
Ctrl-C (exit status 130) or the end of input (exit status 1) print one line
instead of a traceback. The console is read leniently, so a terminal that
sends text in another encoding cannot crash the program.
"""

import sys

USAGE = """\
用法: drillwick [--help] [--version]

Drillwick：选择题刷题助手。直接运行 drillwick 开始刷题：键入“开始”进入模式菜单，
直接按回车进入无尽闯关模式，键入数字（如 30）随机作答该数量的题目，
键入范围（如 30-40）顺序作答题库中的这些题目。做错的题目会追加到
当前目录下的“错题集.txt”。

选项:
  -h, --help     显示本帮助并退出
  -V, --version  显示版本并退出"""


def _lenient_console():
    # A reply the terminal's encoding cannot decode is kept as surrogates (and
    # simply judged wrong); text the terminal cannot show is replaced.
    for stream, errors in ((sys.stdin, "surrogateescape"), (sys.stdout, "replace")):
        reconfigure = getattr(stream, "reconfigure", None)
        if reconfigure is not None:
            reconfigure(errors=errors)


def run(argv=None):
    args = sys.argv[1:] if argv is None else list(argv)
    if args and args[0] in ("-h", "--help"):
        print(USAGE)
        return 0
    import Drillwick

    if args and args[0] in ("-V", "--version"):
        print(f"drillwick {Drillwick.BBH}（{Drillwick.subject}版）")
        return 0
    if args:
        print(f"drillwick: 无法识别的参数: {' '.join(args)}\n{USAGE.splitlines()[0]}",
              file=sys.stderr)
        return 2
    _lenient_console()
    try:
        Drillwick.main()
    except KeyboardInterrupt:
        print("\n已中断，程序退出。已记录的错题保存在“错题集.txt”中。", file=sys.stderr)
        return 130
    except EOFError:
        print("\n输入已结束，程序退出。已记录的错题保存在“错题集.txt”中。", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(run())
