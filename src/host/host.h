// The foundation every other folder builds on: how the program talks to the
// host interpreter. The owning handle Ref, the program's names and texts, the
// host objects the program uses (by when it looks each one up), console output
// and input, calls and text formatting.
//
// One error convention holds in every layer, the host's own:
//
//   - a function that makes an object returns a Ref, empty on failure;
//   - any other function returns an int, -1 on failure (0 on success for an
//     action; 1 or 0 for a yes/no question, as PyObject_RichCompareBool does;
//     the value itself for a number, where a -1 that is a real value is told
//     apart by PyErr_Occurred(), as with PyLong_AsSsize_t);
//   - a callable returns a new reference, or null on failure.
//
// A failure always leaves the host's exception set, and the caller passes it
// straight up by returning its own sentinel. No function reports through a
// bool or an out-parameter. (Code that never calls the host, like the bank's
// UTF-8 widening, has no failures in this sense.)
#pragma once

#include <cassert>
#include <type_traits>

#include "host/ref.h"
#include "host/texts.h"

namespace drillwick {

// -- The host objects the program uses, by when it looks each one up ------------------------
//
//   at start-up      the built-ins input, open and range: looked up once by the execution
//                    step and kept, so a host that rebinds them later does not reach the
//                    program;
//   at first output  the built-in print: looked up by the first line any callable says and
//                    kept from then on;
//   at every use     the module's attributes (subject, BBH, Subject, Answer, time, randint and
//                    the five callables): read from the module's attribute table each time,
//                    then from the built-ins, so a host that rebinds one changes the next use.
//
// The first two rules are one table in host.cpp; global() is the third.

enum class Kept : std::uint8_t { kInput, kOpen, kRange, kPrint };

// The kept built-in (print looked up on its first use), or NameError.
Ref kept(Kept builtin);

// A module attribute as it is bound now, falling back to the built-ins, or NameError.
Ref global(Name attribute);

// -- Calls ----------------------------------------------------------------------------------
//
// Calls go without an argument tuple or a bound-method object in between: the
// arguments are passed one by one, their number fixed where the call is written.

// The most arguments any call of the program passes (the footer's format).
constexpr int kMaxArguments = 3;

template <class... Args>
constexpr void check_arguments() {
  static_assert(sizeof...(Args) <= kMaxArguments, "more arguments than any call passes");
  static_assert((std::is_same_v<Args, PyObject*> && ...), "every argument is a PyObject*");
}

// callable(*args).
template <class... Args>
Ref call(PyObject* callable, Args... args) {
  check_arguments<Args...>();
  assert(callable != nullptr && ((args != nullptr) && ...));
  return Ref::steal(
      PyObject_CallFunctionObjArgs(callable, args..., static_cast<PyObject*>(nullptr)));
}

// obj.method(*args).
template <class... Args>
Ref call_method(PyObject* obj, Name method, Args... args) {
  check_arguments<Args...>();
  assert(obj != nullptr && ((args != nullptr) && ...));
  return Ref::steal(
      PyObject_CallMethodObjArgs(obj, name(method), args..., static_cast<PyObject*>(nullptr)));
}

// template_text.format(*args), through the host's own text formatting.
template <class... Args>
Ref format(Text template_text, Args... args) {
  return call_method(text(template_text), Name::kFormat, args...);
}

// -- Console --------------------------------------------------------------------------------

// One line of console output: print(line). 0, or -1.
int say(PyObject* line);
inline int say(Text line) { return say(text(line)); }

// One line of console input: input(), the line without its line end.
Ref read_line();

// -- Numbers --------------------------------------------------------------------------------

// A host int as a long long, clamped to that type's range (far past any bank
// or count a drill can reach); -1 with the host's error when it is no int.
long long to_clamped(PyObject* integer);

// The integer 0 that every callable returns after a normal end.
PyObject* return_zero();

}  // namespace drillwick
