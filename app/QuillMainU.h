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
#include "app/Screen.h"
#include "render/Instruments.h"
#include "ui/Controls.h"

namespace quill {

class Glyphs;
class Instruments;
class Heroine;
class Sound;
class TQuillChipHint;
class TypingScreen;
class TQuillKeyFm;
class TQuillRirekiFm;

class TQuillMainFm : public PlatformEventSink, public PanelHost {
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
  // Hands what changed on a window's canvas to the platform.
  void PresentCanvas(WindowId id, WindowCanvas& canvas);
  // Asks for the main window to close once the current event is handled.
  void RequestClose() { closeRequested_ = true; }

  // ---- screen modes and keyboard dispatch ----
  void LeaveScreen();
  void SetSetupPending(bool pending);
  void FormKeyDown(int vk, uint32_t shift);
  void FormKeyUp(int vk, uint32_t shift);
  // Text from the desktop's input method goes to the screen that is up.
  void TextEntered(const std::string& utf8);
  void FormMouseWheelDown(uint32_t shift, int x, int y);
  void FormMouseWheelUp(uint32_t shift, int x, int y);
  void ClickAt(int x, int y);
  void ClickAtShift(int x, int y, uint32_t shift);

  // ---- mouse (press, move, release on the main window) ----
  void FormMouseDown(MouseButton button, uint32_t shift, int x, int y);
  // After a right press, opens the chip hint at the press and answers true (the
  // control then does nothing else); after a left press answers false.
  bool HintOrAct(const std::string& title, const std::string& text);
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
  // The strip the stage list scrolls over (once the sheets are loaded).
  void BuildStageStrip();
  // A stage change from the list, Back/Next or their repeats: the list moves, and
  // when it has, the new stage is set up. False when the change is not possible.
  bool ChangeStage(int stage);
  // Sets up the current stage on the screen that is up (typing: its first problem).
  void SetUpCurrentStage();
  // Back to the typing screen from another screen: the current stage afresh, as
  // a regular stage or as the lesson given.
  void ReturnToTyping(int32_t lessonKind = kRegularStage);
  // A press on a stage row, Back or Next of the common area.
  void StagePressed(const Control& control, int x, int y);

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
  // A tick that arrives a millisecond or two before the frame is due still steps
  // it: a platform that ticks once a frame must not drop every other frame.
  static constexpr uint32_t kFrameSlackMs = 5;
  static bool FrameDue(uint32_t now, uint32_t lastStep) {
    return now - lastStep + kFrameSlackMs >= FrameInterval;
  }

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

  // Stage the work minute goes to.
  int CurrentStage = 0;
  bool MusicPlaying = false;
  // What the record files carry beyond the program-wide tables.
  RecordFileState RecordState;
  // Default key sentences, for lists that have no file yet.
  KeySentenceSet DefaultKeySentences;

  // ---- owned subsystems (they exist once FormCreate has run) ----
  Sound& Audio() { return *sound_; }
  Heroine& Hero() { return *heroine_; }
  TypingScreen& Typing() { return *typing_; }
  TQuillChipHint& ChipHint() { return *chipHint_; }
  bool HasHeroine() const { return heroine_ != nullptr; }
  // The floating keyboard; it exists once FormCreate has run to its end.
  TQuillKeyFm& KeyFm() { return *keyFm_; }
  // The history window, the same.
  TQuillRirekiFm& RirekiFm() { return *rirekiFm_; }

  // ---- screens ----
  // Takes a screen into the window. A screen registered later takes the modes it
  // owns from the ones registered before it.
  TScreen& RegisterScreen(std::unique_ptr<TScreen> screen);
  // The screen that owns the mode, or nullptr.
  TScreen* ScreenOwning(int mode) const;
  TScreen* FindScreen(ScreenId id) const;
  // Leaves the current screen for another: the pressed control flashes, SE0,
  // then the other screen opens. While that screen does not exist, only SE2.
  void SwitchScreen(ScreenId to, const Control& pressed);
  // Opens the screen at once (the end of a run, a screen leading to the next);
  // back to typing while that screen does not exist.
  void OpenScreen(ScreenId id);

  // ---- the common controls ----
  void ToggleSwitch(int which, bool& value);
  // Simulates a click on a control (its rectangle's first corner), as the
  // shortcut keys and the wheel do.
  void ClickControl(ControlId id, uint32_t shift = 0);
  // Told of input that reached a control; the headless driver and tests listen.
  // Nothing in the program depends on it.
  struct InputWatcher {
    virtual ~InputWatcher() = default;
    virtual void ControlPressed(const Control& control) = 0;
    virtual void HintRequested(const Control& control, int x, int y) = 0;
  };
  InputWatcher* Watcher = nullptr;

  // ---- the left panel tells ----
  void MeterDropped(int n) override;
  void FloatingKeyboardPlaced(int dx, int dy) override;
  void SwitchChanged(int which, bool on) override;
  bool ProblemReady() const override;

 private:
  // While the history window is up: the events it takes (its own, every key, the
  // clock) and the input it keeps from the other windows.
  bool ModalTakes(const PlatformEvent& event);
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
  void CommonControlPressed(const Control& control, int x, int y, uint32_t shift);
  // Flash of Down or Up: their pictures hold part of the speed track, so the
  // knob goes back on after every frame.
  void FlashSpeedButton(const Control& control);
  int dragPressX_ = 0;
  int dragPressY_ = 0;
  // The press being handled.
  MouseButton pressButton_ = MouseButton::Left;
  int pressX_ = 0;
  int pressY_ = 0;
  std::unique_ptr<Sound> sound_;
  std::unique_ptr<Heroine> heroine_;
  std::unique_ptr<TQuillChipHint> chipHint_;
  std::unique_ptr<TQuillKeyFm> keyFm_;
  std::unique_ptr<TQuillRirekiFm> rirekiFm_;
  // Registration order; a later one wins a mode.
  std::vector<std::unique_ptr<TScreen>> screens_;
  TypingScreen* typing_ = nullptr;
};

}  // namespace quill
