/*
 * Keeps her whole picture in Picture and patches the current eye and mouth cells into it, so that
 * everything shown is cut from one surface. RedrawPicture copies it through the window's outline
 * into BackBuffer, while blinks and lip movements go from Picture straight to the screen. Timing
 * runs on the form's pattern list: waits without a picture chain the spoken lines, the costume
 * passes and the problem's return through OnEnd. Speech and its waits are in group 1, which
 * CancelPatterns(1) cuts short, so most callbacks test Cancelled first. LoadPictures has to come
 * before any drawing, as in StartUp.
 */
#include "heroine/Heroine.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Sound.h"
#include "lessons/StageCatalogue.h"
#include "records/Settings.h"
#include "render/Instruments.h"
#include "render/Pictures.h"
#include "screens/typing/TypingScreen.h"

namespace quill {

namespace {

constexpr int kOutlineTop = 4;
constexpr const char* kHeartScript = "23                         210123 21012321012101010";

std::string CostumeFileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "Quill%02d", i);
  return name;
}

// A region of the picture seen through the window: shifted, and clipped where
// it would rise above the outline.
Rect ShiftedRegion(const Rect& region, int viewpoint, Rect* from) {
  // The same offsets as in DrawPictureWindow; they must change together, or the moving eyes and
  // mouth would part from the face. At viewpoint 3 the eye region lands at (327, 40).
  Rect to{region.X + 148 - 2 * viewpoint, region.Y + 4 - 9 * viewpoint, region.W, region.H};
  Rect src = region;
  if (to.Y < kOutlineTop) {
    // At viewpoint 10 the eyes would start at row -23, so 27 rows are cut from both rectangles: 48
    // rows remain, taken from picture row 90 and shown at row 4.
    const int cut = kOutlineTop - to.Y;
    to.Y += cut;
    to.H -= cut;
    src.Y += cut;
    src.H -= cut;
  }
  // Nothing is left below the outline's top, for the eyes from viewpoint 16 on and for the mouth
  // from 19 on; callers see an empty rectangle and skip the blit.
  if (to.H <= 0) to = src = Rect{};
  if (from != nullptr) *from = src;
  return to;
}

}  // namespace

std::string ViewpointShown(int viewpoint) {
  const int shown = kStartViewpoint - viewpoint;
  return (shown > 0 ? "+" : "") + std::to_string(shown);
}

// Of the twelve draws, 0 gives a double blink, 1 to 4 a single blink after a further 32 blanks,
// and the rest a quick one. Only the double blink uses closedPause. The closing r leads to
// OnRepeat, where the next script is picked.
std::string BlinkScript(int r, int firstPause, int closedPause) {
  if (r == 0) return Spaces(firstPause) + Spaces(10) + "1 2  " + Spaces(closedPause) + "  10r";
  if (r <= 4) return Spaces(firstPause) + Spaces(32) + "1 2  10r";
  return Spaces(firstPause) + "12 10r";
}

std::string CharacterMouthScript(int mouthClass, int voiceSpeed) {
  // Speeds 24 to 28 shorten the hold from 5 blanks to 1, and 29 and 30 drop it; other speeds keep
  // 6. Class 2 at speed 26 gives "3", three blanks and "0".
  int hold = 6;
  if (voiceSpeed >= 24 && voiceSpeed <= 28) hold = 28 - voiceSpeed + 1;
  if (voiceSpeed == 29 || voiceSpeed == 30) hold = 0;
  return std::string(1, static_cast<char>('1' + mouthClass)) + std::string(hold, ' ') + "0";
}

Heroine::Heroine(TQuillMainFm& fm) : fm_(fm) {}

// ---- start-up ---------------------------------------------------------------

bool Heroine::LoadPictures() {
  // A picture that fails to load only clears this flag; the others are still tried, so she appears
  // with whatever could be read.
  bool ok = true;
  auto load = [&ok](const char* name, Surface& into) {
    std::unique_ptr<Surface> s = LoadJpegResource(name);
    if (s && !s->Empty())
      into = std::move(*s);
    else
      ok = false;
  };
  for (int e = 0; e < 3; ++e) load(e == 0 ? "charp0" : e == 1 ? "charp1" : "charp2", EyeStrips[e]);
  load("charm1", MouthStrip);
  WorkingEyes = EyeStrips[1];
  Surface costume;
  if (LoadCostume(0, costume))
    Picture = std::move(costume);
  else
    ok = false;
  // Without costume 0 a blank surface takes its place, so the eye and mouth cells still have
  // somewhere to be copied.
  if (Picture.Empty()) Picture = Surface(kShownPictureWidth, kPictureHeight);
  costume_ = 0;
  return ok;
}

void Heroine::StartUp() {
  LoadPictures();
  // Comes after the strips are loaded and before the first window drawing, so the eyes in that
  // drawing already fit the meter.
  SetExpression(ExpressionOfMeter(fm_.FeelingMeter));
  if (!fm_.Screen.BackBuffer.Empty()) {
    DrawAtViewpoint(kStartViewpoint);
    fm_.Screen.Repaint();
  }
  StartEyeLoop();
}

void Heroine::DrawAtViewpoint(int viewpoint) {
  viewpoint_ = std::clamp(viewpoint, 0, kHighestViewpoint);
  RedrawPicture(3);
}

void Heroine::StartEyeLoop() {
  // The flag is not cleared again, so a second call cannot add a second loop blinking over the
  // first.
  if (eyeLoopRunning_) return;
  eyeLoopRunning_ = true;
  auto pick = [this] {
    const int r = fm_.Rng.Random(12);
    const int first = fm_.Rng.Random(r == 0 ? 20 : r <= 4 ? 64 : 16);
    const int closed = r == 0 ? fm_.Rng.Random(12) : 0;
    return BlinkScript(r, first, closed);
  };
  // The loop holds the addresses of WorkingEyes and Picture. Both may be given new contents while
  // it runs, which is how a new expression or costume reaches it, but the objects themselves must
  // stay in place.
  auto p = std::make_unique<TPtn>(nullptr, pick(), Rect{0, 0, kEyeRegion.W, kEyeRegion.H},
                                  kEyeRegion, &WorkingEyes, &Picture);
  p->DrawMode = 2;
  p->OnRepeat = [pick](TPtn& sender) { sender.Script = pick(); };
  p->OnAfterDraw = [this](TPtn&) { RefreshEyes(); };
  fm_.Screen.Patterns.Add(std::move(p));
}

// ---- picture window ---------------------------------------------------------

void Heroine::DrawPictureWindow(Surface& target, int quality) const {
  // Rows skipped at quality 1 or 2 keep what the target held before. Passes 1, 2 and 3 in turn
  // therefore dissolve the old picture into the new one.
  const int q = std::clamp(quality, 1, 3);
  // The limits fit the picture exactly: at viewpoint 50 the widest band ends at column 602, the
  // width kept, and the last band at row 1008, the picture's height.
  const int ox = 148 - 2 * viewpoint_;
  const int oy = 4 - 9 * viewpoint_;
  auto rows = [&](int x, int y, int w, int h) {
    if (h > 0) target.Copy(Picture, Rect{x - ox, y - oy, w, h}, x, y);
  };
  // The widening top: 96 strips three rows apart.
  const int upperSkip = q == 3 ? 0 : 1;
  // Strip k starts at row 4 + 3k and grows a column on each side: k = 0 is 310 wide at x 244, k =
  // 95 is 500 wide at x 149, ending just above the 502-column band at row 292.
  for (int k = 0; k <= 95; ++k) rows(244 - k, 4 + 3 * k + upperSkip, 310 + 2 * k, q);
  // The widest band.
  rows(148, q == 3 ? 292 : 293, 502, q == 1 ? 1 : q == 2 ? 2 : 4);
  // The narrowing bottom and its last band.
  for (int k = 1; k <= 88; ++k) rows(148 + k, 293 + 3 * k, 502 - 2 * k, q);
  rows(237, 560, 324, q == 1 ? 1 : 2);
}

void Heroine::RedrawPicture(int quality) {
  DrawPictureWindow(fm_.Screen.BackBuffer, quality);
  // Partial passes stay out of CleanScreen, so a restore cannot bring back a half-changed picture.
  if (quality >= 3 && !fm_.Screen.CleanScreen.Empty())
    DrawPictureWindow(fm_.Screen.CleanScreen, quality);
}

void Heroine::SetViewpoint(int delta, int quality) {
  viewpoint_ = std::clamp(viewpoint_ + delta, 0, kHighestViewpoint);
  RedrawPicture(quality);
}

Rect Heroine::EyeScreenRect(Rect* from) const {
  return ShiftedRegion(kEyeRegion, viewpoint_, from);
}

Rect Heroine::MouthScreenRect(Rect* from) const {
  return ShiftedRegion(kMouthRegion, viewpoint_, from);
}

bool Heroine::Visible() const {
  return IsHeroineVisible(fm_.ScreenMode);
}

void Heroine::RefreshEyes() {
  if (!Visible()) return;
  Rect from;
  const Rect to = EyeScreenRect(&from);
  // BackBuffer is bypassed and keeps the eyes of the last RedrawPicture until the next one.
  if (!to.Empty()) fm_.Screen.BlitToScreen(Picture, from, to);
}

void Heroine::RefreshMouth() {
  if (!Visible()) return;
  Rect from;
  const Rect to = MouthScreenRect(&from);
  if (!to.Empty()) fm_.Screen.BlitToScreen(Picture, from, to);
}

// ---- face close-up ----------------------------------------------------------

void Heroine::DrawFacePanel() {
  Surface& back = fm_.Screen.BackBuffer;
  // Where the picture sits behind the panel.
  constexpr int kPictureDx = 430;
  // The offsets are the panel's corner minus that of kFaceCore (560 - 130 and 332 - 55), so this
  // drawing and FacePanelTick line up.
  constexpr int kPictureDy = 277;
  auto rows = [&](int y, int h, int w) {
    back.Copy(Picture, Rect{560 - kPictureDx, y - kPictureDy, w, h}, 560, y);
  };
  rows(332, 1, 208);
  // The right edge slants out from 208 columns to 227 and back to 208; the strips add up to 1 + 54
  // + 2 + 57 = 114 rows, the height of kFaceCore.
  for (int b = 0; b < 18; ++b) rows(333 + 3 * b, 3, 209 + b);
  rows(387, 2, 227);
  for (int b = 0; b < 19; ++b) rows(389 + 3 * b, 3, 226 - b);
}

// Refreshes the core rectangle only, which is enough for blinks and speech because the eye and
// mouth regions lie wholly inside it. The slanted margin to its right stays as DrawFacePanel left
// it.
void Heroine::FacePanelTick() {
  fm_.Screen.BlitToScreen(Picture, kFaceCore,
                          Rect{kFacePanelX, kFacePanelY, kFaceCore.W, kFaceCore.H});
}

// ---- eyes -------------------------------------------------------------------

void Heroine::SetExpression(int e) {
  expression_ = std::clamp(e, 0, 2);
  WorkingEyes = EyeStrips[static_cast<size_t>(expression_)];
  // The strip's first cell goes in at once; otherwise the old expression would stay until the eye
  // loop next draws.
  Picture.Copy(WorkingEyes, Rect{0, 0, kEyeRegion.W, kEyeRegion.H}, kEyeRegion.X, kEyeRegion.Y);
  RefreshEyes();
}

// ---- mouth and lines --------------------------------------------------------

void Heroine::StartMouth(std::string cells) {
  // Each mouth remembers its number, and only the holder of the latest one may draw or close the
  // mouth. Starting a new mouth thus retires the old one without searching the pattern list.
  const int generation = ++mouthGeneration_;
  auto p =
      std::make_unique<TPtn>(nullptr, std::move(cells), Rect{0, 0, kMouthRegion.W, kMouthRegion.H},
                             kMouthRegion, &MouthStrip, &Picture);
  p->DrawMode = 2;
  p->Group = 1;
  // A newer mouth takes over: this one stops drawing at once.
  p->OnBeforeDraw = [this, generation](TPtn& sender) {
    if (generation != mouthGeneration_) {
      sender.Frame = -1;
      sender.Finished = true;
    }
  };
  p->OnAfterDraw = [this](TPtn&) { RefreshMouth(); };
  // Cut short (leaving a screen): the mouth must not stay open.
  p->OnEnd = [this, generation](TPtn& sender) {
    // If a newer mouth has already taken over, the cancelled one leaves it alone.
    if (sender.Cancelled && generation == mouthGeneration_) CloseMouth();
  };
  fm_.Screen.Patterns.Add(std::move(p));
}

int Heroine::Mouth(int c) {
  // After a kana ending on class 2 the mark 36 becomes -14. With no vowel remembered it stays 36.
  if (c == 36 && lastVowel_ >= 0 && lastVowel_ <= 5) c = lastVowel_ - 16;
  const int m = MouthClass(c);
  // The short voices from -11 down keep their vowel too, so a second mark in a row prolongs the
  // same one; any other character forgets it.
  lastVowel_ = (c >= kFirstKanaUnit || c <= -11) ? m : -1;
  StartMouth(CharacterMouthScript(m, ProgramSettings.VoiceSpeed));
  return c;
}

void Heroine::CloseMouth() {
  // Raised before the copy, so that a mouth still on the pattern list cannot open it again.
  ++mouthGeneration_;
  Picture.Copy(MouthStrip, Rect{0, 0, kMouthRegion.W, kMouthRegion.H}, kMouthRegion.X,
               kMouthRegion.Y);
  RefreshMouth();
}

TPtn& Heroine::SayLine(int n) {
  const std::optional<std::string_view> lips = LipStringOf(n);
  if (lips) StartMouth(LipCells(*lips));
  fm_.Audio().PlayVoice(n);
  // A line without lips gets an empty script, so its wait ends almost at once and does not last as
  // long as the voice.
  auto wait = std::make_unique<TPtn>(nullptr, Spaces(lips ? static_cast<int>(lips->size()) : 0),
                                     Rect{}, Rect{}, nullptr, nullptr);
  wait->Group = 1;
  return fm_.Screen.Patterns.Add(std::move(wait));
}

void Heroine::Wait(int frames, int group, std::function<void(TPtn&)> then) {
  // A pattern takes one step more than its script has blanks, hence frames - 1; frames must be at
  // least 1. The callback also runs when the wait is cancelled, so it has to test Cancelled itself
  // if that matters.
  auto p = std::make_unique<TPtn>(nullptr, Spaces(frames - 1), Rect{}, Rect{}, nullptr, nullptr);
  p->Group = group;
  p->OnEnd = [then = std::move(then)](TPtn& sender) { then(sender); };
  fm_.Screen.Patterns.Add(std::move(p));
}

// ---- occasions --------------------------------------------------------------

void Heroine::OpeningGreeting(std::function<void()> then) {
  if (ProgramSettings.VoiceStartPresent) {
    SayLine(line::kGreeting).OnEnd = [then](TPtn&) {
      if (then) then();
    };
    return;
  }
  // Group 0 keeps this wait out of reach of CancelPatterns(1).
  Wait(7, 0, [then](TPtn&) {
    if (then) then();
  });
}

bool Heroine::AnnounceStage(std::function<void()> present) {
  if (!ProgramSettings.VoiceStartPresent) return false;
  // The mode changes at once, while the problem band is cleared only after the wait. Both lines
  // are looked up when they are spoken, so they follow the stage current at that moment.
  fm_.ScreenMode = mode::kStageIntroduction;
  Wait(4, 1, [this, present](TPtn& w) {
    if (w.Cancelled) return;
    fm_.Screen.Patterns.CancelPatterns(1);
    fm_.Screen.RestoreFromClean(kProblemBand);
    fm_.Screen.ShowBack(kProblemBand);
    SayLine(AnnouncementLines(fm_.Lessons.Stage).InputLine).OnEnd = [this, present](TPtn& w1) {
      if (w1.Cancelled) return;
      SayLine(AnnouncementLines(fm_.Lessons.Stage).KindLine).OnEnd = [present](TPtn& w2) {
        if (!w2.Cancelled && present) present();
      };
    };
  });
  return true;
}

void Heroine::ResetIdleChatter() {
  idleCount_ = 0;
  idleThreshold_ = 300;
}

void Heroine::IdleChatterTick() {
  // With either switch off the count stands still rather than starting over.
  if (!ProgramSettings.GaugeReactionOn || !ProgramSettings.VoiceStartPresent) return;
  if (++idleCount_ < idleThreshold_) return;
  idleCount_ = 0;
  // The first remark comes after 300 ticks, later ones after a random number below 300 but at
  // least 60.
  idleThreshold_ = std::max(fm_.Rng.Random(300), 300 / 5);
  SayLine(line::kIdleChatter + fm_.Rng.Random(3));
}

bool Heroine::CheckBreakSuggestion(std::function<void()> then) {
  if (BreakSuggestionSeconds < 600 || !ProgramSettings.VoiceStartPresent) return false;
  // Cleared before she speaks, so a suggestion that gets cut short still uses up the 600 seconds.
  BreakSuggestionSeconds = 0;
  fm_.Screen.Repaint();
  Wait(6, 1, [this, then](TPtn& w) {
    if (w.Cancelled) return;
    // The sign lives in BackBuffer outside the window's shape; it is only ever
    // shown on the window, so BackBuffer keeps the normal screen.
    std::string script;
    for (int i = 0; i < 5; ++i) script += "!  3  00  !  4  00 !  3  00  !  4  00 ";
    // Two pieces make up one sign. Each moves by the same (-626, +446) from source to target, so
    // they still join where they are shown.
    const Rect signs[2][2] = {{{735, 51, 63, 13}, {109, 497, 63, 13}},
                              {{763, 64, 7, 23}, {137, 510, 7, 23}}};
    for (const auto& sign : signs) {
      auto p = std::make_unique<TPtn>(&fm_.Screen.MainScreen, script, sign[0], sign[1],
                                      &fm_.Screen.BackBuffer, &fm_.Screen.BackBuffer);
      p->Group = 1;
      fm_.Screen.Patterns.Add(std::move(p));
    }
    SayLine(line::kBreakSuggestion).OnEnd = [then](TPtn& spoken) {
      if (!spoken.Cancelled && then) then();
    };
  });
  return true;
}

// ---- feeling meter ----------------------------------------------------------

int Heroine::Meter() const {
  return fm_.FeelingMeter;
}

void Heroine::SetMeter(int v) {
  // A reference, so the subtraction below changes the stored meter itself.
  int& current = fm_.FeelingMeter;
  // A full meter counts from ten lower (the costume has already changed).
  if (current >= kMeterCells) {
    // Both values drop by ten, so the requested change keeps its size. One more point on a full
    // meter leaves it nine below full, and the costume does not change again.
    v -= 10;
    current -= 10;
  }
  v = std::max(v, 1);
  if (v >= kMeterCells) {
    v = kMeterCells;
    ChangeCostume(+1);
  }
  if (v != current) {
    // Only crossing a band, such as 30 to 31, sets the expression; a change within a band leaves a
    // temporary one alone.
    if (ExpressionOfMeter(v) != ExpressionOfMeter(current)) SetExpression(ExpressionOfMeter(v));
    rising_ = v > current;
    current = v;
    StartMeterSweep(rising_);
  }
  if (fm_.Panel) fm_.Panel->DrawMeter();
}

void Heroine::ChangeMeter(int delta) {
  if (!ProgramSettings.GaugeReactionOn) return;
  SetMeter(Meter() + delta);
}

void Heroine::StartMeterSweep(bool rising) {
  if (!fm_.Panel) return;
  auto p = std::make_unique<TPtn>(nullptr, Spaces(41), Rect{}, Rect{}, nullptr, nullptr);
  p->OnBeforeDraw = [this, rising](TPtn& sender) {
    // Looked up again at each step, since the panel may be gone before the sweep ends.
    Instruments* panel = fm_.Panel.get();
    if (panel == nullptr) return;
    const int s = sender.Position;
    if (rising) {
      // Each step restores the cell just left and inverts the next. At position 5 a rising sweep
      // restores cell 4 and inverts 5; a falling one restores 38 and inverts 37.
      panel->DrawMeterCell(s - 1, MeterStyle::Normal);
      panel->DrawMeterCell(s, MeterStyle::Inverted);
    } else {
      panel->DrawMeterCell(43 - s, MeterStyle::Normal);
      panel->DrawMeterCell(42 - s, MeterStyle::Inverted);
    }
  };
  fm_.Screen.Patterns.Add(std::move(p));
}

// ---- costumes ---------------------------------------------------------------

bool Heroine::LoadCostume(int i, Surface& out) const {
  if (i == 0 || i == -1) {
    std::unique_ptr<Surface> s = LoadJpegResource(i == 0 ? "char0" : "char1", kShownPictureWidth);
    if (!s || s->Empty()) return false;
    // The embedded pictures already show the cup, so only its absence needs a patch. Costumes from
    // files get one either way: number 7 takes "Quill07u" with the cup and "Quill07t" without.
    if (!cupOn_) DrawJpegResource(i == 0 ? "char0t" : "char1t", *s, kCupPatchX, kCupPatchY);
    out = std::move(*s);
    return true;
  }
  // The range test must come first, because i indexes CostumeFilePresent.
  if (i < 1 || i > kHighestCostume || !fm_.CostumeFilePresent[static_cast<size_t>(i)]) return false;
  Surface s(kPictureWidth, kPictureHeight);
  const std::string name = CostumeFileName(i);
  if (!DrawJpegFile(fm_.Plat(), name, s, 0, 0)) return false;
  // A missing or damaged patch is simply not drawn.
  DrawJpegFile(fm_.Plat(), name + (cupOn_ ? "u" : "t"), s, kCupPatchX, kCupPatchY);
  // The file is decoded at its full 700 columns and then cut to the 602 any viewpoint can show.
  // `out` is assigned only here, after everything that can fail.
  out = std::move(*CopySurface(s, Rect{0, 0, kShownPictureWidth, kPictureHeight}));
  return true;
}

void Heroine::StepCostume(int d) {
  // Saved before the picture is replaced, so a costume change in mid-blink or mid-word does not
  // make the face jump.
  Surface eyes(kEyeRegion.W, kEyeRegion.H);
  Surface mouth(kMouthRegion.W, kMouthRegion.H);
  eyes.Copy(Picture, kEyeRegion, 0, 0);
  mouth.Copy(Picture, kMouthRegion, 0, 0);
  Surface next;
  if (d == 0) {
    if (!LoadCostume(costume_, next)) return;
  } else {
    CostumeChanged = true;
    int i = costume_;
    bool loaded = false;
    // Up to 101 tries cover each index from -1 to 99 once, wrapping at both ends and finishing on
    // the current costume, so the search ends even if no other one loads.
    for (int tries = 0; tries <= kHighestCostume - kLowestCostume && !loaded; ++tries) {
      i += d > 0 ? 1 : -1;
      if (i > kHighestCostume) i = kLowestCostume;
      if (i < kLowestCostume) i = kHighestCostume;
      loaded = LoadCostume(i, next);
    }
    if (!loaded) return;
    costume_ = i;
  }
  Picture = std::move(next);
  Picture.CopyWhole(eyes, kEyeRegion.X, kEyeRegion.Y);
  Picture.CopyWhole(mouth, kMouthRegion.X, kMouthRegion.Y);
}

bool Heroine::InTeaBreak() const {
  return IsTeaBreak(fm_.ScreenMode);
}

void Heroine::ChangeCostume(int direction) {
  fm_.Screen.Patterns.Add(std::make_unique<TPtn>(
      &fm_.Screen.MainScreen, kHeartScript, Rect{57, 77, kHeartMark.W, kHeartMark.H}, kHeartMark,
      &fm_.Screen.GaugeSheet, &fm_.Screen.BackBuffer));
  auto restoreBand = [this] {
    // The tea break has no problem band to clear, so its patterns and its screen are left alone.
    if (InTeaBreak()) return;
    fm_.Screen.Patterns.CancelPatterns(1);
    fm_.Screen.RestoreFromClean(kProblemBand);
  };
  // A screen that has come up meanwhile is not drawn over; the clean copy
  // still gets the new costume for the return to the typing screen.
  auto pass = [this, restoreBand](int q) {
    if (Visible()) {
      restoreBand();
      RedrawPicture(q);
      fm_.Screen.Repaint();
    } else if (q == 3 && !fm_.Screen.CleanScreen.Empty()) {
      DrawPictureWindow(fm_.Screen.CleanScreen, 3);
    }
  };
  // The three waits start together and end after 2, 3 and 4 frames. The costume is swapped in the
  // first, before any pass draws. In group 0 they outlive the CancelPatterns(1) that each pass may
  // call.
  Wait(2, 0, [this, direction, pass](TPtn&) {
    StepCostume(direction);
    pass(1);
  });
  for (int q = 2; q <= 3; ++q) Wait(q + 1, 0, [pass, q](TPtn&) { pass(q); });
}

void Heroine::ChangeCostumeNow(int direction) {
  StepCostume(direction);
  CostumeChanged = true;
  // Only the buffers are redrawn; bringing them to the screen is left to the caller.
  RedrawPicture(3);
}

// ---- view slide -------------------------------------------------------------

void Heroine::SlidePressed(int delta) {
  const bool tea = InTeaBreak();
  if (!tea) {
    if (fm_.SetupPending) return;
    if (fm_.Panel) fm_.Panel->DrawKeyboardFrame(1);
    fm_.ScreenMode = mode::kViewSlide;
    // Patterns go before the band is restored, so none of them draws over the cleared band. The
    // tea break skips all this and keeps its mode.
    fm_.Screen.Patterns.CancelPatterns(1);
    fm_.Screen.RestoreFromClean(kProblemBand);
  }
  fm_.HoldRepeatState = delta < 0 ? hold::kHighPressed : hold::kLowPressed;
  SetViewpoint(delta, 3);
  fm_.Screen.Repaint();
  if (const Control* c =
          FindControl(TypingControls(), delta < 0 ? ControlId::High : ControlId::Low)) {
    fm_.Screen.Patterns.Add(std::make_unique<TPtn>(&fm_.Screen.MainScreen, "1222210", c->Sheet,
                                                   c->Rects.front(), &fm_.Screen.ButtonSheet,
                                                   &fm_.Screen.BackBuffer));
  }
  fm_.PlayEffect(0);
  fm_.SetCursorShape(pointer::kPressed);
}

void Heroine::SlideReleased() {
  if (InTeaBreak()) {
    RedrawPicture(3);
    // The bounding rectangle of the window's outline, rows 4 to 561.
    fm_.Screen.ShowBack(Rect{148, 4, 502, 558});
    return;
  }
  fm_.Screen.Patterns.CancelPatterns(1);
  fm_.Screen.RestoreFromClean(kProblemBand);
  RedrawPicture(3);
  // Taken after the band is restored and the picture redrawn, so that no remains of a problem
  // enter the clean copy. The problem itself returns three frames later, unless the wait is
  // cancelled.
  fm_.Screen.TakeCleanScreen();
  fm_.Screen.Repaint();
  Wait(3, 1, [this](TPtn& w) {
    if (!w.Cancelled) fm_.Typing().Cycle().Represent();
  });
}

}  // namespace quill
