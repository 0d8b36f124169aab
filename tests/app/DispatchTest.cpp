/*
 * Feeds scripted keys, clicks, wheel turns and frames to the main form and checks which control or
 * screen receives them in a given ScreenMode. Two recorders do the observing: ClickLog installs
 * itself as the form's Watcher and collects control ids and hint titles, while the FakeScreen
 * objects append "name event" strings to one log they share. The dispatch tests start the program,
 * attach a recorder, write ScreenMode directly instead of navigating there, clear the log and then
 * send one input, so a case sees only its own events.
 */
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "heroine/Sound.h"
#include "platform/VirtualKeys.h"
#include "records/Settings.h"

namespace quill {
namespace {

// Records which controls a left press reached and which hints a right press asked for.
struct ClickLog : TQuillMainFm::InputWatcher {
  std::vector<ControlId> ids;
  std::vector<std::string> hints;
  TQuillMainFm* main = nullptr;
  void Attach(TQuillMainFm& m) {
    main = &m;
    m.Watcher = this;
  }
  // The form keeps a raw pointer to this log, which is a local of the test, so it is taken out
  // before the log goes away. main is null when Attach was never called.
  ~ClickLog() override {
    if (main != nullptr) main->Watcher = nullptr;
  }
  void ControlPressed(const Control& c) override { ids.push_back(c.Id); }
  void HintRequested(const Control& c, int, int) override { hints.push_back(c.Title); }
};

// A screen that owns a range of modes and records what reaches it.
class FakeScreen : public TScreen {
 public:
  // The log is held by reference and shared between screens, so the order of its entries is the
  // order of the calls across all of them.
  FakeScreen(ScreenId id, int low, int high, std::vector<std::string>& log, const char* name)
      : id_(id), low_(low), high_(high), log_(log), name_(name) {}
  ScreenId Id() const override { return id_; }
  // Both ends belong to the range: a screen made with 10 and 19 owns ten modes.
  bool OwnsMode(int m) const override { return m >= low_ && m <= high_; }
  void Open() override { Note("open"); }
  void KeyDown(int, uint32_t) override { Note("key"); }
  void FrameStep() override { Note("frame"); }
  const std::vector<Control>* Controls() const override { return &controls_; }
  void ControlPressed(const Control&, int, int, uint32_t) override { Note("control"); }
  void StageChanged() override { Note("stage"); }
  bool EditingText() const override { return editing; }
  // Clears the flag as a real screen would, so that the next press on empty space finds no editing
  // and can drag the window.
  void StopEditing() override {
    editing = false;
    Note("stop-editing");
  }
  bool editing = false;

 private:
  void Note(const char* what) { log_.push_back(std::string(name_) + " " + what); }
  ScreenId id_;
  int low_, high_;
  std::vector<std::string>& log_;
  const char* name_;
  // One control in the free area below the stage list.
  std::vector<Control> controls_{
      {ControlId::Score, {{700, 200, 40, 20}}, "fake\nfake", "", false, {}}};
};

// The same key can mean different things by mode: Ctrl+S reaches Score in mode 0 but nothing in
// mode 10. An empty expected list says that no control may be pressed.
TEST_F(AppTest, ShortcutTablesByScreenMode) {
  Start();
  ClickLog log;
  log.Attach(Main());
  struct Case {
    int mode;
    const char* key;
    std::vector<ControlId> expected;
  } cases[] = {
      {0, "ctrl+S", {ControlId::Score}},
      {1, "alt+W", {ControlId::WeakPoint}},
      {10, "ctrl+S", {}},
      {20, "ctrl+H", {}},
      {15, "ctrl+B", {ControlId::Back}},
      {2, "ctrl+DOWN", {ControlId::Next}},
      {40, "alt+Q", {ControlId::Question}},
      {50, "ctrl+K", {ControlId::KeyBoard}},
      {9, "ctrl+E", {ControlId::ReactionEditor}},
      {89, "ctrl+T", {}},
      {4, "ctrl+P", {ControlId::Spell}},
      {0, "ctrl+Z", {}},
      {3, "alt+F", {ControlId::MiniFont}},
      {90, "ctrl+U", {ControlId::Up}},
  };
  for (const Case& c : cases) {
    log.ids.clear();
    // Set afresh for each row, because the shortcut of the row before may have changed the mode.
    Main().ScreenMode = c.mode;
    Run(std::string("key ") + c.key);
    EXPECT_EQ(log.ids, c.expected) << "mode " << c.mode << " " << c.key;
  }
}

TEST_F(AppTest, CtrlXClosesFromEveryScreen) {
  for (int mode : {0, 1, 15, 20, 40, 59, 90}) {
    // The pass before ended with the program closed, so each mode needs a fresh fixture and a new
    // start.
    SetUp();
    Start();
    Main().ScreenMode = mode;
    Run("key ctrl+X");
    EXPECT_EQ(Main().ScreenMode, LeavingValueOf(mode)) << mode;
    // The press alone opens no document; the count is checked again once the program has closed.
    EXPECT_TRUE(Plat().OpenedDocuments.empty());
    EXPECT_EQ(Main().CursorShape(), 36);
    Run("frames 7");
    EXPECT_FALSE(driver->Closed()) << mode;  // the flash runs seven frames
    Run("frames 2");
    EXPECT_TRUE(driver->Closed()) << mode;
    // The ranking text opens when the program is left from the score screen only.
    EXPECT_EQ(Plat().OpenedDocuments.size(), IsScoreScreen(mode) ? 1u : 0u) << mode;
  }
}

// Fake screens in place of the real ones: each owns its decade of modes.
void RegisterFakes(TQuillMainFm& m, std::vector<std::string>& log) {
  // Modes 30 to 39 and 60 to 89 are left without a fake owner, which gives the tests their cases
  // where nobody answers. Mode 89 is among them although it is the leaving value of the typing
  // modes.
  m.RegisterScreen(std::make_unique<FakeScreen>(ScreenId::Typing, 0, 9, log, "typing"));
  m.RegisterScreen(std::make_unique<FakeScreen>(ScreenId::Score, 10, 19, log, "score"));
  m.RegisterScreen(std::make_unique<FakeScreen>(ScreenId::Weak, 20, 29, log, "weak"));
  m.RegisterScreen(std::make_unique<FakeScreen>(ScreenId::Help, 40, 49, log, "help"));
  m.RegisterScreen(std::make_unique<FakeScreen>(ScreenId::Editor, 50, 59, log, "editor"));
  m.RegisterScreen(std::make_unique<FakeScreen>(ScreenId::Tea, 90, 99, log, "tea"));
}

// Owning a mode is not enough to get its keys: mode 15 lies in the score range 10 to 19, yet Space
// must not reach that screen, and modes 0 and 9 are refused to the typing screen likewise.
TEST_F(AppTest, ScreenKeysGoOnlyToTheirMode) {
  Start();
  std::vector<std::string> got;
  RegisterFakes(Main(), got);
  struct Case {
    int mode;
    const char* handler;
  } cases[] = {{0, ""},       {1, "typing"}, {2, "typing"}, {3, "typing"},  {4, "typing"}, {9, ""},
               {10, "score"}, {15, ""},      {20, "weak"},  {25, ""},       {30, ""},      {31, ""},
               {40, "help"},  {45, ""},      {49, ""},      {50, "editor"}, {59, ""},      {89, ""},
               {90, "tea"},   {99, ""},      {60, ""},      {-1, ""}};
  for (const Case& c : cases) {
    got.clear();
    Main().ScreenMode = c.mode;
    Run("key SPACE");
    // An empty handler name must give an empty list, not a list holding " key".
    const std::vector<std::string> want =
        *c.handler ? std::vector<std::string>{std::string(c.handler) + " key"}
                   : std::vector<std::string>{};
    EXPECT_EQ(got, want) << "mode " << c.mode;
  }
  // With Ctrl held no screen handler sees the key.
  got.clear();
  Main().ScreenMode = 2;
  Run("key ctrl+SPACE");
  EXPECT_TRUE(got.empty());
}

// Frames and stage changes go to the owner even while its controls are dead. In mode 15 the score
// screen gets its frame and stage calls, but the click on its control is dropped.
TEST_F(AppTest, FramesClicksAndStageChangesReachTheOwnerOfTheModeOnly) {
  Start();
  std::vector<std::string> got;
  RegisterFakes(Main(), got);
  struct Case {
    int mode;
    const char* owner;
    bool clicks;
  } cases[] = {{1, "typing", true},  {9, "typing", true}, {10, "score", true}, {15, "score", false},
               {20, "weak", true},   {25, "weak", false}, {40, "help", true},  {49, "help", false},
               {50, "editor", true}, {90, "tea", true},   {99, "tea", false},  {60, "", false},
               {75, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string owner = c.owner;
    got.clear();
    Main().ScreenMode = c.mode;
    Main().FrameStep();
    EXPECT_EQ(got, owner.empty() ? std::vector<std::string>{}
                                 : std::vector<std::string>{owner + " frame"});
    got.clear();
    // Falls inside the fake control, which covers x from 700 and y from 200 at a size of 40 by 20.
    Run("click 710 205");
    EXPECT_EQ(got,
              c.clicks ? std::vector<std::string>{owner + " control"} : std::vector<std::string>{});
    got.clear();
    Main().SetUpCurrentStage();
    EXPECT_EQ(got, owner.empty() ? std::vector<std::string>{}
                                 : std::vector<std::string>{owner + " stage"});
    Main().ScreenMode = c.mode;
  }
}

TEST_F(AppTest, APressOnEmptySpaceStopsEditingOnTheScreenThatEdits) {
  Start();
  std::vector<std::string> got;
  RegisterFakes(Main(), got);
  // The cast holds only because RegisterFakes has put a FakeScreen under the Editor id.
  auto& editor = static_cast<FakeScreen&>(*Main().FindScreen(ScreenId::Editor));
  Main().ScreenMode = 50;
  editor.editing = true;
  Run("click 400 300");
  EXPECT_EQ(got, (std::vector<std::string>{"editor stop-editing"}));
  EXPECT_EQ(Main().HoldRepeatState, 0);  // no drag began
  Run("press 400 300");
  EXPECT_EQ(Main().HoldRepeatState, 1);  // not editing: the window is dragged
  EXPECT_EQ(Main().CursorShape(), 35);
  Run("release 400 300");
}

// The mode takes its leaving value at once, 1 becoming 89, while the other screen opens only after
// the sixth frame and by the eighth.
TEST_F(AppTest, ScreenSwitchFlashesThenOpensTheOtherScreen) {
  Start();
  std::vector<std::string> got;
  RegisterFakes(Main(), got);
  Main().ScreenMode = 1;
  Main().SwitchScreen(ScreenId::Help, *FindControl(CommonControls(), ControlId::Back));
  EXPECT_EQ(Main().ScreenMode, 89);
  Run("frames 6");
  // The emptiness test comes first because back() may not be called on an empty vector.
  EXPECT_TRUE(got.empty() || got.back() != "help open");
  Run("frames 2");
  EXPECT_EQ(got.back(), "help open");
}

// Whole decades share one value, as 10 and 19 both give 15, while 30 and 31 stay as they are.
TEST(ScreenModes, LeavingValues) {
  struct Case {
    int from, to;
  } cases[] = {{0, 89},  {9, 89},  {10, 15}, {19, 15}, {20, 25}, {29, 25}, {30, 30},
               {31, 31}, {40, 49}, {45, 49}, {50, 59}, {90, 99}, {95, 99}};
  for (const Case& c : cases) EXPECT_EQ(LeavingValueOf(c.from), c.to) << c.from;
}

TEST_F(AppTest, SetupPendingResetsOnlyTheTypingScreen) {
  Start();
  Main().ScreenMode = 4;
  Main().Lessons.Stage.LessonKind = 30;
  Main().SetSetupPending(true);
  EXPECT_EQ(Main().ScreenMode, 0);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, -200);
  Main().ScreenMode = 10;
  // Set again because the first call has reset the kind to -200; otherwise an untouched value
  // could not be told from a reset one.
  Main().Lessons.Stage.LessonKind = 30;
  Main().SetSetupPending(true);
  EXPECT_EQ(Main().ScreenMode, 10);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, 30);
  Main().SetSetupPending(false);
  EXPECT_FALSE(Main().SetupPending);
}

TEST_F(AppTest, HeldSlideControlIsReleasedByTheKeyUp) {
  Start();
  // Sends the key down without its up, so the control stays held over the following frames.
  Run("down ctrl+I");
  EXPECT_EQ(Main().HoldRepeatState, 50);  // no release after the simulated press
  EXPECT_EQ(Main().ScreenMode, 30);
  Run("frames 3");
  EXPECT_EQ(Main().HoldRepeatState, 52);
  Run("move 700 500\nup I");
  EXPECT_EQ(Main().HoldRepeatState, 0);
  // The window starts with the plain shape but the parked flag clear: the
  // reset gives the flying pointer.
  EXPECT_EQ(Main().CursorShape(), 3);
  // Released: three frames later the problem is presented again.
  EXPECT_EQ(Main().ScreenMode, 30);
  Run("frames 4");
  EXPECT_EQ(Main().ScreenMode, 1);
}

// From -25 the press gives -26 at once, and four repeats bring it to -30, where it stays for the
// rest of the thirty frames.
TEST_F(AppTest, HoldRepeatTimingOfTheSpeedButtons) {
  Start();
  Main().Audio().SetVoiceSpeed(-25);
  const size_t soundsBefore = Plat().Sounds.size();
  Run("press 90 60");  // Down, held
  // Seeded with the value right after the press, as frame 0; later entries are added only when the
  // value changes.
  std::vector<std::pair<int, int>> steps{{0, ProgramSettings.VoiceSpeed}};
  for (int frame = 1; frame <= 30; ++frame) {
    Run("frames 1");
    if (ProgramSettings.VoiceSpeed != steps.back().second)
      steps.emplace_back(frame, ProgramSettings.VoiceSpeed);
  }
  // At once, then the first repeat on the tenth frame and every second frame,
  // silently at the limit.
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{
                       {0, -26}, {10, -27}, {12, -28}, {14, -29}, {16, -30}}));
  EXPECT_EQ(Main().HoldRepeatState, 19);
  int ticks = 0;
  for (size_t i = soundsBefore; i < Plat().Sounds.size(); ++i)
    ticks += Plat().Sounds[i].What == "effect" && Plat().Sounds[i].Name == "SE4";
  // Five changes but four ticks, since the step that reaches -30 makes no sound.
  EXPECT_EQ(ticks, 4);
  Run("release 90 60");
  EXPECT_EQ(Main().HoldRepeatState, 0);
}

// A turn down presses Next and a turn up presses Back, but only over an area that belongs to the
// mode: the point 230, 20 works in mode 10 and does nothing in mode 0.
TEST_F(AppTest, WheelAreasByScreen) {
  Start();
  ClickLog log;
  log.Attach(Main());
  struct Case {
    int mode;
    const char* wheel;
    std::vector<ControlId> expected;
  } cases[] = {
      {0, "down 625 50", {ControlId::Next}},  {0, "up 660 170", {ControlId::Back}},
      {10, "down 230 20", {ControlId::Next}}, {0, "down 230 20", {}},
      {20, "up 400 50", {ControlId::Back}},   {20, "up 400 450", {}},
      {15, "down 70 235", {ControlId::Next}},
  };
  for (const Case& c : cases) {
    log.ids.clear();
    Main().ScreenMode = c.mode;
    Run(std::string("wheel ") + c.wheel);
    EXPECT_EQ(log.ids, c.expected) << c.mode << " " << c.wheel;
  }
}

// A right click toggles between parked and flying. The heading runs from -2 to 3 and wraps both
// ways: 0, -1, -2, then 3 going down, and from 3 back to -2 going up.
TEST_F(AppTest, WheelTurnsOnlyTheFlyingPointer) {
  Start();
  Main().ScreenMode = 1;
  Run("click 400 300 right\nframes 4");  // park
  ASSERT_EQ(Main().CursorShape(), 34);
  Run("wheel down 400 300");  // parked: nothing
  EXPECT_EQ(Main().PointerHeading, 0);
  Run("click 400 300 right\nframes 4");
  Run("wheel down 400 300");
  EXPECT_EQ(Main().PointerHeading, -1);
  Run("wheel down 400 300\nwheel down 400 300");
  EXPECT_EQ(Main().PointerHeading, 3);  // wrapped from below -2
  Run("wheel up 400 300");
  EXPECT_EQ(Main().PointerHeading, -2);
  EXPECT_EQ(Main().PointerSwing, -2);
}

TEST_F(AppTest, RightClickOnAControlShowsItsHintAndDoesNothingElse) {
  Start();
  ClickLog log;
  log.Attach(Main());
  // Ten frames outlast the closing flash, so a press that had wrongly started to close the program
  // would show.
  Run("click 720 20 right\nframes 10");
  EXPECT_FALSE(driver->Closed());
  ASSERT_EQ(log.hints.size(), 1u);
  EXPECT_EQ(log.hints[0].substr(0, log.hints[0].find('\n')), "ｅＸｉｔ　　(Ctrl+X) or (Alt+X)");
  EXPECT_TRUE(log.ids.empty());
}

}  // namespace
}  // namespace quill
