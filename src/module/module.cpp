// Drillwick: a console drill program for multiple-choice exam questions.
//
// The module uses multi-phase initialisation. The create step allows one
// interpreter per process and hands every later import (and reload) the same
// module object; the execution step creates every text once, keeps the host's
// `input`, `open` and `range`, and binds eleven attributes: the edition's two
// labels, the bank as two lists, `time`, `randint` and the five callables.
// Import prints nothing and calls nothing. All state is process-wide.

#include "bank/bank.h"
#include "console/console.h"
#include "drill/modes.h"
#include "host/host.h"
#include "host/lifecycle.h"

namespace drillwick {
namespace {

PyObject* create_module(PyObject* spec, PyModuleDef* /*def*/) noexcept {
  if (claim_interpreter() < 0) {
    return nullptr;
  }
  if (PyObject* module = recorded_module()) {
    return Ref::borrow(module).release();
  }
  Ref module_name = Ref::steal(PyObject_GetAttrString(spec, "name"));
  if (!module_name) {
    return nullptr;
  }
  return PyModule_NewObject(module_name.get());
}

// The five callables: one table of attribute name, function and calling form.
// Each function's name is its attribute name, and the module object is passed
// as `self`, which gives it `__module__` "Drillwick".
//
// They are bound by the execution step, not listed in the definition's method
// table: the host adds a method table's functions right after every create
// step, so they would come before the six attributes bound here, and every
// later import, which the create step answers with the module already made,
// would bind fresh functions over whatever the host has bound there since.
struct Callable {
  Name name;
  PyCFunction function;
  int calling_form;
};
constexpr Callable kCallables[] = {
    {Name::kDialogue, CircularBrushQuestions, METH_NOARGS},
    {Name::kSequenceMode, TheModeOfWritingQuestionsInSequence, METH_O},
    {Name::kRandomMode, RandomBrushQuestionMode, METH_O},
    {Name::kEndlessMode, EndlessBrushQuestionMode, METH_NOARGS},
    {Name::kMain, main, METH_NOARGS},
};
constexpr int kCallableCount = sizeof(kCallables) / sizeof(kCallables[0]);

// The host's function objects point at their definitions for as long as they
// live, so these stay for the life of the process.
PyMethodDef definitions[kCallableCount] = {};

int bind(PyObject* module, Name attribute, PyObject* value) {
  return value != nullptr ? PyObject_SetAttr(module, name(attribute), value) : -1;
}

Ref import(Name module_name) { return Ref::steal(PyImport_Import(name(module_name))); }

Ref import_randint() {
  Ref random = import(Name::kRandom);
  if (!random) {
    return {};
  }
  Ref randint = Ref::steal(PyObject_GetAttr(random.get(), name(Name::kRandint)));
  if (!randint && PyErr_ExceptionMatches(PyExc_AttributeError)) {
    PyErr_Clear();
    PyErr_Format(PyExc_ImportError, "cannot import name %S", name(Name::kRandint));
  }
  return randint;
}

int bind_callables(PyObject* module) {
  Ref module_name = Ref::steal(PyModule_GetNameObject(module));
  if (!module_name) {
    return -1;
  }
  for (int i = 0; i < kCallableCount; ++i) {
    const Callable& callable = kCallables[i];
    definitions[i] = {literal(callable.name), callable.function, callable.calling_form, nullptr};
    Ref function = Ref::steal(PyCFunction_NewEx(&definitions[i], module, module_name.get()));
    if (bind(module, callable.name, function.get()) < 0) {
      return -1;
    }
  }
  return 0;
}

// Steps 3 to 5 of the execution step, on a recorded module.
int fill_module(PyObject* module) {
  if (create_texts() < 0 || bank::create_texts() < 0 || keep_start_up_builtins() < 0) {
    return -1;
  }
  if (bind(module, Name::kSubjectLabel, bank::subject_label()) < 0 ||
      bind(module, Name::kVersion, bank::version()) < 0 ||
      bind(module, Name::kQuestions, bank::new_question_list().get()) < 0 ||
      bind(module, Name::kKeys, bank::new_key_list().get()) < 0 ||
      bind(module, Name::kTime, import(Name::kTime).get()) < 0 ||
      bind(module, Name::kRandint, import_randint().get()) < 0) {
    return -1;
  }
  return bind_callables(module);
}

int exec_module(PyObject* module) noexcept {
  if (PyObject* recorded = recorded_module()) {
    if (recorded == module) {
      return 0;
    }
    PyErr_SetString(PyExc_RuntimeError,
                    "Module 'Drillwick' has already been imported. Re-initialisation is not "
                    "supported.");
    return -1;
  }
  if (record_module(module) < 0 || fill_module(module) < 0) {
    // A failed start-up forgets the module; the next import starts afresh.
    forget_module();
    return -1;
  }
  return 0;
}

PyModuleDef_Slot slots[] = {
    {Py_mod_create, reinterpret_cast<void*>(create_module)},
    {Py_mod_exec, reinterpret_cast<void*>(exec_module)},
    {0, nullptr},
};

PyModuleDef definition = {
    PyModuleDef_HEAD_INIT,
    "Drillwick",  // m_name
    nullptr,      // m_doc: none
    0,            // m_size: all state is process-wide
    nullptr,      // m_methods: none; the execution step binds the callables (see above)
    slots,        // m_slots: create, then exec
    nullptr,      // m_traverse
    nullptr,      // m_clear
    nullptr,      // m_free
};

}  // namespace
}  // namespace drillwick

PyMODINIT_FUNC PyInit_Drillwick(void) { return PyModuleDef_Init(&drillwick::definition); }
