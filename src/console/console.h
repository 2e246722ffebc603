// The program entry and the start dialogue, bound on the module as callables.
#pragma once

#include "host/py.h"

namespace drillwick {

// main(): banner, one run of the start dialogue, closing line.
PyObject* main(PyObject* module, PyObject* unused) noexcept;

// CircularBrushQuestions(): start prompt, about screen, mode menu, one drill.
PyObject* CircularBrushQuestions(PyObject* module, PyObject* unused) noexcept;

}  // namespace drillwick
