// The live question bank as the modes use it: the module's `Subject` and
// `Answer` as bound at the moment of use, looked up by position and shrunk by
// removing a position from both.
#pragma once

#include "host/host.h"

namespace drillwick {

// The bank's current size: the length of `Answer`, or -1.
Py_ssize_t pool_size();

// The answer key and the question text at a position (a mode reads the key
// first). A negative position counts from the end, as the host's lists do.
Ref pool_key(Py_ssize_t position);
Ref pool_question(Py_ssize_t position);

// Removes the position from `Subject`, then from `Answer`, with the lists' own
// pop. 0, or -1.
int pool_remove(Py_ssize_t position);

// Draws k from 1 to `size` with the module's `randint` and gives the position
// k - 1 of that question. Whatever `randint` returns, a position that is no
// Py_ssize_t ends as the host's error: TypeError for a k that is no int,
// OverflowError for a k or k - 1 out of range. -1 is a position too (k = 0):
// on -1, PyErr_Occurred() tells a failure.
Py_ssize_t pool_draw(Py_ssize_t size);

}  // namespace drillwick
