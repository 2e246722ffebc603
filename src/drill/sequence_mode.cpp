#include <algorithm>

#include "drill/answer_step.h"
#include "drill/modes.h"
#include "drill/pool.h"

namespace drillwick {
namespace {

// The two pieces of a range text "start-end", split at every hyphen; the same
// errors as unpacking the split.
Ref split_range(PyObject* w) {
  Ref pieces = call_method(w, Name::kSplit, text(Text::kHyphen));
  if (!pieces) {
    return {};
  }
  const Py_ssize_t n = PySequence_Size(pieces.get());
  if (n < 0) {
    return {};
  }
  if (n < 2) {
    PyErr_Format(PyExc_ValueError, "not enough values to unpack (expected 2, got %zd)", n);
    return {};
  }
  if (n > 2) {
    PyErr_SetString(PyExc_ValueError, "too many values to unpack (expected 2)");
    return {};
  }
  return pieces;
}

// One piece of a range text, parsed as the host's int() does and clamped;
// -1 with the host's error set when it is no number.
long long parse_number(PyObject* pieces, Py_ssize_t index) {
  Ref piece = Ref::steal(PySequence_GetItem(pieces, index));
  Ref parsed = piece ? Ref::steal(PyNumber_Long(piece.get())) : Ref();
  return parsed ? to_clamped(parsed.get()) : -1;
}

}  // namespace

PyObject* TheModeOfWritingQuestionsInSequence(PyObject* /*module*/, PyObject* w) noexcept {
  Ref pieces = split_range(w);
  if (!pieces) {
    return nullptr;
  }
  const long long start = parse_number(pieces.get(), 0);
  if (start == -1 && PyErr_Occurred()) {
    return nullptr;
  }
  const long long end = parse_number(pieces.get(), 1);
  if (end == -1 && PyErr_Occurred()) {
    return nullptr;
  }
  const Py_ssize_t size = pool_size();
  if (size < 0) {
    return nullptr;
  }
  // Only questions that exist are asked: numbers 1 to the bank's size.
  const long long first = std::max(start, 1LL);
  const long long last = std::min(end, static_cast<long long>(size));
  DrillLog log;
  if (BeginDrillLog(log, Text::kHeaderSequence, w) < 0) {
    return nullptr;
  }
  const ModeVoice voice{Text::kRight, false};
  long long csum = 0;
  for (long long n = first; n <= last; ++n) {
    const auto position = static_cast<Py_ssize_t>(n - 1);
    Ref number = Ref::steal(PyLong_FromLongLong(n));
    Ref key = number ? pool_key(position) : Ref();
    Ref question = key ? pool_question(position) : Ref();
    Ref prompt = question ? format(Text::kPromptSequence, w, number.get()) : Ref();
    if (!prompt) {
      return nullptr;
    }
    const Outcome outcome = BrushOneQuestion(question.get(), key.get(), prompt.get(), voice, log);
    if (outcome == Outcome::kFailed) {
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
