// The main window object: owns every surface, list and screen field of the
// program, and receives every platform event.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lessons/LessonState.h"
#include "lessons/Random.h"
#include "platform/Platform.h"
#include "records/RecordFiles.h"
#include "render/Compositor.h"
#include "render/Surface.h"
#include "ui/Controls.h"

namespace quill {

class Glyphs;
class Instruments;
class ProblemCycle;

class TQuillMainFm : public PlatformEventSink {
 public:
  explicit TQuillMainFm(Platform& platform);
  ~TQuillMainFm() override;
  TQuillMainFm(const TQuillMainFm&) = delete;
  TQuillMainFm& operator=(const TQuillMainFm&) = delete;

  // ---- entry and life (program shell) ----
  // Builds the whole start-up state and shows the main window.
  void FormCreate();
  // Runs once when the main window closes: stops sound, releases, saves, ends the loop.
  void FormDestroy();
  // Every platform event of the four windows comes in here.
  void OnPlatformEvent(const PlatformEvent& event) override;
  // The destruction handler has run; the message loop must end.
  bool Closed() const { return closed_; }
  // Presents what changed on the windows; runs after every event.
  void AfterEvent();
  // Asks for the main window to close once the current event is handled.
  void RequestClose() { closeRequested_ = true; }

  // ---- screen modes and keyboard dispatch ----
  void LeaveScreen();
  void SetSetupPending(bool pending);
  void FormKeyDown(int vk, uint32_t shift);
  void FormKeyUp(int vk, uint32_t shift);
  void FormMouseWheelDown(uint32_t shift, int x, int y);
  void FormMouseWheelUp(uint32_t shift, int x, int y);
  void ClickAt(int x, int y);
  void ClickAtShift(int x, int y, uint32_t shift);

  // ---- mouse (press, move, release on the main window) ----
  void FormMouseDown(MouseButton button, uint32_t shift, int x, int y);
  void FormMouseMove(uint32_t shift, int x, int y);
  void FormMouseUp(MouseButton button, uint32_t shift, int x, int y);

  // ---- frame clock and compositing ----
  void Timer1Timer();
  void FrameStep();
  void WorkClockTick();
  void FormPaint();
  void ResetPointer();
  void SetCursorShape(int number);
  int CursorShape() const { return cursor_; }
  // Draws the work clock at (121, 143) and shows it.
  void DrawWorkClock();
  void StartPlateBlinkStep();

  // ---- window shape, placement and minimising ----
  static std::vector<Rect> WindowRegion();
  void ShapeWindow();
  void CentreWindow();
  void MinimiseHandler();
  void RestoreHandler();

  // ---- effects ----
  void PlayEffect(int n);

  // ---- stages and the typing screen ----
  // The opening sequence: pointer, keyboard image, stage list, then stage 0.
  void StartOpening();
  // Its last part: the stage list lights up, then stage 0 is set up.
  void OpeningStageList();
  // Draws the nine visible rows of the stage list with the current stage selected.
  void DrawStageList();
  // A stage change from the list, Back/Next or their repeats: the list moves, and
  // when it has, the new stage is set up. False when the change is not possible.
  bool ChangeStage(int stage);
  // Sets up the current stage on the screen that is up (typing: its first problem).
  void SetUpCurrentStage();
  // Back to the typing screen from another screen: mode 0, typing screen, stage afresh.
  void ReturnToTyping();

  // ---- the main window's fields ----
  Platform& Plat() { return platform_; }
  Compositor Screen;
  TRandom Rng;
  // Set by the headless driver's --seed; otherwise the clock seeds the generator.
  bool FixedSeed = false;

  std::string ProgramDir;
  bool ShuttingDown = false;
  bool SetupPending = false;
  int ScreenMode = 0;
  // The stage ladder and special lessons: current stage, LessonKind, problem number.
  LessonState Lessons;
  // The glyph surfaces and number font, the left panel's instruments, the problem cycle.
  std::unique_ptr<Glyphs> Glyph;
  std::unique_ptr<Instruments> Panel;
  std::unique_ptr<ProblemCycle> Cycle;
  // The feeling meter, 1..41 (the heroine moves it).
  int FeelingMeter = 21;
  // The first row of the stage list shown.
  int StageListTop = 0;
  Rect EmptyRect{0, 0, 1, 1};
  std::array<bool, 100> CostumeFilePresent{};

  // Frame clock.
  uint32_t LastTimerTick = 0;
  uint32_t LastStepTick = 0;
  uint32_t LastSecondTick = 0;
  int WorkSeconds = 0;
  int MinuteCounter = 0;
  int StartBlinkCount = -1;
  static constexpr uint32_t FrameInterval = 50;

  // Press and hold, pointer.
  int HoldRepeatState = 0;
  bool PointerParked = false;
  bool PointerMoved = false;
  int PointerSwing = 0;
  int PointerSwingDir = 0;
  int PointerHeading = 0;
  int PointerHeadingVotes = 0;
  int LastPointerX = 0;
  int LastPointerY = 0;

  // Window.
  bool Minimised = false;
  bool KeyWindowReady = false;
  bool KeyWindowWasVisible = false;

  // Seams: operations of subsystems wired in by their owners. Each does nothing
  // until its subsystem is connected.
  std::function<void(int stage)> AddWorkMinute;  // credits a minute of WORK
  std::function<void()> ResetIdleChatter;
  std::function<void()> AdvanceIdleChatter;
  std::function<void()> AddTeaCounter;  // tea-break suggestion counter
  // The number font's drawer (text, x, y, style).
  std::function<void(const std::string&, int, int, int)> DrawNumber;
  // Feeling meter steps by the F7/F8 keys: the meter's value and a change of it.
  std::function<int()> MeterValue;
  std::function<void(int delta)> ChangeMeter;
  // F9: the costume step (+1 / -1) and presenting the problem again.
  std::function<void(int step)> ChangeCostume;
  std::function<void()> RepresentProblem;
  // Right press on a character box: open its history window.
  std::function<void(int unit)> OpenHistory;

  // Per-screen key handlers (mode 1, 2/3, 4, 10, 20, 40, 50, 90).
  std::function<void(int vk)> ReadyKeys;
  std::function<void(int vk, uint32_t shift)> TypingKeys;
  std::function<void(int vk)> FinishedKeys;
  std::function<void(int vk)> ScoreKeys;
  std::function<void(int vk, uint32_t shift)> WeakKeys;
  std::function<void(int vk, uint32_t shift)> HelpKeys;
  std::function<void(int vk)> EditorKeys;
  std::function<void(int vk, uint32_t shift)> TeaKeys;
  // Per-frame work of mode 1 (question voice) and modes 2/3 (unit timer).
  std::function<void()> QuestionVoiceTick;
  std::function<void()> UnitTimerTick;
  // Press-and-hold steps: voice speed (-1/+1, true if possible), stage back/next
  // (true if it moved), one view slide step (-1 up, +1 down).
  std::function<bool(int delta)> VoiceSpeedStep;
  std::function<bool(int delta)> StageStep;
  std::function<void(int delta)> ViewSlideStep;
  // Feeling meter shimmer, started now and then by the frame clock.
  std::function<void()> MeterShimmer;
  // The heroine's face beside the help text and the editor.
  std::function<void()> FacePanelTick;
  // Left-click actions of controls, registered by the subsystem that owns each
  // control (press position and Shift state given). Exit and Mini are built in.
  std::map<ControlId, std::function<void(int x, int y, uint32_t shift)>> ControlActions;
  // Controls of the current screen beyond the typing screen's (score, weak point …).
  std::function<const std::vector<Control>*(int screenMode)> ScreenControls;
  // Right press on a control: its chip hint (press position in client pixels).
  std::function<void(const Control& control, int x, int y)> ShowChipHint;
  // The reaction editor's text is being edited; a press on empty space stops it.
  std::function<bool()> EditingText;
  std::function<void()> StopEditing;
  // A slide (view higher/lower) was released outside the tea break.
  std::function<void()> SlideReleased;
  // Voice-speed slider dragged to a new value (speed at press + pointer dx).
  std::function<void(int x)> SliderDragged;
  // A screen other than the typing screen redraws itself for a new stage.
  std::function<void()> ScreenStageChanged;
  // Stage the work minute goes to.
  int CurrentStage = 0;
  bool MusicPlaying = false;
  // What the record files carry beyond the program-wide tables.
  RecordFileState RecordState;
  // Default key sentences, for lists that have no file yet.
  KeySentenceSet DefaultKeySentences;
  // Starts the current music piece again (restore, music switch).
  std::function<void()> RestartMusic;

 private:
  void PointerAnimationStep();
  void PointerHeadingFromMove(int x, int y);
  void HoldRepeatStep();
  void StartDrag(int x, int y);
  void MoveKeyWindowBy(int dx, int dy);
  bool ShortcutTableA(int vk);
  bool ShortcutTableB(int vk, uint32_t shift);
  // Flash of a control: "1222210" over its rectangle, then `done`.
  void FlashControl(const Rect& control, const Rect& sheetSource, std::function<void()> done);

  Platform& platform_;
  bool closed_ = false;
  bool closeRequested_ = false;
  int cursor_ = 0;
  void ControlAction(const Control& control, int x, int y, uint32_t shift);
  void ToggleSwitch(const Control& control, int which, bool& value);
  void RegisterTypingScreen();
  int dragPressX_ = 0;
  int dragPressY_ = 0;
};

// The default key sentences, from the embedded content.
KeySentenceSet DefaultKeySentencesFromContent();

// Modes that the keys and clicks of a screen accept.
int LeavingValueOf(int screenMode);

}  // namespace quill
