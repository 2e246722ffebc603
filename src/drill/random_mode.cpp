#include "drill/modes.h"
#include "drill/random_draws.h"

namespace drillwick {

PyObject* RandomBrushQuestionMode(PyObject* /*module*/, PyObject* s) noexcept {
  // The requested count, parsed as the host's int() does, in the host's
  // unbounded width.
  Ref count = Ref::steal(PyNumber_Long(s));
  if (!count) {
    return nullptr;
  }
  // The count decides how many are asked; its exact value fills the prompt.
  long long limit = 0;
  if (!to_clamped(count.get(), limit)) {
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
  Tally tally;
  // A count of 0 or less asks nothing: the drill ends at once with no question judged.
  if (limit > 0) {
    auto prompt_for = [&count](long long t) -> Ref {
      Ref ordinal = Ref::steal(PyLong_FromLongLong(t));
      Ref to_come = ordinal ? Ref::steal(PyNumber_Subtract(count.get(), ordinal.get())) : Ref();
      return to_come ? format(Text::kPromptRandom, {ordinal.get(), to_come.get()}) : Ref();
    };
    if (!run_draws(log, number, prompt_for, limit, tally)) {
      return nullptr;
    }
  }
  return finish_drill(log, tally.judged, tally.wrong);
}

}  // namespace drillwick
