#include "bank/bank.h"

#include <memory>
#include <new>

#include "bank/bank_data.h"

namespace drillwick::bank {
namespace {

struct EditionTexts {
  std::unique_ptr<Ref[]> questions;
  std::unique_ptr<Ref[]> keys;
  Ref subject_label;
  Ref version;
  Ref contact_line;
  Ref group_line;
};

// Kept for the life of the process, like every other text of the program.
EditionTexts& edition() {
  alignas(EditionTexts) static unsigned char storage[sizeof(EditionTexts)];
  static EditionTexts* const texts = new (storage) EditionTexts();
  return *texts;
}

Ref decode(const char* utf8) { return Ref::steal(PyUnicode_FromString(utf8)); }

Ref new_list(const std::unique_ptr<Ref[]>& items) {
  Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(kEntryCount)));
  if (!list) {
    return {};
  }
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    Ref item = Ref::borrow(items[i].get());
    if (PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), item.release()) < 0) {
      return {};
    }
  }
  return list;
}

}  // namespace

bool create_texts() {
  EditionTexts& texts = edition();
  if (texts.group_line) {
    return true;
  }
  std::unique_ptr<Ref[]> questions(new (std::nothrow) Ref[kEntryCount]);
  std::unique_ptr<Ref[]> keys(new (std::nothrow) Ref[kEntryCount]);
  if (!questions || !keys) {
    PyErr_NoMemory();
    return false;
  }
  for (std::size_t i = 0; i < kEntryCount; ++i) {
    const Entry& entry = kEntries[i];
    questions[i] =
        Ref::steal(PyUnicode_DecodeUTF8(entry.text, static_cast<Py_ssize_t>(entry.size), nullptr));
    // Only a handful of distinct keys exist; interning shares one object each.
    keys[i] = Ref::steal(PyUnicode_InternFromString(entry.key));
    if (!questions[i] || !keys[i]) {
      return false;
    }
  }
  Ref subject = decode(kSubjectLabel);
  Ref bbh = decode(kVersion);
  Ref contact = decode(kContactLine);
  Ref group = decode(kGroupLine);
  if (!subject || !bbh || !contact || !group) {
    return false;
  }
  texts.questions = std::move(questions);
  texts.keys = std::move(keys);
  texts.subject_label = std::move(subject);
  texts.version = std::move(bbh);
  texts.contact_line = std::move(contact);
  texts.group_line = std::move(group);
  return true;
}

Ref new_question_list() { return new_list(edition().questions); }
Ref new_key_list() { return new_list(edition().keys); }

PyObject* subject_label() { return edition().subject_label.get(); }
PyObject* version() { return edition().version.get(); }
PyObject* contact_line() { return edition().contact_line.get(); }
PyObject* group_line() { return edition().group_line.get(); }

}  // namespace drillwick::bank
