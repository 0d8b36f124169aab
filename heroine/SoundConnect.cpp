#include "heroine/SoundConnect.h"

#include <map>
#include <memory>

#include "app/QuillMainU.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "typing/ProblemCycle.h"
#include "ui/Controls.h"

namespace quill {

namespace {

std::map<const TQuillMainFm*, std::unique_ptr<Sound>>& Registry() {
  static std::map<const TQuillMainFm*, std::unique_ptr<Sound>> sounds;
  return sounds;
}

const Control* CommonControl(ControlId id) {
  for (const Control& c : CommonControls())
    if (c.Id == id) return &c;
  return nullptr;
}

// The press animation of Down and Up. Their pictures hold part of the speed
// track, so the knob goes back on after every frame.
void FlashSpeedButton(TQuillMainFm& fm, Sound& s, ControlId id) {
  const Control* c = CommonControl(id);
  if (c == nullptr || c->Rects.empty()) return;
  auto p = std::make_unique<TPtn>(&fm.Screen.MainScreen, "1222210", c->Sheet, c->Rects.front(),
                                  &fm.Screen.ButtonSheet, &fm.Screen.BackBuffer);
  p->OnAfterDraw = [&s](TPtn&) { s.DrawSpeedSlider(); };
  fm.Screen.Patterns.Add(std::move(p));
}

}  // namespace

Sound& ConnectSound(TQuillMainFm& fm) {
  auto owned = std::make_unique<Sound>(SoundFields{fm.Plat(), fm.Screen.Patterns, ProgramSettings,
                                                   fm.ScreenMode, fm.MusicPlaying, &fm.Screen});
  Sound& s = *owned;
  Registry()[&fm] = std::move(owned);

  // The question voice lights the keys and moves the floating keyboard with
  // the character it reads.
  s.LightKey = [&fm](const std::vector<UnitCell>& cells, int p, int q) {
    if (fm.Panel) fm.Panel->ShowFingerHintForUnit(cells, p, q, fm.RecordState.Habits);
  };
  s.MarkReading = [&fm](int x, int y) {
    if (fm.Glyph) fm.Glyph->GlyphCursor = GlyphPoint{x, y};
  };
  s.IdleChatter = [&fm] {
    if (fm.AdvanceIdleChatter) fm.AdvanceIdleChatter();
  };
  fm.QuestionVoiceTick = [&s] { s.ReadingTick(); };

  // The problem cycle: the question voice when a problem is shown, the answer
  // voice (or its click) per completed character, the fixed short voices.
  if (fm.Cycle) {
    ProblemCycle::VoiceHooks& v = fm.Cycle->Voice;
    v.VoicePackPresent = [&s] { return s.VoicePackPresent(); };
    v.AnswerVoiceActive = [&s] { return s.AnswerVoiceActive(); };
    v.SayCharacter = [&s](int c) { s.SayCharacter(c); };
    v.StartReading = [&s](const std::vector<UnitCell>& cells,
                          const std::vector<std::pair<int, int>>& kanaCells) {
      s.StartReading(cells, kanaCells);
    };
  }

  // Music: the opening sequence and restoring the window start the current piece.
  fm.RestartMusic = [&s] { s.StartMusic(s.CurrentPiece()); };
  if (fm.Panel) {
    auto previous = fm.Panel->OnSwitchChanged;
    // Looked up at each call: this outlives a disconnected sound object.
    fm.Panel->OnSwitchChanged = [&fm, previous](int which, bool on) {
      Sound* sound = SoundOf(fm);
      if (which == kSwitchMusic && sound != nullptr) sound->MusicSwitched(on);
      if (previous) previous(which, on);
    };
  }

  // Voice speed: the slider, Down and Up, and their press-and-hold repeats.
  fm.VoiceSpeedStep = [&s](int delta) {
    return s.SetVoiceSpeed(ProgramSettings.VoiceSpeed + delta);
  };
  fm.SliderDragged = [&s](int x) { s.SliderDragged(x); };
  fm.ControlActions[ControlId::VoiceSlider] = [&fm, &s](int x, int, uint32_t) {
    s.SliderPressed(x);
    fm.HoldRepeatState = 2;
    fm.SetCursorShape(36);
    s.PlayEffect(kEffectConfirm);
  };
  auto speedButton = [&fm, &s](ControlId id, int delta, int holdState) {
    return [&fm, &s, id, delta, holdState](int, int, uint32_t) {
      FlashSpeedButton(fm, s, id);
      fm.HoldRepeatState = holdState;
      const bool moved = s.SetVoiceSpeed(ProgramSettings.VoiceSpeed + delta);
      s.PlayEffect(moved ? kEffectConfirm : kEffectRefuse);
    };
  };
  fm.ControlActions[ControlId::Down] = speedButton(ControlId::Down, -1, 10);
  fm.ControlActions[ControlId::Up] = speedButton(ControlId::Up, +1, 20);

  s.SetVoiceSpeed(ProgramSettings.VoiceSpeed);
  s.PrepareMusic();
  return s;
}

Sound* SoundOf(const TQuillMainFm& fm) {
  auto it = Registry().find(&fm);
  return it == Registry().end() ? nullptr : it->second.get();
}

void DisconnectSound(TQuillMainFm& fm) {
  if (Registry().erase(&fm) == 0) return;
  fm.QuestionVoiceTick = nullptr;
  fm.RestartMusic = nullptr;
  fm.VoiceSpeedStep = nullptr;
  fm.SliderDragged = nullptr;
  for (ControlId id : {ControlId::VoiceSlider, ControlId::Down, ControlId::Up})
    fm.ControlActions.erase(id);
  if (fm.Cycle) {
    ProblemCycle::VoiceHooks& v = fm.Cycle->Voice;
    v.VoicePackPresent = nullptr;
    v.AnswerVoiceActive = nullptr;
    v.SayCharacter = nullptr;
    v.StartReading = nullptr;
  }
}

}  // namespace quill
