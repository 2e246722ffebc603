#include "console/console.h"
#include "host/host.h"

namespace drillwick {

PyObject* main(PyObject* /*module*/, PyObject* /*unused*/) noexcept {
  Ref subject = global(Name::kSubjectLabel);
  Ref version = subject ? global(Name::kVersion) : Ref();
  Ref banner = version ? format(Text::kBanner, subject.get(), version.get()) : Ref();
  if (!banner || say(banner.get()) < 0) {
    return nullptr;
  }
  Ref dialogue = global(Name::kDialogue);
  if (!dialogue || !call(dialogue.get()) || say(Text::kClosingLine) < 0) {
    return nullptr;
  }
  return return_zero();
}

}  // namespace drillwick
