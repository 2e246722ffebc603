#include "host/host.h"

#include <climits>
#include <new>

namespace drillwick {

namespace {

// Built in static storage when the library loads and never destroyed (see the
// declaration).
alignas(ProcessState) unsigned char storage[sizeof(ProcessState)];
ProcessState* const state = new (storage) ProcessState();

}  // namespace

ProcessState& process() { return *state; }

Ref builtin(Text name) {
  PyObject* builtins = PyEval_GetBuiltins();  // borrowed
  if (builtins == nullptr) {
    return {};
  }
  PyObject* found = PyDict_GetItemWithError(builtins, text(name));  // borrowed
  if (found == nullptr && !PyErr_Occurred()) {
    PyErr_Format(PyExc_NameError, "name '%U' is not defined", text(name));
  }
  return Ref::borrow(found);
}

Ref global(Text name) {
  PyObject* attributes = process().attributes.get();
  if (attributes != nullptr) {
    PyObject* found = PyDict_GetItemWithError(attributes, text(name));  // borrowed
    if (found != nullptr || PyErr_Occurred()) {
      return Ref::borrow(found);
    }
  }
  return builtin(name);
}

namespace {

// Up to three arguments, padded with nulls: the C API's argument lists end at
// the first null, so one call form serves every count.
struct Arguments {
  PyObject* item[4] = {nullptr, nullptr, nullptr, nullptr};
  bool fits = true;
  explicit Arguments(std::initializer_list<PyObject*> args) {
    fits = args.size() < 4;
    for (std::size_t i = 0; fits && i < args.size(); ++i) {
      item[i] = args.begin()[i];
    }
    if (!fits) {
      PyErr_SetString(PyExc_SystemError, "more than three arguments");
    }
  }
};

}  // namespace

// Both calls go without an argument tuple or a bound-method object in between.
Ref call(PyObject* callable, std::initializer_list<PyObject*> args) {
  Arguments a(args);
  if (!a.fits) {
    return {};
  }
  return Ref::steal(
      PyObject_CallFunctionObjArgs(callable, a.item[0], a.item[1], a.item[2], nullptr));
}

Ref call_method(PyObject* obj, Text method, std::initializer_list<PyObject*> args) {
  Arguments a(args);
  if (!a.fits) {
    return {};
  }
  return Ref::steal(
      PyObject_CallMethodObjArgs(obj, text(method), a.item[0], a.item[1], a.item[2], nullptr));
}

Ref format(PyObject* template_text, std::initializer_list<PyObject*> args) {
  return call_method(template_text, Text::kFormat, args);
}

bool say(PyObject* line) {
  Ref& print = process().print;
  if (!print) {
    print = builtin(Text::kPrint);
    if (!print) {
      return false;
    }
  }
  return static_cast<bool>(call(print.get(), {line}));
}

Ref read_line() { return call(process().input.get(), {}); }

bool to_clamped(PyObject* integer, long long& value) {
  int overflow = 0;
  value = PyLong_AsLongLongAndOverflow(integer, &overflow);
  if (overflow != 0) {
    value = overflow > 0 ? LLONG_MAX : LLONG_MIN;
    return true;
  }
  return !(value == -1 && PyErr_Occurred());
}

PyObject* return_zero() { return PyLong_FromLong(0); }

}  // namespace drillwick
