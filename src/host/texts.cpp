#include "host/texts.h"

#include <new>

#include "host/ref.h"

namespace drillwick {
namespace {

constexpr const char* kTextLiterals[] = {
#define DW_TEXT_LITERAL(id, literal) literal,
    // Some texts are long literals split over lines, which is what this check flags.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
    DW_TEXTS(DW_TEXT_LITERAL)
#undef DW_TEXT_LITERAL
};
constexpr int kNameCount = static_cast<int>(Name::kCount);
constexpr int kTextCount = static_cast<int>(Text::kCount);
static_assert(sizeof(kTextLiterals) / sizeof(kTextLiterals[0]) == kTextCount,
              "one literal per text");

// Kept for the life of the process in static storage that is never destroyed:
// releasing the objects after the interpreter has finalised would be unsafe.
struct KeptStrings {
  Ref names[kNameCount];
  Ref texts[kTextCount];
};
alignas(KeptStrings) unsigned char storage[sizeof(KeptStrings)];
KeptStrings* const kept = new (storage) KeptStrings();

}  // namespace

PyObject* name(Name id) { return kept->names[static_cast<int>(id)].get(); }
PyObject* text(Text id) { return kept->texts[static_cast<int>(id)].get(); }

int create_texts() {
  for (int i = 0; i < kNameCount; ++i) {
    Ref& kept_name = kept->names[i];
    if (!kept_name) {
      kept_name = Ref::steal(PyUnicode_InternFromString(literal(static_cast<Name>(i))));
      if (!kept_name) {
        return -1;
      }
    }
  }
  for (int i = 0; i < kTextCount; ++i) {
    Ref& kept_text = kept->texts[i];
    if (!kept_text) {
      kept_text = Ref::steal(PyUnicode_InternFromString(kTextLiterals[i]));
      if (!kept_text) {
        return -1;
      }
    }
  }
  return 0;
}

}  // namespace drillwick
