// Romaji typed into a text as free mode reads it: the same matcher in its free
// branch, so a sentence typed here is exactly the text free mode produces for
// the same keys. The player's romaji habits are not touched.
#pragma once

#include <cstdint>

#include "typing/RomajiMatcher.h"

namespace quill {

class TFreeRomajiEntry : private TypingObserver {
 public:
  TFreeRomajiEntry();
  TFreeRomajiEntry(const TFreeRomajiEntry&) = delete;
  TFreeRomajiEntry& operator=(const TFreeRomajiEntry&) = delete;

  // One key (key index 0..71): the text it completes, often none (the keys are
  // still pending) and at most a few characters (っ or ん with the next kana).
  Text Press(int keyIndex, bool shift);
  // The keys typed but not yet read, as their key glyphs ("Ｋ", "ＫＹ").
  Text Pending() const { return matcher_.RomajiBuffer(); }
  bool HasPending() const { return matcher_.BufferLength() > 0; }
  // Takes back the last pending key (the others stay pending).
  void DropLastPending();
  // Forgets the pending keys.
  void Clear();

 private:
  void Restart();

  RomajiHabits habits_;
  RomajiMatcher matcher_;
  uint32_t clock_ = 0;
};

}  // namespace quill
