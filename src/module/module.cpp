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

namespace drillwick {
namespace {

PyObject* create_module(PyObject* spec, PyModuleDef* /*def*/) noexcept {
  ProcessState& state = process();
  const std::int64_t current = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (current == -1 && PyErr_Occurred()) {
    return nullptr;
  }
  if (state.interpreter_id == -1) {
    state.interpreter_id = current;
  } else if (state.interpreter_id != current) {
    PyErr_SetString(PyExc_ImportError,
                    "Interpreter change detected - this module can only be loaded into one "
                    "interpreter per process.");
    return nullptr;
  }
  if (state.module) {
    return Ref::borrow(state.module.get()).release();
  }
  Ref name = Ref::steal(PyObject_GetAttrString(spec, "name"));
  if (!name) {
    return nullptr;
  }
  return PyModule_NewObject(name.get());
}

// The callables. Their names are their attribute names; the module object is
// passed as `self`, which gives them `__module__` "Drillwick".
PyMethodDef callables[] = {
    {"CircularBrushQuestions", CircularBrushQuestions, METH_NOARGS, nullptr},
    {"TheModeOfWritingQuestionsInSequence", TheModeOfWritingQuestionsInSequence, METH_O, nullptr},
    {"RandomBrushQuestionMode", RandomBrushQuestionMode, METH_O, nullptr},
    {"EndlessBrushQuestionMode", EndlessBrushQuestionMode, METH_NOARGS, nullptr},
    {"main", main, METH_NOARGS, nullptr},
};

bool bind(PyObject* module, Text name, PyObject* value) {
  return value != nullptr && PyObject_SetAttr(module, text(name), value) == 0;
}

Ref import_randint() {
  Ref random = Ref::steal(PyImport_ImportModule("random"));
  if (!random) {
    return {};
  }
  Ref randint = Ref::steal(PyObject_GetAttr(random.get(), text(Text::kAttrRandint)));
  if (!randint && PyErr_ExceptionMatches(PyExc_AttributeError)) {
    PyErr_Clear();
    PyErr_Format(PyExc_ImportError, "cannot import name %S", text(Text::kAttrRandint));
  }
  return randint;
}

// Steps 3 to 5 of the execution step, on a recorded module.
bool fill_module(PyObject* module) {
  ProcessState& state = process();
  if (!create_texts() || !bank::create_texts()) {
    return false;
  }
  state.input = builtin(Text::kInput);
  if (!state.input) {
    return false;
  }
  state.open = builtin(Text::kOpen);
  if (!state.open) {
    return false;
  }
  state.range = builtin(Text::kRange);
  if (!state.range) {
    return false;
  }
  if (!bind(module, Text::kAttrSubjectLabel, bank::subject_label()) ||
      !bind(module, Text::kAttrVersion, bank::version()) ||
      !bind(module, Text::kAttrQuestions, bank::new_question_list().get()) ||
      !bind(module, Text::kAttrKeys, bank::new_key_list().get()) ||
      !bind(module, Text::kAttrTime, Ref::steal(PyImport_ImportModule("time")).get()) ||
      !bind(module, Text::kAttrRandint, import_randint().get())) {
    return false;
  }
  Ref module_name = Ref::steal(PyModule_GetNameObject(module));
  if (!module_name) {
    return false;
  }
  constexpr Text kCallableNames[] = {Text::kAttrDialogue, Text::kAttrSequenceMode,
                                     Text::kAttrRandomMode, Text::kAttrEndlessMode,
                                     Text::kAttrMain};
  static_assert(sizeof(kCallableNames) / sizeof(kCallableNames[0]) ==
                    sizeof(callables) / sizeof(callables[0]),
                "one attribute name per callable");
  for (std::size_t i = 0; i < sizeof(callables) / sizeof(callables[0]); ++i) {
    Ref function = Ref::steal(PyCFunction_NewEx(&callables[i], module, module_name.get()));
    if (!bind(module, kCallableNames[i], function.get())) {
      return false;
    }
  }
  return true;
}

int exec_module(PyObject* module) noexcept {
  ProcessState& state = process();
  if (state.module) {
    if (state.module.get() == module) {
      return 0;
    }
    PyErr_SetString(PyExc_RuntimeError,
                    "Module 'Drillwick' has already been imported. Re-initialisation is not "
                    "supported.");
    return -1;
  }
  state.module = Ref::borrow(module);
  state.attributes = Ref::borrow(PyModule_GetDict(module));
  if (!state.attributes || !fill_module(module)) {
    // A failed start-up forgets the module; the next import starts afresh.
    state.module = Ref();
    state.attributes = Ref();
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
    nullptr,      // m_methods: the callables are bound by the execution step
    slots,        // m_slots: create, then exec
    nullptr,      // m_traverse
    nullptr,      // m_clear
    nullptr,      // m_free
};

}  // namespace
}  // namespace drillwick

PyMODINIT_FUNC PyInit_Drillwick(void) { return PyModuleDef_Init(&drillwick::definition); }
