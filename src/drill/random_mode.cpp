#include "drill/modes.h"
#include "drill/random_draws.h"

namespace drillwick {

PyObject* RandomBrushQuestionMode(PyObject* /*module*/, PyObject* s) noexcept {
  // The requested count, parsed as the host's int() does. It keeps the host's
  // unbounded width: only the prompt's "still to come" and the end test use it.
  Ref count = Ref::steal(PyNumber_Long(s));
  if (!count) {
    return nullptr;
  }
  Py_ssize_t number = 0;
  if (!pool_size(number)) {
    return nullptr;
  }
  DrillLog log;
  if (!BeginDrillLog(log, Text::kHeaderRandom, count.get())) {
    return nullptr;
  }
  Ref zero = Ref::steal(PyLong_FromLong(0));
  int anything_asked = zero ? PyObject_RichCompareBool(count.get(), zero.get(), Py_GT) : -1;
  if (anything_asked < 0) {
    return nullptr;
  }
  Tally tally;
  // A count of 0 or less asks nothing: the drill ends at once with no question judged.
  if (anything_asked == 1) {
    auto prompt_for = [&count](long long t) -> Ref {
      Ref ordinal = Ref::steal(PyLong_FromLongLong(t));
      Ref to_come = ordinal ? Ref::steal(PyNumber_Subtract(count.get(), ordinal.get())) : Ref();
      return to_come ? format(Text::kPromptRandom, {ordinal.get(), to_come.get()}) : Ref();
    };
    auto is_last = [&count](long long t) {
      Ref ordinal = Ref::steal(PyLong_FromLongLong(t));
      return ordinal ? PyObject_RichCompareBool(ordinal.get(), count.get(), Py_GE) : -1;
    };
    if (!run_draws(log, number, prompt_for, is_last, tally)) {
      return nullptr;
    }
  }
  return finish_drill(log, tally.judged, tally.wrong);
}

}  // namespace drillwick
