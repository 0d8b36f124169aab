// Key sentences: what the player may type in free mode to make the heroine
// answer. Four dialogue modes, each with its reply, the band its reaction
// keeps her expression in, its reply line and its list of sentences.
#pragma once

#include "records/RecordFiles.h"
#include "render/TPtnU.h"
#include "typing/Text.h"

namespace quill {

class TQuillMainFm;

inline constexpr int kHighestDialogueMode = kKeySentenceLists - 1;

struct DialogueMode {
  TextView Reply;  // shown in the editor under her face
  int LowestExpression;
  int HighestExpression;
};
// Mode k of 0..3; any other k is kept in range the way the editor's arrows wrap.
const DialogueMode& DialogueModeOf(int k);
// -1 becomes 3 and 4 becomes 0: the editor's arrows go round.
int WrapDialogueMode(int k);
// The expression a reaction of mode k leaves: the current one kept within the band.
int ReactionExpression(int k, int current);

// The dialogue mode whose list holds the typed text (which ends with the closing
// 空), the lowest mode first; 円 and ￥ count as one. -1 when no line matches, and
// for a text of nothing but the closing 空.
int MatchKeySentence(const KeySentenceSet& lists, TextView typed);

// The heroine's answer to a finished text when a key sentence matches and the
// gauge reaction switch is on: her expression kept within the mode's band and
// its reply line. The wait pattern of that line (already running; set its OnEnd),
// or nullptr when nothing matched and the caller gives its plain answer.
TPtn* KeySentenceReaction(TQuillMainFm& fm, TextView typed);
// The reaction of mode k itself (the editor's voice test).
TPtn& React(TQuillMainFm& fm, int k);

}  // namespace quill
