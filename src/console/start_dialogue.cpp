#include "bank/bank.h"
#include "console/console.h"
#include "host/host.h"

namespace drillwick {
namespace {

// 1 when the line is exactly the command, 0 when not, -1 on failure.
int is(PyObject* line, Text command) {
  return PyObject_RichCompareBool(line, text(command), Py_EQ);
}

// The about screen: nine lines. 0, or -1.
int show_about() {
  Ref subject = global(Name::kSubjectLabel);
  Ref version = subject ? global(Name::kVersion) : Ref();
  Ref title = version ? format(Text::kAboutTitle, subject.get(), version.get()) : Ref();
  if (!title || say(title.get()) < 0 || say(Text::kAboutStory) < 0 ||
      say(Text::kAboutContactIntro) < 0 || say(bank::contact_line()) < 0 ||
      say(bank::group_line()) < 0 || say(Text::kAboutSponsor) < 0 || say(Text::kEmpty) < 0) {
    return -1;
  }
  Ref changes_version = global(Name::kVersion);
  Ref changes = changes_version ? format(Text::kAboutChanges, changes_version.get()) : Ref();
  if (!changes || say(changes.get()) < 0) {
    return -1;
  }
  return say(Text::kAboutChangeOne);
}

// The mode menu: three lines, the first mode's line with the bank's current
// size. 0, or -1.
int show_menu() {
  Ref keys = global(Name::kKeys);
  if (!keys) {
    return -1;
  }
  const Py_ssize_t size = PyObject_Size(keys.get());
  Ref size_obj = size >= 0 ? Ref::steal(PyLong_FromSsize_t(size)) : Ref();
  Ref endless_line = size_obj ? format(Text::kMenuEndless, size_obj.get()) : Ref();
  if (!endless_line || say(Text::kMenuTitle) < 0 || say(endless_line.get()) < 0) {
    return -1;
  }
  return say(Text::kMenuChosen);
}

// Runs the drill that the mode selection `w` asks for. 0, or -1.
int dispatch(PyObject* w) {
  const int empty = is(w, Text::kEmpty);
  if (empty < 0) {
    return -1;
  }
  Ref drill;
  if (empty == 1) {
    drill = global(Name::kEndlessMode);
    return drill && call(drill.get()) ? 0 : -1;
  }
  const int has_hyphen = PySequence_Contains(w, text(Text::kHyphen));
  if (has_hyphen < 0) {
    return -1;
  }
  drill = global(has_hyphen == 1 ? Name::kSequenceMode : Name::kRandomMode);
  return drill && call(drill.get(), w) ? 0 : -1;
}

// The dialogue after the start prompt: 0 on every normal end, or -1.
int converse() {
  Ref s = read_line();
  if (!s) {
    return -1;
  }
  const int about = is(s.get(), Text::kCommandAbout);
  if (about < 0) {
    return -1;
  }
  if (about == 1) {
    if (show_about() < 0 || say(Text::kReadyQuestion) < 0) {
      return -1;
    }
    Ref ready = read_line();
    const int not_now = ready ? is(ready.get(), Text::kReplyNotNow) : -1;
    if (not_now != 0) {
      return not_now == 1 ? 0 : -1;
    }
  } else {
    const int start = is(s.get(), Text::kCommandStart);
    if (start != 1) {
      return start == 0 ? 0 : -1;  // any other command ends the dialogue
    }
  }
  if (show_menu() < 0) {
    return -1;
  }
  Ref w = read_line();
  return w ? dispatch(w.get()) : -1;
}

}  // namespace

PyObject* CircularBrushQuestions(PyObject* /*module*/, PyObject* /*unused*/) noexcept {
  if (say(Text::kStartPrompt) < 0 || converse() < 0) {
    return nullptr;
  }
  return return_zero();
}

}  // namespace drillwick
