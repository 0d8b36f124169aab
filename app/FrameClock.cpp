// The 50 ms frame clock, the work clock, the paint handler, press-and-hold
// repeats and the animated pointer.
#include <cstdio>
#include <cstdlib>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "records/Settings.h"
#include "records/StageScores.h"
#include "render/Glyphs.h"

namespace quill {

// Turns platform timer events into frames, and moves the hold repeats and the pointer along with
// them. Once at least 45 ms have passed since the last step, FrameStep runs the patterns, the
// current screen's work, the hold repeat and the pointer, in that order. Mouse handling meets it
// in shared fields: a press leaves a HoldRepeatState for HoldRepeatStep, and a move sets the
// PointerSwing and PointerHeading that PointerAnimationStep plays out as cursor shapes.
// WorkClockTick measures against the tick recorded here.
void TQuillMainFm::Timer1Timer() {
  if (ShuttingDown) return;
  LastTimerTick = platform_.TickCount();
  if (FrameDue(LastTimerTick, LastStepTick)) {
    FrameStep();
    // The tick was read before the step, so the time the step itself takes counts towards the next
    // interval.
    LastStepTick = LastTimerTick;
  }
}

void TQuillMainFm::FrameStep() {
  // 1. Pattern objects; those added by callbacks step from the next frame.
  Screen.Patterns.StepAll();
  // 2. The feeling meter shimmers now and then.
  if (Rng.Random(20) == 0) heroine_->StartMeterSweep(heroine_->LastRising());
  // 3. Per screen mode: the screen's own work (the question voice and the start
  // plate, the work clock and the unit timer), her face beside help and editor.
  if (TScreen* screen = ScreenOwning(ScreenMode)) screen->FrameStep();
  if (ShowsFacePanel(ScreenMode)) heroine_->FacePanelTick();
  // 4. Press and hold.
  HoldRepeatStep();
  // 5. The pointer.
  PointerAnimationStep();
}

void TQuillMainFm::HoldRepeatStep() {
  const int h = HoldRepeatState;
  if (IsHoldDelay(h)) {
    ++HoldRepeatState;
    return;
  }
  switch (h) {
    case hold::kDownRepeat:
    case hold::kUpRepeat:
      if (sound_->SetVoiceSpeed(ProgramSettings.VoiceSpeed + (h == hold::kDownRepeat ? -1 : +1))) {
        // Only a successful step moves the state back by one. After a refusal it stays, and the
        // next frame tries again.
        HoldRepeatState = h - 1;
        PlayEffect(4);
      }
      break;
    case hold::kBackRepeat:
    case hold::kNextRepeat:
      // SetupPending is tested first, so ChangeStage is not called while a setup is pending.
      if (!SetupPending &&
          ChangeStage(Lessons.Stage.CurrentStage + (h == hold::kBackRepeat ? -1 : +1))) {
        HoldRepeatState = h - 1;
        PlayEffect(4);
      }
      break;
    case hold::kHighSliding:
    case hold::kLowSliding:
      heroine_->SetViewpoint(h == hold::kHighSliding ? -1 : +1, 3);
      Screen.Repaint();
      break;
    default:
      break;
  }
}

void TQuillMainFm::DrawWorkClock() {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", WorkSeconds / 3600, (WorkSeconds / 60) % 60,
                WorkSeconds % 60);
  Glyph->DrawNumber(text, 121, 143, 105);
}

void TQuillMainFm::WorkClockTick() {
  if (LastTimerTick - LastSecondTick < 1000) return;
  // Counting restarts from the current tick, so a long stall adds one second, not several.
  LastSecondTick = LastTimerTick;
  // The clock stops at 9:59:59 (35999 s), while the minute counter below goes on.
  if (WorkSeconds < 35999) {
    ++WorkSeconds;
    if (ProgramSettings.GaugeReactionOn) ++heroine_->BreakSuggestionSeconds;
  }
  DrawWorkClock();
  if (++MinuteCounter >= 60) {
    MinuteCounter = 0;
    AddWorkMinute(CurrentStage);
  }
}

void TQuillMainFm::FormPaint() {
  if (ShuttingDown) return;
  Screen.Repaint();
  // A paint while the window is marked minimised and the timer is stopped counts as a restore;
  // without the timer no frame would step.
  if (Minimised && !platform_.TimerRunning() && !ShuttingDown) RestoreHandler();
}

void TQuillMainFm::StartPlateBlinkStep() {
  // Drawn straight on the window; BackBuffer never holds the blink frames.
  ++StartBlinkCount;
  // The count runs 1 to 24 and wraps to 1, so 0 comes up only on the first call after -1. In each
  // round the plate blinks at 9 to 11 and 15 to 17, and 12 and 18 put the plain picture back.
  if (StartBlinkCount > 24) StartBlinkCount = 1;
  const Rect plate{45, 267, 91, 31};
  switch (StartBlinkCount) {
    case 0:
    case 12:
    case 18:
      Screen.ShowBack(plate);
      break;
    case 9:
    case 11:
    case 15:
    case 17:
      Screen.MainScreen.Show(Screen.ButtonSheet, Rect{162, 0, 91, 31}, plate.X, plate.Y);
      break;
    case 10:
    case 16:
      Screen.MainScreen.Show(Screen.ButtonSheet, Rect{253, 0, 91, 31}, plate.X, plate.Y);
      break;
    default:
      break;
  }
}

void TQuillMainFm::SetCursorShape(int number) {
  if (number == cursor_) return;
  cursor_ = number;
  platform_.SetCursor(number);
}

void TQuillMainFm::ResetPointer() {
  PointerSwing = 0;
  PointerSwingDir = 0;
  PointerMoved = false;
  SetCursorShape(PointerParked ? 34 : 3);
}

void TQuillMainFm::PointerAnimationStep() {
  const int c = cursor_;
  if (c >= 1 && c <= 30) {
    // Shapes 1 to 30 are six headings of five frames; shape 8 is frame 2 of the group that starts
    // at 6.
    int p = (c - 1) % 5;
    // A swing leans the frame one way until it is used up, then PointerSwingDir carries it across
    // to the other side and back to the middle. From frame 2 with swing -2 the frames are 1, 0, 1,
    // 2, 3, 4, 3, 2.
    if (PointerSwing >= -10 && PointerSwing <= -1) {
      PointerSwingDir = +1;
      p = p - 1 < 0 ? 0 : p - 1;
      PointerSwing += 1;
    } else if (PointerSwing >= 1 && PointerSwing <= 10) {
      PointerSwingDir = -1;
      p = p + 1 > 4 ? 4 : p + 1;
      PointerSwing -= 1;
    } else {
      PointerHeadingVotes = 0;
      if (PointerSwingDir == -1) {
        p -= 1;
        if (p < 0) {
          PointerSwingDir = 0;
          p = 1;
        }
      } else if (PointerSwingDir == +1) {
        p += 1;
        if (p > 4) {
          PointerSwingDir = 0;
          p = 3;
        }
      } else {
        p = 2;
        // At rest, the next move only sets a new starting point, so no jump is measured from an
        // old position.
        PointerMoved = false;
      }
    }
    int base;
    switch (PointerHeading) {
      case 0:
        base = 1;
        break;
      case -1:
        base = 6;
        break;
      case 1:
        base = 11;
        break;
      case -2:
        base = 16;
        break;
      case 2:
        base = 21;
        break;
      default:
        base = 26;
        break;
    }
    SetCursorShape(base + p);
  } else if (c == 31) {
    // Parking runs 31, 32, 33, 34 and stays there; unparking runs 33, 32, 31 and then 3, the
    // middle frame of heading 0.
    if (PointerParked) {
      SetCursorShape(32);
    } else {
      PointerSwing = 0;
      PointerSwingDir = 0;
      PointerHeading = 0;
      PointerHeadingVotes = 0;
      SetCursorShape(3);
    }
  } else if (c == 32 || c == 33) {
    SetCursorShape(PointerParked ? c + 1 : c - 1);
  }
}

void TQuillMainFm::PointerHeadingFromMove(int x, int y) {
  if (!PointerMoved) {
    PointerMoved = true;
    LastPointerX = x;
    LastPointerY = y;
    return;
  }
  if (x == LastPointerX && y == LastPointerY) return;
  const int dx = x - LastPointerX;
  const int dy = y - LastPointerY;
  // Steep moves only: dx 2 with dy -9 is vertical (8 < 9), dx 2 with dy -8 is not.
  const bool vertical = 4 * std::abs(dx) < std::abs(dy);
  int b, a;
  if (dy <= 0) {
    if (vertical) {
      b = 3;
      a = 0;
    } else if (dx < 0) {
      b = -2;
      a = 1;
    } else {
      b = 2;
      a = -1;
    }
  } else {
    if (vertical) {
      b = 0;
      a = 3;
    } else if (dx < 0) {
      b = -1;
      a = 2;
    } else {
      b = 1;
      a = -2;
    }
  }
  int candidate;
  // b and a are the two headings on the line of the move, and the opposite move swaps them. Moving
  // along b swings by -2; otherwise a is the candidate and the swing is +2.
  if (PointerHeading == b) {
    candidate = b;
    PointerSwing = -2;
  } else {
    candidate = a;
    PointerSwing = +2;
  }
  if (candidate == PointerHeading) {
    PointerHeadingVotes = PointerHeadingVotes + 1 > 1 ? 1 : PointerHeadingVotes + 1;
  } else if (PointerHeadingVotes <= -2) {
    PointerHeading = candidate;
    PointerHeadingVotes = 0;
  } else {
    PointerHeadingVotes -= 1;
  }
  LastPointerX = x;
  LastPointerY = y;
}

}  // namespace quill
