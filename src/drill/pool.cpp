#include "drill/pool.h"

namespace drillwick {
namespace {

Ref item_at(Name list_name, Py_ssize_t position) {
  Ref list = global(list_name);
  if (!list) {
    return {};
  }
  return Ref::steal(PySequence_GetItem(list.get(), position));
}

int pop_at(Name list_name, PyObject* position) {
  Ref list = global(list_name);
  if (!list) {
    return -1;
  }
  return call_method(list.get(), Name::kPop, position) ? 0 : -1;
}

}  // namespace

Py_ssize_t pool_size() {
  Ref keys = global(Name::kKeys);
  if (!keys) {
    return -1;
  }
  return PyObject_Size(keys.get());
}

Ref pool_key(Py_ssize_t position) { return item_at(Name::kKeys, position); }
Ref pool_question(Py_ssize_t position) { return item_at(Name::kQuestions, position); }

int pool_remove(Py_ssize_t position) {
  Ref index = Ref::steal(PyLong_FromSsize_t(position));
  if (!index || pop_at(Name::kQuestions, index.get()) < 0 || pop_at(Name::kKeys, index.get()) < 0) {
    return -1;
  }
  return 0;
}

Py_ssize_t pool_draw(Py_ssize_t size) {
  Ref randint = global(Name::kRandint);
  if (!randint) {
    return -1;
  }
  Ref low = Ref::steal(PyLong_FromLong(1));
  Ref high = Ref::steal(PyLong_FromSsize_t(size));
  if (!low || !high) {
    return -1;
  }
  Ref drawn = call(randint.get(), low.get(), high.get());
  if (!drawn) {
    return -1;
  }
  const Py_ssize_t k = PyLong_AsSsize_t(drawn.get());
  if (k == -1 && PyErr_Occurred()) {
    return -1;
  }
  if (k != PY_SSIZE_T_MIN) {
    return k - 1;
  }
  // The one k whose k - 1 is no Py_ssize_t: the host's own subtraction and
  // conversion report it, as they do for every drawn number past that range.
  Ref position = Ref::steal(PyNumber_Subtract(drawn.get(), low.get()));
  return position ? PyLong_AsSsize_t(position.get()) : -1;
}

}  // namespace drillwick
