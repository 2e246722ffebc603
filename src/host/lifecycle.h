// The import lifecycle, for the module's create and execution steps only: the
// one interpreter the module lives in, the module object recorded by start-up,
// and the built-ins that start-up keeps. The state behind it is private to
// host.cpp.
#pragma once

#include "host/py.h"

namespace drillwick {

// Remembers the running interpreter on the first call; later, -1 with
// ImportError when the running interpreter is another one. 0 otherwise.
int claim_interpreter();

// The module object that start-up recorded (borrowed), or null before.
PyObject* recorded_module();

// Records the module object and its attribute table. 0, or -1.
int record_module(PyObject* module);

// Drops the recorded module after a failed start-up: the next import starts afresh.
void forget_module();

// Looks up the built-ins kept from start-up (input, open, range, in this
// order) among the host's built-ins. 0, or -1 with NameError.
int keep_start_up_builtins();

}  // namespace drillwick
