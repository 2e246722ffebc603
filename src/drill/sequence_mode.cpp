#include <algorithm>

#include "drill/answer_step.h"
#include "drill/modes.h"
#include "drill/pool.h"

namespace drillwick {
namespace {

// One piece of a range text, parsed as the host's int() does.
bool parse_number(PyObject* pieces, Py_ssize_t index, long long& number) {
  Ref piece = Ref::steal(PySequence_GetItem(pieces, index));
  Ref parsed = piece ? Ref::steal(PyNumber_Long(piece.get())) : Ref();
  return parsed && to_clamped(parsed.get(), number);
}

// The two numbers of a range text "start-end", split at every hyphen; the same
// errors as unpacking the split.
bool parse_range(PyObject* w, long long& start, long long& end) {
  Ref pieces = call_method(w, Text::kSplit, {text(Text::kHyphen)});
  if (!pieces) {
    return false;
  }
  Py_ssize_t n = PySequence_Size(pieces.get());
  if (n < 0) {
    return false;
  }
  if (n < 2) {
    PyErr_Format(PyExc_ValueError, "not enough values to unpack (expected 2, got %zd)", n);
    return false;
  }
  if (n > 2) {
    PyErr_SetString(PyExc_ValueError, "too many values to unpack (expected 2)");
    return false;
  }
  return parse_number(pieces.get(), 0, start) && parse_number(pieces.get(), 1, end);
}

}  // namespace

PyObject* TheModeOfWritingQuestionsInSequence(PyObject* /*module*/, PyObject* w) noexcept {
  long long start = 0;
  long long end = 0;
  Py_ssize_t size = 0;
  if (!parse_range(w, start, end) || !pool_size(size)) {
    return nullptr;
  }
  // Only questions that exist are asked: numbers 1 to the bank's size.
  const long long first = std::max(start, 1LL);
  const long long last = std::min(end, static_cast<long long>(size));
  DrillLog log;
  if (!BeginDrillLog(log, Text::kHeaderSequence, w)) {
    return nullptr;
  }
  const ModeVoice voice{Text::kRight, false};
  long long csum = 0;
  for (long long n = first; n <= last; ++n) {
    Ref question;
    Ref key;
    Ref number = Ref::steal(PyLong_FromLongLong(n));
    if (!number || !pool_entry(static_cast<Py_ssize_t>(n - 1), question, key)) {
      return nullptr;
    }
    Ref prompt = format(Text::kPromptSequence, {w, number.get()});
    Outcome outcome = Outcome::kEnd;
    if (!prompt ||
        !BrushOneQuestion(question.get(), key.get(), prompt.get(), voice, log, outcome)) {
      return nullptr;
    }
    if (outcome == Outcome::kWrong) {
      ++csum;
    }
  }
  const long long count = last >= first ? last - first + 1 : 0;
  return finish_drill(log, count, csum);
}

}  // namespace drillwick
