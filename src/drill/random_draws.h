// The question loop of the endless and counted random modes: draw a question
// from the live bank, ask it, and remove it from the bank when answered right.
#pragma once

#include "drill/answer_step.h"
#include "drill/pool.h"

namespace drillwick {

struct Tally {
  long long judged = 0;  // `sum`: replies judged, right and wrong
  long long wrong = 0;   // `csum`: replies judged wrong
};

// Asks drawn questions until the end word, an empty bank (said in one line),
// or `limit` judged replies. `prompt_for(t)` gives the prompt of the t-th
// question (1-based), or an empty Ref on failure.
template <class PromptFor>
bool run_draws(DrillLog& log, Py_ssize_t number, PromptFor prompt_for, long long limit,
               Tally& tally) {
  const ModeVoice voice{Text::kRightRemoved, true};
  for (long long t = 1;; ++t) {
    if (number == 0) {
      return say(Text::kPoolEmpty);
    }
    Py_ssize_t position = 0;
    Ref question;
    Ref key;
    if (!pool_draw(number, position) || !pool_entry(position, question, key)) {
      return false;
    }
    Ref prompt = prompt_for(t);
    Outcome outcome = Outcome::kEnd;
    if (!prompt ||
        !BrushOneQuestion(question.get(), key.get(), prompt.get(), voice, log, outcome)) {
      return false;
    }
    if (outcome == Outcome::kEnd) {
      return true;
    }
    ++tally.judged;
    if (outcome == Outcome::kWrong) {
      ++tally.wrong;
    } else {
      if (!pool_remove(position)) {
        return false;
      }
      --number;
    }
    if (t >= limit) {
      return true;
    }
  }
}

}  // namespace drillwick
