// Python str objects from the bank's UTF-8 texts, made through wide characters.
//
// CPython's UTF-8 decoder takes most of start-up on a bank of CJK text; the
// generator's UTF-8 is known to be well formed, so it is widened here in one
// tight loop and handed over with PyUnicode_FromWideChar, which is several
// times faster for the same result.
#pragma once

#include <cstddef>

#include "host/host.h"

namespace drillwick::bank {

class WideText {
 public:
  // Room for texts of up to `largest` UTF-8 bytes. 0, or -1 with MemoryError.
  int reserve(std::size_t largest);
  ~WideText();

  // The str of `size` bytes of UTF-8; text that is not well formed goes to the
  // host's decoder, which reports it.
  Ref decode(const char* utf8, std::size_t size);

 private:
  wchar_t* buffer_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace drillwick::bank
