// The answer step shared by every mode: show one question with the mode's
// prompt, read the reply, judge it against the key, give the feedback and log
// a wrong reply.
#pragma once

#include <cstdint>

#include "drill/drill_log.h"

namespace drillwick {

// How one step ended; kFailed (-1) with the host's error set.
enum class Outcome : std::int8_t { kFailed = -1, kEnd, kRight, kWrong };

// What a mode says around its questions.
struct ModeVoice {
  Text right_message;
  bool end_word_recognised;  // whether the reply "结束" ends the drill
};

Outcome BrushOneQuestion(PyObject* question, PyObject* key, PyObject* prompt,
                         const ModeVoice& voice, DrillLog& log);

}  // namespace drillwick
