// The program's strings, as two tables of two distinct types, so that one can
// never stand where the other belongs:
//
//   Name  what the program looks up on the host: module attributes, built-ins,
//         modules, methods and keyword names.
//   Text  what the program says and writes: console lines and log pieces, the
//         templates they are formatted from, the words it compares replies with,
//         and the fixed values it hands to open() and strftime().
//
// Each becomes an interned Python str once at start-up (decoded from UTF-8)
// and is kept for the life of the process; the callables use the kept objects
// and never rebuild one.
#pragma once

#include <cstdint>

#include "host/py.h"

#define DW_HYPHENS "------------------------------------------------------------"
#define DW_SEPARATOR DW_HYPHENS "这是一条华丽的分割线" DW_HYPHENS
static_assert(sizeof(DW_HYPHENS) == 61, "a hyphen run is 60 hyphens");

// X(identifier, ASCII literal)
// clang-format off
#define DW_NAMES(X)                                                                    \
  /* module attributes, in binding order (`time` also names the module bound) */      \
  X(kSubjectLabel, "subject")                                                          \
  X(kVersion, "BBH")                                                                   \
  X(kQuestions, "Subject")                                                             \
  X(kKeys, "Answer")                                                                   \
  X(kTime, "time")                                                                     \
  X(kRandint, "randint")                                                               \
  X(kDialogue, "CircularBrushQuestions")                                               \
  X(kSequenceMode, "TheModeOfWritingQuestionsInSequence")                              \
  X(kRandomMode, "RandomBrushQuestionMode")                                            \
  X(kEndlessMode, "EndlessBrushQuestionMode")                                          \
  X(kMain, "main")                                                                     \
  /* the module that `randint` is taken from */                                        \
  X(kRandom, "random")                                                                 \
  /* host built-ins */                                                                 \
  X(kInput, "input")                                                                   \
  X(kOpen, "open")                                                                     \
  X(kRange, "range")                                                                   \
  X(kPrint, "print")                                                                   \
  /* methods and keywords */                                                           \
  X(kFormat, "format")                                                                 \
  X(kUpper, "upper")                                                                   \
  X(kPop, "pop")                                                                       \
  X(kSplit, "split")                                                                   \
  X(kWrite, "write")                                                                   \
  X(kFlush, "flush")                                                                   \
  X(kClose, "close")                                                                   \
  X(kStrftime, "strftime")                                                             \
  X(kLocaltime, "localtime")                                                           \
  X(kEncoding, "encoding")                                                             \
  X(kErrors, "errors")

// X(identifier, UTF-8 literal)
#define DW_TEXTS(X)                                                                    \
  /* the log's file, its opening mode and encoding, and the time stamp's format */     \
  X(kLogFileName, "错题集.txt")                                                        \
  X(kAppendMode, "a")                                                                  \
  X(kUtf8, "utf-8")                                                                    \
  X(kBackslashReplace, "backslashreplace")                                             \
  X(kStampFormat, "%Y-%m-%d %H:%M:%S")                                                 \
  X(kHyphen, "-")                                                                      \
  X(kEmpty, "")                                                                        \
  /* the start dialogue */                                                             \
  X(kBanner, "Tarnipo（{}版）Drillwick {} 主模块已加载")                               \
  X(kClosingLine, "本次刷题结束，感谢您的使用^_^")                                     \
  X(kStartPrompt,                                                                      \
    "已准备，做题前可选择键入”关于“了解程序信息，键入“开始”进行刷题，键入”结束“停止" \
    "刷题（注：输入“结束”关闭程序才能正常生成错题集）【开始/结束/关于】:")             \
  X(kCommandAbout, "关于")                                                             \
  X(kCommandStart, "开始")                                                             \
  X(kReplyNotNow, "算了")                                                              \
  X(kAboutTitle, "\n欢迎使用Drillwick刷题助手({}版) ，当前版本:{}")                    \
  X(kAboutStory, "这是作者为了解决期末刷题问题制作的小程序，比较简陋，还请见谅鸭^_^")  \
  X(kAboutContactIntro, "如果有什么更好的想法或是更多题库，可以和作者沟通交流，请联系：") \
  X(kAboutSponsor, "悄咪咪地加一句，如果想赞助作者，也可以大方地给作者发红包^_^")       \
  X(kAboutChanges, "本次版本更新 v2.0.0 -> {} 相关内容如下:")                          \
  X(kAboutChangeOne, "①如你所见，发布了毛概版本的刷题助手。请慢用^_^")                 \
  X(kReadyQuestion, "\n接下来即将开始刷题，准备好了吗^_^【准备好了/算了】")             \
  X(kMenuTitle, "请根据以下信息选择您的刷题模式：")                                    \
  X(kMenuEndless,                                                                      \
    "1.无尽闯关模式：直接按回车进入 目前题库数{} 您将随意作答题库中一题 做错后将会再遇 " \
    "直到全部做对")                                                                    \
  X(kMenuChosen,                                                                       \
    "2.指定刷题模式：键入一个数字 如：30 将会随机作答30题 ；或键入两个数字 以-隔开 "   \
    "如：30-40 将会顺序作答题库中的30至40题")                                          \
  /* the answer step */                                                                \
  X(kEndWord, "结束")                                                                  \
  X(kPromptEndless, "请键入您的答案：")                                                \
  X(kPromptRandom, "这是第{}题，还剩{}题^_^请键入您的答案：")                          \
  X(kPromptSequence, "正在做{}题，这是第{}题^_^请键入您的答案：")                      \
  X(kRightRemoved, "答案正确^_^ 您将不会遇到该题。")                                   \
  X(kRight, "答案正确^_^")                                                             \
  X(kWrong, "答案错误T_T 参考答案是{} 已为您加入错题库^_^")                            \
  X(kKeepTrying, "继续努力鸭^_^\n")                                                    \
  X(kPoolEmpty, "题库中的题目已全部答对，本次刷题到此结束^_^")                         \
  /* the wrong-answer log and the summary */                                           \
  X(kLogOpening, "\n" DW_SEPARATOR "\n\n")                                             \
  X(kLogClosing, "\n\n" DW_SEPARATOR "\n")                                             \
  X(kHeaderEndless, "本次刷题开始时间: {}\n刷题模式:无尽闯关")                         \
  X(kHeaderRandom, "本次刷题开始时间: {}\n刷题模式:限定题数{}闯关模式")                \
  X(kHeaderSequence, "本次刷题开始时间: {}\n刷题模式:指定题数{}闯关模式")              \
  X(kEntryLead, "\n\n")                                                                \
  X(kEntryReply, "\n您的答案：{}          参考答案：{}\n\n")                           \
  X(kFooter,                                                                           \
    "\n本次刷题结束时间: {} 一共刷了 {} 题 错误率{:.2f}% 已经很厉害啦^_^ 继续加油鸭！\n") \
  X(kFallbackFooter, "\n本次刷题结束时间: {} \n")                                      \
  X(kSummary, "本次一共刷了 {} 题 错误率{:.2f}% 已经很厉害啦^_^ 继续加油鸭！")         \
  X(kSummaryFallback, "继续加油鸭！")
// clang-format on

namespace drillwick {

enum class Name : std::uint8_t {
#define DW_NAME_ID(id, literal) id,
  DW_NAMES(DW_NAME_ID)
#undef DW_NAME_ID
      kCount
};

enum class Text : std::uint8_t {
#define DW_TEXT_ID(id, literal) id,
  DW_TEXTS(DW_TEXT_ID)
#undef DW_TEXT_ID
      kCount
};

// The literal of a name, for the C API fields that take a C string.
constexpr const char* literal(Name id) {
  constexpr const char* kLiterals[] = {
#define DW_NAME_LITERAL(id, literal) literal,
      DW_NAMES(DW_NAME_LITERAL)
#undef DW_NAME_LITERAL
  };
  static_assert(sizeof(kLiterals) / sizeof(kLiterals[0]) == static_cast<int>(Name::kCount),
                "one literal per name");
  return kLiterals[static_cast<int>(id)];
}

// The kept str objects (borrowed; valid once start-up has created them).
PyObject* name(Name id);
PyObject* text(Text id);

// Creates every name and text once per process; later calls do nothing.
// 0, or -1 with the host's error set.
int create_texts();

}  // namespace drillwick
