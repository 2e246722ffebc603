#include "drill/answer_step.h"

namespace drillwick {
namespace {

// 1 when equal, 0 when not, -1 on failure: the host's == between two objects.
int same(PyObject* a, PyObject* b) { return PyObject_RichCompareBool(a, b, Py_EQ); }

// A reply is right when its upper-cased form is the key, or when it is the key
// as typed. Nothing is trimmed or reordered.
int judge(PyObject* reply, PyObject* key) {
  Ref upper = call_method(reply, Text::kUpper, {});
  if (!upper) {
    return -1;
  }
  int right = same(upper.get(), key);
  return right != 0 ? right : same(reply, key);
}

}  // namespace

bool BrushOneQuestion(PyObject* question, PyObject* key, PyObject* prompt, const ModeVoice& voice,
                      DrillLog& log, Outcome& outcome) {
  Ref shown = Ref::steal(PyUnicode_Concat(question, prompt));
  if (!shown || !say(shown.get())) {
    return false;
  }
  Ref instructions = read_line();
  if (!instructions) {
    return false;
  }
  if (voice.end_word_recognised) {
    int end = same(instructions.get(), text(Text::kEndWord));
    if (end < 0) {
      return false;
    }
    if (end == 1) {
      outcome = Outcome::kEnd;
      return true;
    }
  }
  int right = judge(instructions.get(), key);
  if (right < 0) {
    return false;
  }
  if (right == 1) {
    outcome = Outcome::kRight;
    return say(voice.right_message) && say(Text::kKeepTrying);
  }
  outcome = Outcome::kWrong;
  Ref feedback = format(Text::kWrong, {key});
  return feedback && say(feedback.get()) && say(Text::kKeepTrying) &&
         AppendWrongAnswer(log, question, instructions.get(), key);
}

}  // namespace drillwick
