#include "bank/bank.h"
#include "console/console.h"
#include "host/host.h"

namespace drillwick {
namespace {

// 1 when the line is exactly the command, 0 when not, -1 on failure.
int is(PyObject* line, Text command) {
  return PyObject_RichCompareBool(line, text(command), Py_EQ);
}

// The about screen: nine lines.
bool show_about() {
  Ref subject = global(Text::kAttrSubjectLabel);
  Ref version = subject ? global(Text::kAttrVersion) : Ref();
  Ref title = version ? format(Text::kAboutTitle, {subject.get(), version.get()}) : Ref();
  if (!title || !say(title.get()) || !say(Text::kAboutStory) || !say(Text::kAboutContactIntro) ||
      !say(bank::contact_line()) || !say(bank::group_line()) || !say(Text::kAboutSponsor) ||
      !say(Text::kEmpty)) {
    return false;
  }
  Ref changes_version = global(Text::kAttrVersion);
  Ref changes = changes_version ? format(Text::kAboutChanges, {changes_version.get()}) : Ref();
  return changes && say(changes.get()) && say(Text::kAboutChangeOne);
}

// The mode menu: three lines, the first mode's line with the bank's current size.
bool show_menu() {
  Ref keys = global(Text::kAttrKeys);
  if (!keys) {
    return false;
  }
  Py_ssize_t size = PyObject_Size(keys.get());
  Ref size_obj = size >= 0 ? Ref::steal(PyLong_FromSsize_t(size)) : Ref();
  Ref endless_line = size_obj ? format(Text::kMenuEndless, {size_obj.get()}) : Ref();
  return endless_line && say(Text::kMenuTitle) && say(endless_line.get()) && say(Text::kMenuChosen);
}

// Runs the drill that the mode selection `w` asks for.
bool dispatch(PyObject* w) {
  int empty = is(w, Text::kEmpty);
  if (empty < 0) {
    return false;
  }
  if (empty == 1) {
    Ref endless = global(Text::kAttrEndlessMode);
    return endless && call(endless.get(), {});
  }
  int has_hyphen = PySequence_Contains(w, text(Text::kHyphen));
  if (has_hyphen < 0) {
    return false;
  }
  Ref mode = global(has_hyphen == 1 ? Text::kAttrSequenceMode : Text::kAttrRandomMode);
  return mode && call(mode.get(), {w});
}

// The dialogue after the start prompt; false on failure, true on every normal end.
bool converse() {
  Ref s = read_line();
  if (!s) {
    return false;
  }
  int about = is(s.get(), Text::kCommandAbout);
  if (about < 0) {
    return false;
  }
  if (about == 1) {
    if (!show_about() || !say(Text::kReadyQuestion)) {
      return false;
    }
    Ref ready = read_line();
    int not_now = ready ? is(ready.get(), Text::kReplyNotNow) : -1;
    if (not_now != 0) {
      return not_now == 1;
    }
  } else {
    int start = is(s.get(), Text::kCommandStart);
    if (start != 1) {
      return start == 0;  // any other command ends the dialogue
    }
  }
  if (!show_menu()) {
    return false;
  }
  Ref w = read_line();
  return w && dispatch(w.get());
}

}  // namespace

PyObject* CircularBrushQuestions(PyObject* /*module*/, PyObject* /*unused*/) noexcept {
  if (!say(Text::kStartPrompt) || !converse()) {
    return nullptr;
  }
  return return_zero();
}

}  // namespace drillwick
