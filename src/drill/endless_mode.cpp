#include <climits>

#include "drill/modes.h"
#include "drill/random_draws.h"

namespace drillwick {

PyObject* EndlessBrushQuestionMode(PyObject* /*module*/, PyObject* /*unused*/) noexcept {
  const Py_ssize_t number = pool_size();
  if (number < 0) {
    return nullptr;
  }
  DrillLog log;
  if (BeginDrillLog(log, Text::kHeaderEndless) < 0) {
    return nullptr;
  }
  auto prompt_for = [](long long /*t*/) { return Ref::borrow(text(Text::kPromptEndless)); };
  return run_draws(log, number, prompt_for, LLONG_MAX);
}

}  // namespace drillwick
