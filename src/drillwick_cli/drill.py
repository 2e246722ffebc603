"""One drill session on the console, on whatever questions the command chose.

The module reads `Subject`, `Answer`, `subject`, `BBH` and `randint` live, so a
pool is drilled by binding new lists (and, for another bank, its names; for a
weighted drill, a draw function) and running the ordinary dialogue.

It ends quietly where a student would stop: Ctrl-C (exit status 130) or the
end of input (exit status 1) print one line instead of a traceback. The console
is read leniently, so a terminal that sends text in another encoding cannot
crash the program.
"""

import sys

INTERRUPTED = "\n已中断，程序退出。已记录的错题保存在“错题集.txt”中。"
INPUT_ENDED = "\n输入已结束，程序退出。已记录的错题保存在“错题集.txt”中。"


def lenient_console():
    # A reply the terminal's encoding cannot decode is kept as surrogates (and
    # simply judged wrong); text the terminal cannot show is replaced.
    for stream, errors in ((sys.stdin, "surrogateescape"), (sys.stdout, "replace")):
        reconfigure = getattr(stream, "reconfigure", None)
        if reconfigure is not None:
            reconfigure(errors=errors)


def run_dialogue(texts=None, keys=None, *, subject=None, version=None, draw=None):
    """Binds the given questions (new lists; None keeps the built bank) and names,
    runs `Drillwick.main()` and returns the exit status."""
    import Drillwick

    if texts is not None:
        Drillwick.Subject = list(texts)
        Drillwick.Answer = list(keys)
    if subject is not None:
        Drillwick.subject = subject
    if version is not None:
        Drillwick.BBH = version
    if draw is not None:
        Drillwick.randint = draw
    lenient_console()
    try:
        Drillwick.main()
    except KeyboardInterrupt:
        print(INTERRUPTED, file=sys.stderr)
        return 130
    except EOFError:
        print(INPUT_ENDED, file=sys.stderr)
        return 1
    except OSError as error:
        # The wrong-answer log could not be opened or written (a read-only folder,
        # a full disk): what was written before stays in the file.
        print(f"\n无法写入错题集“{error.filename or '错题集.txt'}”：{error.strerror or error}",
              file=sys.stderr)
        return 1
    return 0
