// The three drill modes, bound on the module as callables.
#pragma once

#include "host/py.h"

namespace drillwick {

// EndlessBrushQuestionMode(): random questions until "结束".
PyObject* EndlessBrushQuestionMode(PyObject* module, PyObject* unused) noexcept;

// RandomBrushQuestionMode(s): `s` random questions, `s` a count as text.
PyObject* RandomBrushQuestionMode(PyObject* module, PyObject* s) noexcept;

// TheModeOfWritingQuestionsInSequence(w): the questions of the range text `w`
// ("30-40") in bank order.
PyObject* TheModeOfWritingQuestionsInSequence(PyObject* module, PyObject* w) noexcept;

}  // namespace drillwick
