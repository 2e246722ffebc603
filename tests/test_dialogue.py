"""The program entry and the start dialogue: banner, start prompt, about
screen, mode menu and the dispatch to exactly one drill."""

import pytest

import Drillwick

BANNER = "Tarnipo（毛概版）Drillwick v2.1.0 主模块已加载"
START_PROMPT = ("已准备，做题前可选择键入”关于“了解程序信息，键入“开始”进行刷题，键入”结束“停止刷题"
                "（注：输入“结束”关闭程序才能正常生成错题集）【开始/结束/关于】:")
CLOSING = "本次刷题结束，感谢您的使用^_^"
READY = "\n接下来即将开始刷题，准备好了吗^_^【准备好了/算了】"
MENU = [
    "请根据以下信息选择您的刷题模式：",
    "1.无尽闯关模式：直接按回车进入 目前题库数{} 您将随意作答题库中一题 做错后将会再遇 直到全部做对",
    "2.指定刷题模式：键入一个数字 如：30 将会随机作答30题 ；或键入两个数字 以-隔开 如：30-40 将会顺序作答题库中的30至40题",
]


@pytest.fixture
def spies():
    """Binds recording stand-ins for the three modes on the module."""
    calls = []
    Drillwick.EndlessBrushQuestionMode = lambda: calls.append(("endless",))
    Drillwick.RandomBrushQuestionMode = lambda s: calls.append(("random", s))
    Drillwick.TheModeOfWritingQuestionsInSequence = lambda w: calls.append(("sequence", w))
    return calls


def printed(*texts):
    return "".join(text + "\n" for text in texts)


def about_lines(out):
    start = out.index("\n欢迎使用")
    return out[start:out.index(READY)].split("\n")


PATHS = [
    (["结束"], False, None),
    ([""], False, None),
    (["开始 "], False, None),
    (["关于", "算了"], False, None),
    (["开始", ""], True, ("endless",)),
    (["开始", "30"], True, ("random", "30")),
    (["开始", "   "], True, ("random", "   ")),
    (["开始", "30-40"], True, ("sequence", "30-40")),
    (["开始", "-5"], True, ("sequence", "-5")),
    (["开始", "5-"], True, ("sequence", "5-")),
    (["开始", "a-b"], True, ("sequence", "a-b")),
    (["关于", "准备好了", "12"], True, ("random", "12")),
    (["关于", "", ""], True, ("endless",)),
]


@pytest.mark.parametrize("lines,menu,drill", PATHS)
def test_main_runs_one_command_and_at_most_one_drill(lines, menu, drill, console, spies, tmp_path):
    result, out = console.run(Drillwick.main, *lines)
    assert result == 0
    assert spies == ([drill] if drill else [])
    size = len(Drillwick.Answer)
    expected_menu = printed(MENU[0], MENU[1].format(size), MENU[2]) if menu else ""
    assert out.startswith(printed(BANNER, START_PROMPT))
    assert out.endswith(expected_menu + printed(CLOSING))
    assert (READY in out) == (lines[0] == "关于")
    assert list(tmp_path.iterdir()) == []


def test_about_screen_is_printed_line_by_line(console, spies):
    _, out = console.run(Drillwick.CircularBrushQuestions, "关于", "算了")
    lines = about_lines(out)
    assert lines[:4] == ["", "欢迎使用Drillwick刷题助手(毛概版) ，当前版本:v2.1.0",
                         "这是作者为了解决期末刷题问题制作的小程序，比较简陋，还请见谅鸭^_^",
                         "如果有什么更好的想法或是更多题库，可以和作者沟通交流，请联系："]
    assert all(lines[4:6])  # the two contact settings
    assert lines[6:] == ["悄咪咪地加一句，如果想赞助作者，也可以大方地给作者发红包^_^", "",
                         "本次版本更新 v2.0.0 -> v2.1.0 相关内容如下:",
                         "①如你所见，发布了毛概版本的刷题助手。请慢用^_^", ""]
    assert out.endswith(READY + "\n")


def test_menu_shows_the_bank_as_it_is_after_earlier_drills(console, draws, clock):
    endless = Drillwick.EndlessBrushQuestionMode
    size = len(Drillwick.Answer)
    draws(*[1] * 6)
    # Answer the first question right five times over: each leaves the bank.
    _, out = console.run(endless, *(Drillwick.Answer[:5] + ["结束"]))
    assert out.count("答案正确^_^ 您将不会遇到该题。") == 5
    _, out = console.run(Drillwick.main, "开始", "0")
    assert MENU[1].format(size - 5) in out
    assert len(Drillwick.Subject) == len(Drillwick.Answer) == size - 5


@pytest.mark.parametrize("lines", [[], ["关于"], ["开始"], ["关于", "准备好了"]],
                         ids=["start prompt", "ready question", "mode selection", "after about"])
def test_end_of_input_leaves_main_without_closing_line(lines, console, spies):
    with pytest.raises(EOFError):
        console.run(Drillwick.main, *lines)
    out = console.output()
    assert out.startswith(printed(BANNER, START_PROMPT)) and CLOSING not in out
    assert spies == []


def test_a_real_drill_returns_through_the_dialogue(console, bank, clock):
    bank(["A", "B"])
    result, out = console.run(Drillwick.main, "开始", "1-2", "a", "c")
    assert result == 0
    assert out.endswith("本次一共刷了 2 题 错误率50.00% 已经很厉害啦^_^ 继续加油鸭！\n" + CLOSING + "\n")
