// The answer step shared by every mode: show one question with the mode's
// prompt, read the reply, judge it against the key, give the feedback and log
// a wrong reply.
#pragma once

#include "drill/drill_log.h"

namespace drillwick {

enum class Outcome { kEnd, kRight, kWrong };

// What a mode says around its questions.
struct ModeVoice {
  Text right_message;
  bool end_word_recognised;  // whether the reply "结束" ends the drill
};

// False with the host's error set; otherwise `outcome` says how the step ended.
bool BrushOneQuestion(PyObject* question, PyObject* key, PyObject* prompt, const ModeVoice& voice,
                      DrillLog& log, Outcome& outcome);

}  // namespace drillwick
