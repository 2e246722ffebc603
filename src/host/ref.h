// Ref: the module's single owning handle for a Python object.
//
// A Ref owns exactly one strong reference or nothing. It is created either by
// stealing a new reference (the result of a C API call) or by borrowing one
// (taking a reference of its own), and gives it back when it goes away. It is
// move-only, so ownership is always visible in the code. An empty Ref returned
// by a helper means "failed, and a Python exception is set".
#pragma once

#include "host/py.h"

namespace drillwick {

class Ref {
 public:
  Ref() noexcept = default;
  Ref(Ref&& other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }
  Ref& operator=(Ref&& other) noexcept {
    PyObject* old = obj_;
    obj_ = other.obj_;
    other.obj_ = nullptr;
    Py_XDECREF(old);
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Py_XDECREF(obj_); }

  // Takes over a new reference; a null pointer (a failed call) makes an empty Ref.
  static Ref steal(PyObject* obj) noexcept {
    Ref ref;
    ref.obj_ = obj;
    return ref;
  }
  // Takes a reference of its own to an object that someone else owns.
  static Ref borrow(PyObject* obj) noexcept {
    Py_XINCREF(obj);
    return steal(obj);
  }

  PyObject* get() const noexcept { return obj_; }
  // Hands the reference to the caller (for C API slots that expect a new one).
  PyObject* release() noexcept {
    PyObject* obj = obj_;
    obj_ = nullptr;
    return obj;
  }
  explicit operator bool() const noexcept { return obj_ != nullptr; }

 private:
  PyObject* obj_ = nullptr;
};

}  // namespace drillwick
