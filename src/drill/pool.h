// The live question bank as the modes use it: the module's `Subject` and
// `Answer` as bound at the moment of use, looked up by position and shrunk by
// removing a position from both.
#pragma once

#include "host/host.h"

namespace drillwick {

// The bank's current size: the length of `Answer`.
bool pool_size(Py_ssize_t& size);

// The question text and key at a position (the key is read first).
bool pool_entry(Py_ssize_t position, Ref& question, Ref& key);

// Removes the position from `Subject`, then from `Answer`, with the lists' own pop.
bool pool_remove(Py_ssize_t position);

// Draws k from 1 to `size` with the module's `randint`; the question is at k - 1.
bool pool_draw(Py_ssize_t size, Py_ssize_t& position);

}  // namespace drillwick
