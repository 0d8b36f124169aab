// The heroine: her picture seen through the shaped window in the middle of the
// main screen at the chosen viewpoint, her costumes and cup, the blinking eyes
// and their expressions, the mouth that follows every voice, her lines, the
// face close-up of the help screen and the editor, and the feeling meter that
// her mood follows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "heroine/HeroineLines.h"
#include "render/Surface.h"
#include "render/TPtnU.h"

namespace quill {

class TQuillMainFm;

inline constexpr int kPictureWidth = 700;
inline constexpr int kPictureHeight = 1008;
inline constexpr Rect kEyeRegion{185, 63, 153, 75};
inline constexpr Rect kMouthRegion{243, 139, 30, 30};
inline constexpr int kCupPatchX = 300;
inline constexpr int kCupPatchY = 425;
inline constexpr int kStartViewpoint = 3;
inline constexpr int kHighestViewpoint = 450 / 9;
// The columns of a costume any viewpoint shows: the picture window's widest
// band, 502 columns, moved two columns a viewpoint. The rest is never drawn
// and is not kept.
inline constexpr int kShownPictureWidth = 502 + 2 * kHighestViewpoint;
inline constexpr int kLowestCostume = -1;
inline constexpr int kHighestCostume = 99;
inline constexpr Rect kHeartMark{45, 159, 17, 14};
inline constexpr Rect kProblemBand{0, 220, 798, 374};
// The face close-up: the core rectangle of the picture and where it shows.
inline constexpr Rect kFaceCore{130, 55, 208, 114};
inline constexpr int kFacePanelX = 560;
inline constexpr int kFacePanelY = 332;

// The viewpoint as the hint titles show it: 3 - viewpoint, "+" before positive values.
std::string ViewpointShown(int viewpoint);

// The eye-loop script for one draw r (0..11) with the random lengths it needs.
std::string BlinkScript(int r, int firstPause, int closedPause);
// The mouth script of one character: its cell, a hold that shortens as the
// voice speeds up, then closed.
std::string CharacterMouthScript(int mouthClass, int voiceSpeed);

class Heroine {
 public:
  explicit Heroine(TQuillMainFm& fm);
  Heroine(const Heroine&) = delete;
  Heroine& operator=(const Heroine&) = delete;

  // ---- start-up ----
  // Her pictures, the expression the meter asks for, the picture window at the
  // starting viewpoint (once the back buffer exists), her eyes blinking.
  void StartUp();
  // The strips and costume 0; false when an embedded picture is missing.
  bool LoadPictures();
  // Sets the viewpoint and draws the picture window at full quality.
  void DrawAtViewpoint(int viewpoint);
  // The eyes blink on their own from now on (one loop for the whole run).
  void StartEyeLoop();

  // ---- picture window ----
  // Draws the picture through the window's outline into `target` with q rows
  // of every three (q = 1, 2, 3).
  void DrawPictureWindow(Surface& target, int quality) const;
  // Into BackBuffer; a full-quality redraw also goes into CleanScreen so that
  // every later restore from it shows the same costume and viewpoint.
  void RedrawPicture(int quality);
  void SetViewpoint(int delta, int quality);
  int Viewpoint() const { return viewpoint_; }
  // The eye and mouth regions on the screen, clipped at the outline's top;
  // `from` is the matching part of the picture. Empty when outside.
  Rect EyeScreenRect(Rect* from = nullptr) const;
  Rect MouthScreenRect(Rect* from = nullptr) const;
  // The heroine is on the screen in this mode (typing, slide, tea break).
  bool Visible() const;

  // ---- face close-up ----
  void DrawFacePanel();
  void FacePanelTick();

  // ---- eyes ----
  void SetExpression(int e);
  int Expression() const { return expression_; }
  // Back to the expression the meter shows.
  void RestoreExpression() { SetExpression(ExpressionOfMeter(Meter())); }

  // ---- mouth and lines ----
  // The mouth part of saying character c; answers the voice to play, which for
  // a long-vowel mark after a kana is that kana's long vowel (-16 … -11).
  int Mouth(int c);
  // Closed-mouth cell into the picture (and the screen when she is visible).
  void CloseMouth();
  // Starts line n's lips and voice (pattern group 1) and answers a wait pattern
  // one step longer than the lips, already on the pattern list: set its OnEnd.
  TPtn& SayLine(int n);
  int LastVowel() const { return lastVowel_; }

  // ---- occasions ----
  // The opening's greeting: line 500 with the voice files, else a 7-frame
  // wait; `then` follows either way (also when the speech is cut short).
  void OpeningGreeting(std::function<void()> then);
  // The stage introduction in mode 9 with the voice files: false without them
  // (the caller presents at once). `present` runs when both lines are spoken,
  // unless leaving the screen cancelled the chain (pattern group 1).
  bool AnnounceStage(std::function<void()> present);
  void ResetIdleChatter();
  void IdleChatterTick();
  int IdleChatterCount() const { return idleCount_; }
  // Seconds of work counted towards suggesting a tea break (the frame clock adds
  // them while the gauge reaction switch is on; the tea break resets them).
  int BreakSuggestionSeconds = 0;
  // After a problem finished with END and marked done: once 600 seconds have
  // been counted and the voice files exist, she suggests a break while a sign
  // points at the Tea button, then `then` runs; false (nothing happens) otherwise.
  bool CheckBreakSuggestion(std::function<void()> then);
  int IdleChatterThreshold() const { return idleThreshold_; }

  // ---- feeling meter ----
  int Meter() const;
  void SetMeter(int v);
  // A change by delta (the meter keys and the problem cycle), while the gauge
  // reaction switch is on.
  void ChangeMeter(int delta);
  void StartMeterSweep(bool rising);
  bool LastRising() const { return rising_; }

  // ---- costumes ----
  // With the heart mark and three passes of increasing density.
  void ChangeCostume(int direction);
  // At once, without the mark, at full quality into BackBuffer (F9).
  void ChangeCostumeNow(int direction);
  int Costume() const { return costume_; }
  bool CupOn() const { return cupOn_; }
  void SetCupOn(bool on) { cupOn_ = on; }
  bool CostumeChanged = false;
  // Costume i with the current cup state into `out`; false when it cannot be
  // loaded (missing or damaged file), `out` untouched then.
  bool LoadCostume(int i, Surface& out) const;

  // ---- view slide (High and Low) ----
  void SlidePressed(int delta);
  void SlideReleased();

  Surface Picture;
  std::array<Surface, 3> EyeStrips;
  Surface WorkingEyes;
  Surface MouthStrip;

 private:
  void RefreshEyes();
  void RefreshMouth();
  void StartMouth(std::string cells);
  // Steps the costume index by d (0 reloads) until one loads; keeps the eyes
  // and mouth the picture shows now.
  void StepCostume(int d);
  bool InTeaBreak() const;
  void Wait(int frames, int group, std::function<void(TPtn&)> then);

  TQuillMainFm& fm_;
  int viewpoint_ = kStartViewpoint;
  int expression_ = 1;
  int costume_ = 0;
  bool cupOn_ = true;
  bool rising_ = false;
  int lastVowel_ = -1;
  int mouthGeneration_ = 0;
  bool eyeLoopRunning_ = false;
  int idleCount_ = 0;
  int idleThreshold_ = 300;
};

}  // namespace quill
