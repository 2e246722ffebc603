#include "drill/answer_step.h"

namespace drillwick {
namespace {

// 1 when equal, 0 when not, -1 on failure: the host's == between two objects.
int same(PyObject* a, PyObject* b) { return PyObject_RichCompareBool(a, b, Py_EQ); }

// A reply is right when its upper-cased form is the key, or when it is the key
// as typed. Nothing is trimmed or reordered. 1, 0, or -1.
int judge(PyObject* reply, PyObject* key) {
  Ref upper = call_method(reply, Name::kUpper);
  if (!upper) {
    return -1;
  }
  int right = same(upper.get(), key);
  return right != 0 ? right : same(reply, key);
}

}  // namespace

Outcome BrushOneQuestion(PyObject* question, PyObject* key, PyObject* prompt,
                         const ModeVoice& voice, DrillLog& log) {
  Ref shown = Ref::steal(PyUnicode_Concat(question, prompt));
  if (!shown || say(shown.get()) < 0) {
    return Outcome::kFailed;
  }
  Ref instructions = read_line();
  if (!instructions) {
    return Outcome::kFailed;
  }
  if (voice.end_word_recognised) {
    int end = same(instructions.get(), text(Text::kEndWord));
    if (end < 0) {
      return Outcome::kFailed;
    }
    if (end == 1) {
      return Outcome::kEnd;
    }
  }
  int right = judge(instructions.get(), key);
  if (right < 0) {
    return Outcome::kFailed;
  }
  if (right == 1) {
    if (say(voice.right_message) < 0 || say(Text::kKeepTrying) < 0) {
      return Outcome::kFailed;
    }
    return Outcome::kRight;
  }
  Ref feedback = format(Text::kWrong, key);
  if (!feedback || say(feedback.get()) < 0 || say(Text::kKeepTrying) < 0 ||
      AppendWrongAnswer(log, question, instructions.get(), key) < 0) {
    return Outcome::kFailed;
  }
  return Outcome::kWrong;
}

}  // namespace drillwick
