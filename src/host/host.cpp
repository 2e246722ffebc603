#include "host/host.h"

#include <climits>
#include <cstdint>
#include <new>

#include "host/lifecycle.h"

namespace drillwick {
namespace {

// When a kept built-in is looked up; the module's attributes have the third
// rule, at every use (global()).
enum class Lookup : std::uint8_t { kAtStartUp, kAtFirstOutput };

struct KeptRule {
  Kept builtin;
  Name name;
  Lookup rule;
};

// The one table of kept built-ins, in the order start-up looks them up.
constexpr KeptRule kKeptRules[] = {
    {Kept::kInput, Name::kInput, Lookup::kAtStartUp},
    {Kept::kOpen, Name::kOpen, Lookup::kAtStartUp},
    {Kept::kRange, Name::kRange, Lookup::kAtStartUp},
    {Kept::kPrint, Name::kPrint, Lookup::kAtFirstOutput},
};
constexpr int kKeptCount = sizeof(kKeptRules) / sizeof(kKeptRules[0]);

constexpr bool rules_in_order() {
  for (int i = 0; i < kKeptCount; ++i) {
    if (static_cast<int>(kKeptRules[i].builtin) != i) {
      return false;
    }
  }
  return true;
}
static_assert(rules_in_order(), "one rule per kept built-in, in the order of Kept");

// The process-wide state. Built in static storage when the library loads and
// never destroyed: the objects it holds live as long as the process, and
// releasing them after the interpreter has finalised would be unsafe.
struct ProcessState {
  // The interpreter that first created the module; -1 until then, never reset.
  std::int64_t interpreter_id = -1;
  // The module object and its attribute table, recorded by the execution step
  // and dropped again when start-up fails.
  Ref module;
  Ref attributes;
  // The kept built-ins, by the rules of kKeptRules.
  Ref kept[kKeptCount];
};
alignas(ProcessState) unsigned char storage[sizeof(ProcessState)];
ProcessState* const state = new (storage) ProcessState();

// The host's built-in of this name, or NameError.
Ref builtin(Name name_id) {
  PyObject* builtins = PyEval_GetBuiltins();  // borrowed
  if (builtins == nullptr) {
    return {};
  }
  PyObject* found = PyDict_GetItemWithError(builtins, name(name_id));  // borrowed
  if (found == nullptr && !PyErr_Occurred()) {
    PyErr_Format(PyExc_NameError, "name '%U' is not defined", name(name_id));
  }
  return Ref::borrow(found);
}

}  // namespace

// -- the import lifecycle ----------------------------------------------------------------------

int claim_interpreter() {
  const std::int64_t current = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (current == -1 && PyErr_Occurred()) {
    return -1;
  }
  if (state->interpreter_id == -1) {
    state->interpreter_id = current;
  } else if (state->interpreter_id != current) {
    PyErr_SetString(PyExc_ImportError,
                    "Interpreter change detected - this module can only be loaded into one "
                    "interpreter per process.");
    return -1;
  }
  return 0;
}

PyObject* recorded_module() { return state->module.get(); }

int record_module(PyObject* module) {
  state->module = Ref::borrow(module);
  state->attributes = Ref::borrow(PyModule_GetDict(module));
  return state->attributes ? 0 : -1;
}

void forget_module() {
  state->module = Ref();
  state->attributes = Ref();
}

int keep_start_up_builtins() {
  for (const KeptRule& entry : kKeptRules) {
    if (entry.rule == Lookup::kAtStartUp) {
      Ref& slot = state->kept[static_cast<int>(entry.builtin)];
      slot = builtin(entry.name);
      if (!slot) {
        return -1;
      }
    }
  }
  return 0;
}

// -- the host objects ----------------------------------------------------------------------

Ref kept(Kept which) {
  const KeptRule& entry = kKeptRules[static_cast<int>(which)];
  Ref& slot = state->kept[static_cast<int>(which)];
  if (!slot) {
    if (entry.rule == Lookup::kAtFirstOutput) {
      slot = builtin(entry.name);
    } else {
      // Only a callable asks, and callables exist only once start-up has kept these.
      PyErr_BadInternalCall();
    }
  }
  return Ref::borrow(slot.get());
}

Ref global(Name attribute) {
  PyObject* attributes = state->attributes.get();
  if (attributes != nullptr) {
    PyObject* found = PyDict_GetItemWithError(attributes, name(attribute));  // borrowed
    if (found != nullptr || PyErr_Occurred()) {
      return Ref::borrow(found);
    }
  }
  return builtin(attribute);
}

// -- console and numbers -------------------------------------------------------------------

int say(PyObject* line) {
  Ref print = kept(Kept::kPrint);
  if (!print) {
    return -1;
  }
  return call(print.get(), line) ? 0 : -1;
}

Ref read_line() {
  Ref input = kept(Kept::kInput);
  return call(input.get());
}

long long to_clamped(PyObject* integer) {
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(integer, &overflow);
  if (overflow != 0) {
    return overflow > 0 ? LLONG_MAX : LLONG_MIN;
  }
  return value;  // -1 with the host's error set when it is no int
}

PyObject* return_zero() { return PyLong_FromLong(0); }

}  // namespace drillwick
