#include "typing/FreeRomajiEntry.h"

#include <vector>

#include "typing/Alphabet.h"

namespace quill {

TFreeRomajiEntry::TFreeRomajiEntry() : matcher_(habits_, *this) {
  Restart();
}

void TFreeRomajiEntry::Restart() {
  matcher_.BuildUnitList(u"空", ProblemKind::Romaji);
  matcher_.StartTyping(JudgeMode::Free, clock_);
}

Text TFreeRomajiEntry::Press(int keyIndex, bool shift) {
  const size_t before = matcher_.TypedText().size();
  matcher_.JudgeKey(keyIndex, shift, ++clock_);
  Text done = matcher_.TypedText().substr(before);
  // With nothing pending the matcher holds no state worth keeping; starting
  // afresh keeps its typed text far from its length limit.
  if (!HasPending()) Restart();
  return done;
}

void TFreeRomajiEntry::DropLastPending() {
  std::vector<int> keys;
  for (char16_t g : matcher_.RomajiBuffer())
    for (int k = 0; k < kKeyCount; ++k)
      if (KeyGlyph(k) == g) {
        keys.push_back(k);
        break;
      }
  if (keys.empty()) return;
  keys.pop_back();
  Restart();
  // The keys left were pending before; typed again they stay pending.
  for (int k : keys) matcher_.JudgeKey(k, false, ++clock_);
}

void TFreeRomajiEntry::Clear() {
  Restart();
}

}  // namespace quill
