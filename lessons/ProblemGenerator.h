// How every stage and special lesson builds its problem texts.
#pragma once

#include <cstdint>
#include <functional>

#include "lessons/LessonState.h"
#include "lessons/TDataU.h"
#include "typing/Text.h"

namespace quill {

class TRandom;

// The problem text for a problem number of the current stage or special lesson, ending
// with the end mark "空" and never over 255 Shift_JIS bytes. Stores the problem number;
// the problem cycle clears its repeat flag, takes the stage's RomajiStage and draws the
// number and progress mark.
Text GenerateProblem(LessonState& lessons, const ContentTables& tables, TRandom& random,
                     int32_t problemNumber);

// Four items a, b, c, d from the source; abcd repeated n - 1 times, then a a b b, then
// abcd once more: 32 items for n = 7, 24 for n = 5.
Text ShufflePattern(int32_t n, const std::function<Text()>& itemSource);

// Makes the three content orders; at program start.
void MakeContentOrders(ContentPositions& c, const ContentTables& tables, TRandom& random);
void MakeEndingOrder(ContentPositions& c, const ContentTables& tables, TRandom& random);
void MakeShortOrder(ContentPositions& c, const ContentTables& tables, TRandom& random);
void MakeLongOrder(ContentPositions& c, const ContentTables& tables, TRandom& random);

// On entering a stage: the combination stage restarts with a subject-and-place problem,
// the short-sentence stage moves on by one sentence, the long-sentence stage moves to the
// start of the next group.
void EnterContent(ContentPositions& c, const ContentTables& tables, TRandom& random, int32_t stage);
// Before each next problem of a regular stage.
void AdvanceContent(ContentPositions& c, const ContentTables& tables, TRandom& random,
                    int32_t stage);

// A revenge entry as typed: a small kana gets "！" in front, "っ" gets "！" after it, so
// that neither is read as part of its neighbour.
Text RevengeItem(const Text& entry);

}  // namespace quill
