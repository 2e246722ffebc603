// The question bank as the host sees it: the question texts and their answer
// keys become Python str objects once per process, and every start-up binds
// them as two fresh, parallel lists.
#pragma once

#include "host/host.h"

namespace drillwick::bank {

// Creates the kept texts of the edition on the first call; later calls do
// nothing. 0, or -1 with the host's error set.
int create_texts();

// Fresh lists in bank order: the question texts (`Subject`) and the keys (`Answer`).
Ref new_question_list();
Ref new_key_list();

// The edition's labels and about-screen settings (borrowed, kept).
PyObject* subject_label();
PyObject* version();
PyObject* contact_line();
PyObject* group_line();

}  // namespace drillwick::bank
