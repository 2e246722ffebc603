// The one way this module includes Python: the stable ABI of CPython 3.9, so a
// single abi3 build serves 3.9 and every later version.
#pragma once

#ifndef Py_LIMITED_API
#define Py_LIMITED_API 0x03090000
#endif
#define PY_SSIZE_T_CLEAN
#include <Python.h>
