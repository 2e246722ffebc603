// The question loop of the endless and counted random modes: draw a question
// from the live bank, ask it, and remove it from the bank when answered right;
// then the drill's end.
#pragma once

#include "drill/answer_step.h"
#include "drill/pool.h"

namespace drillwick {

// Asks drawn questions from a bank of `number` questions until the end word,
// an empty bank (said in one line), or `limit` judged replies (none at all
// when `limit` is below 1), then finishes the drill. `prompt_for(t)` gives the
// prompt of the t-th question (1-based), or an empty Ref. The callable's
// result: 0, or null with the host's error set.
template <class PromptFor>
PyObject* run_draws(DrillLog& log, Py_ssize_t number, PromptFor prompt_for, long long limit) {
  const ModeVoice voice{Text::kRightRemoved, true};
  long long sum = 0;   // replies judged, right and wrong
  long long csum = 0;  // replies judged wrong
  for (long long t = 1; t <= limit; ++t) {
    if (number == 0) {
      if (say(Text::kPoolEmpty) < 0) {
        return nullptr;
      }
      break;
    }
    const Py_ssize_t position = pool_draw(number);
    if (position == -1 && PyErr_Occurred()) {
      return nullptr;
    }
    Ref key = pool_key(position);
    Ref question = key ? pool_question(position) : Ref();
    Ref prompt = question ? prompt_for(t) : Ref();
    if (!prompt) {
      return nullptr;
    }
    const Outcome outcome = BrushOneQuestion(question.get(), key.get(), prompt.get(), voice, log);
    if (outcome == Outcome::kFailed) {
      return nullptr;
    }
    if (outcome == Outcome::kEnd) {
      break;
    }
    ++sum;
    if (outcome == Outcome::kWrong) {
      ++csum;
    } else {
      if (pool_remove(position) < 0) {
        return nullptr;
      }
      --number;
    }
    if (t == limit) {
      break;  // before ++t could pass the largest long long
    }
  }
  return finish_drill(log, sum, csum);
}

}  // namespace drillwick
