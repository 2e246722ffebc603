// The edition's content as the generator writes it from the bank source file:
// plain UTF-8 bytes, turned into Python objects by bank.cpp at start-up.
#pragma once

#include <cstddef>

namespace drillwick::bank {

struct Entry {
  const char* text;  // the question text, UTF-8, ending with a line break
  std::size_t size;  // its length in bytes
  std::size_t key;   // its answer key, as an index into kKeys
};

extern const Entry kEntries[];
extern const std::size_t kEntryCount;

// The distinct answer keys: capital letters in order, or "".
extern const char* const kKeys[];
extern const std::size_t kKeyCount;

extern const char kSubjectLabel[];  // `subject`
extern const char kVersion[];       // `BBH`
extern const char kContactLine[];   // the about screen's contact line
extern const char kGroupLine[];     // the about screen's user-group line

}  // namespace drillwick::bank
