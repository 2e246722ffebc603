#include "host/texts.h"

#include <new>

#include "host/ref.h"

namespace drillwick {
namespace {

constexpr const char* kLiterals[] = {
#define DW_TEXT_LITERAL(id, literal) literal,
    // Some texts are long literals split over lines, which is what this check flags.
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
    DW_TEXTS(DW_TEXT_LITERAL)
#undef DW_TEXT_LITERAL
};
constexpr int kTextCount = static_cast<int>(Text::kCount);
static_assert(sizeof(kLiterals) / sizeof(kLiterals[0]) == kTextCount, "one literal per text");

// Kept for the life of the process in static storage that is never destroyed:
// releasing the objects after the interpreter has finalised would be unsafe.
struct KeptTexts {
  Ref refs[kTextCount];
};
alignas(KeptTexts) unsigned char storage[sizeof(KeptTexts)];
Ref* const kept = (new (storage) KeptTexts())->refs;

}  // namespace

PyObject* text(Text id) { return kept[static_cast<int>(id)].get(); }

bool create_texts() {
  for (int i = 0; i < kTextCount; ++i) {
    if (kept[i]) {
      continue;
    }
    kept[i] = Ref::steal(PyUnicode_InternFromString(kLiterals[i]));
    if (!kept[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace drillwick
