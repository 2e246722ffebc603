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
  // The count decides how many are asked (none when it is 0 or less); its
  // exact value fills the prompt.
  const long long limit = to_clamped(count.get());
  if (limit == -1 && PyErr_Occurred()) {
    return nullptr;
  }
  const Py_ssize_t number = pool_size();
  if (number < 0) {
    return nullptr;
  }
  DrillLog log;
  if (BeginDrillLog(log, Text::kHeaderRandom, count.get()) < 0) {
    return nullptr;
  }
  auto prompt_for = [&count](long long t) -> Ref {
    Ref ordinal = Ref::steal(PyLong_FromLongLong(t));
    Ref to_come = ordinal ? Ref::steal(PyNumber_Subtract(count.get(), ordinal.get())) : Ref();
    return to_come ? format(Text::kPromptRandom, ordinal.get(), to_come.get()) : Ref();
  };
  return run_draws(log, number, prompt_for, limit);
}

}  // namespace drillwick
