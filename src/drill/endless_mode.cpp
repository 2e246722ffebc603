#include <climits>

#include "drill/modes.h"
#include "drill/random_draws.h"

namespace drillwick {

PyObject* EndlessBrushQuestionMode(PyObject* /*module*/, PyObject* /*unused*/) noexcept {
  Py_ssize_t number = 0;
  if (!pool_size(number)) {
    return nullptr;
  }
  DrillLog log;
  if (!BeginDrillLog(log, Text::kHeaderEndless)) {
    return nullptr;
  }
  Tally tally;
  auto prompt_for = [](long long /*t*/) { return Ref::borrow(text(Text::kPromptEndless)); };
  if (!run_draws(log, number, prompt_for, LLONG_MAX, tally)) {
    return nullptr;
  }
  return finish_drill(log, tally.judged, tally.wrong);
}

}  // namespace drillwick
