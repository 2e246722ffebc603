// The module's process-wide state and the few ways the drill code talks to the
// host interpreter: module attributes read at the moment of use, the kept
// built-ins, console output and input, calls and text formatting.
//
// Every helper returns an empty Ref (or false) with the Python exception set
// when the host reports a failure; callers pass that failure straight up.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "host/ref.h"
#include "host/texts.h"

namespace drillwick {

struct ProcessState {
  // The interpreter that first created the module; -1 until then, never reset.
  std::int64_t interpreter_id = -1;
  // The module object and its attribute table, recorded by the execution step
  // and dropped again when start-up fails.
  Ref module;
  Ref attributes;
  // The host's built-ins as they were at start-up.
  Ref input;
  Ref open;
  Ref range;
  // The host's print, looked up at the first output of any callable.
  Ref print;
};

// The single per-process instance. It is never destroyed: the objects it holds
// live as long as the process, and releasing them after the interpreter has
// finalised would be unsafe.
ProcessState& process();

// The host's built-in of this name, or NameError.
Ref builtin(Text name);

// A module attribute as it is bound now, falling back to the built-ins, or
// NameError.
Ref global(Text name);

Ref call(PyObject* callable, std::initializer_list<PyObject*> args);
Ref call_method(PyObject* obj, Text method, std::initializer_list<PyObject*> args);

// template.format(*args), through the host's own text formatting.
Ref format(PyObject* template_text, std::initializer_list<PyObject*> args);
inline Ref format(Text template_text, std::initializer_list<PyObject*> args) {
  return format(text(template_text), args);
}

// One line of console output: print(text).
bool say(PyObject* line);
inline bool say(Text line) { return say(text(line)); }

// One line of console input: input(), the line without its line end.
Ref read_line();

// A host int as a long long, clamped to that type's range (far past any bank
// or count a drill can reach). False with the host's error when it is no int.
bool to_clamped(PyObject* integer, long long& value);

// The integer 0 that every callable returns after a normal end.
PyObject* return_zero();

}  // namespace drillwick
