#include "console/console.h"
#include "host/host.h"

namespace drillwick {

PyObject* main(PyObject* /*module*/, PyObject* /*unused*/) noexcept {
  Ref subject = global(Text::kAttrSubjectLabel);
  Ref version = subject ? global(Text::kAttrVersion) : Ref();
  Ref banner = version ? format(Text::kBanner, {subject.get(), version.get()}) : Ref();
  if (!banner || !say(banner.get())) {
    return nullptr;
  }
  Ref dialogue = global(Text::kAttrDialogue);
  if (!dialogue || !call(dialogue.get(), {}) || !say(Text::kClosingLine)) {
    return nullptr;
  }
  return return_zero();
}

}  // namespace drillwick
