#include "module/host.h"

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

Ref call(PyObject* callable, std::initializer_list<PyObject*> args) {
  Ref tuple = Ref::steal(PyTuple_New(static_cast<Py_ssize_t>(args.size())));
  if (!tuple) {
    return {};
  }
  Py_ssize_t i = 0;
  for (PyObject* arg : args) {
    Py_INCREF(arg);
    if (PyTuple_SetItem(tuple.get(), i++, arg) < 0) {
      return {};
    }
  }
  return Ref::steal(PyObject_Call(callable, tuple.get(), nullptr));
}

Ref call_method(PyObject* obj, Text method, std::initializer_list<PyObject*> args) {
  // The method call without a bound-method object in between; no call here
  // passes more than three arguments.
  PyObject* const* a = args.begin();
  PyObject* name = text(method);
  switch (args.size()) {
    case 0:
      return Ref::steal(PyObject_CallMethodObjArgs(obj, name, nullptr));
    case 1:
      return Ref::steal(PyObject_CallMethodObjArgs(obj, name, a[0], nullptr));
    case 2:
      return Ref::steal(PyObject_CallMethodObjArgs(obj, name, a[0], a[1], nullptr));
    case 3:
      return Ref::steal(PyObject_CallMethodObjArgs(obj, name, a[0], a[1], a[2], nullptr));
    default:
      PyErr_SetString(PyExc_SystemError, "call_method: too many arguments");
      return {};
  }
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

PyObject* return_zero() { return PyLong_FromLong(0); }

}  // namespace drillwick
