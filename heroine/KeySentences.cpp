/*
 * Turns a typed text into one of four dialogue modes and plays that mode's reaction.
 * KeySentenceReaction runs the chain: MatchKeySentence picks the mode, then React adjusts the
 * expression and speaks the line.
 */
#include "heroine/KeySentences.h"

#include <algorithm>
#include <array>

#include "app/QuillMainU.h"
#include "heroine/Heroine.h"
#include "heroine/HeroineLines.h"
#include "records/Settings.h"

namespace quill {

namespace {

constexpr std::array<DialogueMode, kKeySentenceLists> kModes{{
    {u"あ…ありがとう…。", 1, 2},
    {u"あっ、あの…あの…。", 2, 2},
    {u"う…ううん、違うよ。", 0, 1},
    {u"つまんないです。", 0, 0},
}};

}  // namespace

// Not a modulo: a value below 0 gives 3 however far below, so -5 gives 3 as well.
int WrapDialogueMode(int k) {
  if (k < 0) return kHighestDialogueMode;
  if (k > kHighestDialogueMode) return 0;
  return k;
}

const DialogueMode& DialogueModeOf(int k) {
  return kModes[static_cast<size_t>(WrapDialogueMode(k))];
}

int ReactionExpression(int k, int current) {
  const DialogueMode& m = DialogueModeOf(k);
  // Mode 0 has the band 1 to 2, so a current 0 becomes 1 and a 2 stays.
  return std::max(m.LowestExpression, std::min(m.HighestExpression, current));
}

int MatchKeySentence(const KeySentenceSet& lists, TextView typed) {
  // An empty stored line plus 空 would equal this text, so it is turned away before the search.
  if (typed == u"空") return -1;
  const Text t = YenAsOne(typed);
  for (int k = 0; k < kKeySentenceLists; ++k)
    for (const Text& line : lists[static_cast<size_t>(k)])
      if (YenAsOne(line + u"空") == t) return k;
  return -1;
}

TPtn& React(TQuillMainFm& fm, int k) {
  Heroine& hero = fm.Hero();
  hero.SetExpression(ReactionExpression(k, hero.Expression()));
  return hero.SayLine(line::kReaction + WrapDialogueMode(k));
}

TPtn* KeySentenceReaction(TQuillMainFm& fm, TextView typed) {
  if (!ProgramSettings.GaugeReactionOn) return nullptr;
  const int k = MatchKeySentence(fm.RecordState.KeySentences, typed);
  if (k < 0) return nullptr;
  return &React(fm, k);
}

}  // namespace quill
