#include "bank/wide_text.h"

#include <cstdint>

namespace drillwick::bank {
namespace {

constexpr bool is_continuation(unsigned char byte) { return (byte & 0xC0U) == 0x80U; }

// Widens well-formed UTF-8 into `out`; returns the number of wide characters,
// or -1 at the first byte sequence that is not well formed.
std::ptrdiff_t widen(const unsigned char* in, std::size_t size, wchar_t* out) {
  std::ptrdiff_t n = 0;
  std::size_t i = 0;
  while (i < size) {
    const unsigned char lead = in[i];
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80U) {
      out[n++] = static_cast<wchar_t>(lead);
      ++i;
      continue;
    }
    // The bank is mostly CJK: three-byte sequences outside the surrogate range.
    if (lead >= 0xE1U && lead < 0xEDU && size - i >= 3 && is_continuation(in[i + 1]) &&
        is_continuation(in[i + 2])) {
      out[n++] = static_cast<wchar_t>(((lead & 0x0FU) << 12U) | ((in[i + 1] & 0x3FU) << 6U) |
                                      (in[i + 2] & 0x3FU));
      i += 3;
      continue;
    }
    if (lead >= 0xC2U && lead < 0xE0U) {
      length = 2;
      code = lead & 0x1FU;
    } else if (lead >= 0xE0U && lead < 0xF0U) {
      length = 3;
      code = lead & 0x0FU;
    } else if (lead >= 0xF0U && lead < 0xF5U) {
      length = 4;
      code = lead & 0x07U;
    } else {
      return -1;
    }
    if (size - i < length) {
      return -1;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (!is_continuation(in[i + k])) {
        return -1;
      }
      code = (code << 6U) | (in[i + k] & 0x3FU);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not well formed.
    const bool overlong = (length == 3 && code < 0x800U) || (length == 4 && code < 0x10000U);
    if (overlong || (code >= 0xD800U && code < 0xE000U) || code > 0x10FFFFU) {
      return -1;
    }
    if (sizeof(wchar_t) == 2 && code >= 0x10000U) {  // UTF-16 wide characters
      code -= 0x10000U;
      out[n++] = static_cast<wchar_t>(0xD800U + (code >> 10U));
      code = 0xDC00U + (code & 0x3FFU);
    }
    out[n++] = static_cast<wchar_t>(code);
    i += length;
  }
  return n;
}

}  // namespace

int WideText::reserve(std::size_t largest) {
  // A wide character per byte at most, two for a four-byte sequence in UTF-16.
  void* memory = PyMem_Malloc((largest + 1) * sizeof(wchar_t));
  if (memory == nullptr) {
    PyErr_NoMemory();
    return -1;
  }
  PyMem_Free(buffer_);
  buffer_ = static_cast<wchar_t*>(memory);
  capacity_ = largest;
  return 0;
}

WideText::~WideText() { PyMem_Free(buffer_); }

Ref WideText::decode(const char* utf8, std::size_t size) {
  std::ptrdiff_t length =
      size <= capacity_ ? widen(reinterpret_cast<const unsigned char*>(utf8), size, buffer_) : -1;
  if (length < 0) {
    return Ref::steal(PyUnicode_DecodeUTF8(utf8, static_cast<Py_ssize_t>(size), nullptr));
  }
  return Ref::steal(PyUnicode_FromWideChar(buffer_, length));
}

}  // namespace drillwick::bank
