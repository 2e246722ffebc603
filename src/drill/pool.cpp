#include "drill/pool.h"

namespace drillwick {
namespace {

Ref item_at(Text list_name, Py_ssize_t position) {
  Ref list = global(list_name);
  if (!list) {
    return {};
  }
  return Ref::steal(PySequence_GetItem(list.get(), position));
}

bool pop_at(Text list_name, PyObject* position) {
  Ref list = global(list_name);
  return list && call_method(list.get(), Text::kPop, {position});
}

}  // namespace

bool pool_size(Py_ssize_t& size) {
  Ref keys = global(Text::kAttrKeys);
  if (!keys) {
    return false;
  }
  size = PyObject_Size(keys.get());
  return size >= 0;
}

bool pool_entry(Py_ssize_t position, Ref& question, Ref& key) {
  key = item_at(Text::kAttrKeys, position);
  if (!key) {
    return false;
  }
  question = item_at(Text::kAttrQuestions, position);
  return static_cast<bool>(question);
}

bool pool_remove(Py_ssize_t position) {
  Ref index = Ref::steal(PyLong_FromSsize_t(position));
  return index && pop_at(Text::kAttrQuestions, index.get()) && pop_at(Text::kAttrKeys, index.get());
}

bool pool_draw(Py_ssize_t size, Py_ssize_t& position) {
  Ref randint = global(Text::kAttrRandint);
  if (!randint) {
    return false;
  }
  Ref low = Ref::steal(PyLong_FromLong(1));
  Ref high = Ref::steal(PyLong_FromSsize_t(size));
  if (!low || !high) {
    return false;
  }
  Ref drawn = call(randint.get(), {low.get(), high.get()});
  if (!drawn) {
    return false;
  }
  Py_ssize_t k = PyLong_AsSsize_t(drawn.get());
  if (k == -1 && PyErr_Occurred()) {
    return false;
  }
  position = k - 1;
  return true;
}

}  // namespace drillwick
