#include "bank/bank.h"

#include <new>

#include "bank/bank_data.h"
#include "bank/wide_text.h"

namespace drillwick::bank {
namespace {

struct EditionTexts {
  Ref* questions = nullptr;  // kEntryCount of them, never freed
  Ref* keys = nullptr;       // kKeyCount of them, never freed
  Ref subject_label;
  Ref version;
  Ref contact_line;
  Ref group_line;
};

// Kept for the life of the process, like every other text of the program.
alignas(EditionTexts) unsigned char storage[sizeof(EditionTexts)];
EditionTexts* const kept = new (storage) EditionTexts();

EditionTexts& edition() { return *kept; }

// Room for `count` Refs, all empty.
Ref* new_refs(std::size_t count) {
  void* memory = PyMem_Malloc(count * sizeof(Ref));
  if (memory == nullptr) {
    PyErr_NoMemory();
    return nullptr;
  }
  Ref* refs = static_cast<Ref*>(memory);
  for (std::size_t i = 0; i < count; ++i) {
    new (&refs[i]) Ref();
  }
  return refs;
}

Ref decode(const char* utf8) { return Ref::steal(PyUnicode_FromString(utf8)); }

// A fresh list in bank order of what `item(i)` gives for each entry i.
template <class Item>
Ref new_list(Item item) {
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(kEntryCount)));
  if (!list) {
    return {};
  }
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    Ref entry = Ref::borrow(item(i));
    if (PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), entry.release()) < 0) {
      return {};
    }
  }
  return list;
}

}  // namespace

int create_texts() {
  EditionTexts& texts = edition();
  if (texts.group_line) {
    return 0;
  }
  if (texts.questions == nullptr) {
    texts.questions = new_refs(kEntryCount);
  }
  if (texts.keys == nullptr) {
    texts.keys = new_refs(kKeyCount);
  }
  if (texts.questions == nullptr || texts.keys == nullptr) {
    return -1;
  }
  Ref* questions = texts.questions;
  Ref* keys = texts.keys;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    keys[i] = decode(kKeys[i]);
    if (!keys[i]) {
      return -1;
    }
  }
  std::size_t largest = 0;
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    largest = kEntries[i].size > largest ? kEntries[i].size : largest;
  }
  WideText wide;
  if (wide.reserve(largest) < 0) {
    return -1;
  }
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    questions[i] = wide.decode(kEntries[i].text, kEntries[i].size);
    if (!questions[i]) {
      return -1;
    }
  }
  Ref subject = decode(kSubjectLabel);
  Ref bbh = decode(kVersion);
  Ref contact = decode(kContactLine);
  Ref group = decode(kGroupLine);
  if (!subject || !bbh || !contact || !group) {
    return -1;
  }
  texts.subject_label = std::move(subject);
  texts.version = std::move(bbh);
  texts.contact_line = std::move(contact);
  texts.group_line = std::move(group);
  return 0;
}

Ref new_question_list() {
  return new_list([](std::size_t i) { return edition().questions[i].get(); });
}
Ref new_key_list() {
  return new_list([](std::size_t i) { return edition().keys[kEntries[i].key].get(); });
}

PyObject* subject_label() { return edition().subject_label.get(); }
PyObject* version() { return edition().version.get(); }
PyObject* contact_line() { return edition().contact_line.get(); }
PyObject* group_line() { return edition().group_line.get(); }

}  // namespace drillwick::bank
