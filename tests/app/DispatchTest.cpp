#include "app/AppFixture.h"
#include "platform/VirtualKeys.h"

namespace quill {
namespace {

// Records which controls were clicked, for every control a subsystem owns.
struct ClickLog {
  std::vector<ControlId> ids;
  void Attach(TQuillMainFm& m) {
    for (ControlId id :
         {ControlId::Score, ControlId::WeakPoint, ControlId::ReactionEditor, ControlId::Help,
          ControlId::Tea, ControlId::Back, ControlId::Next, ControlId::Down, ControlId::Up,
          ControlId::Question, ControlId::Answer, ControlId::Music, ControlId::GaugeReaction,
          ControlId::KeyBoard, ControlId::MiniFont, ControlId::GreatFont, ControlId::High,
          ControlId::Low, ControlId::Spell}) {
      m.ControlActions[id] = [this, id](int, int, uint32_t) { ids.push_back(id); };
    }
  }
};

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
    Main().ScreenMode = c.mode;
    Run(std::string("key ") + c.key);
    EXPECT_EQ(log.ids, c.expected) << "mode " << c.mode << " " << c.key;
  }
}

TEST_F(AppTest, CtrlXClosesFromEveryScreen) {
  for (int mode : {0, 1, 15, 20, 40, 59, 90}) {
    SetUp();
    Start();
    Main().ScreenMode = mode;
    Run("key ctrl+X");
    EXPECT_EQ(Main().ScreenMode, LeavingValueOf(mode)) << mode;
    EXPECT_EQ(Main().CursorShape(), 36);
    Run("frames 7");
    EXPECT_FALSE(driver->Closed()) << mode;  // the flash runs seven frames
    Run("frames 2");
    EXPECT_TRUE(driver->Closed()) << mode;
  }
}

TEST_F(AppTest, ScreenKeysGoOnlyToTheirMode) {
  Start();
  std::vector<std::string> got;
  auto rec1 = [&](const char* name) { return [&, name](int) { got.push_back(name); }; };
  auto rec2 = [&](const char* name) { return [&, name](int, uint32_t) { got.push_back(name); }; };
  Main().ReadyKeys = rec1("ready");
  Main().TypingKeys = rec2("typing");
  Main().FinishedKeys = rec1("finished");
  Main().ScoreKeys = rec1("score");
  Main().WeakKeys = rec2("weak");
  Main().HelpKeys = rec2("help");
  Main().EditorKeys = rec1("editor");
  Main().TeaKeys = rec2("tea");
  struct Case {
    int mode;
    const char* handler;
  } cases[] = {{0, ""},        {1, "ready"},  {2, "typing"}, {3, "typing"}, {4, "finished"},
               {9, ""},        {10, "score"}, {15, ""},      {20, "weak"},  {25, ""},
               {30, ""},       {31, ""},      {40, "help"},  {45, ""},      {49, ""},
               {50, "editor"}, {59, ""},      {89, ""},      {90, "tea"},   {99, ""}};
  for (const Case& c : cases) {
    got.clear();
    Main().ScreenMode = c.mode;
    Run("key SPACE");
    const std::vector<std::string> want =
        *c.handler ? std::vector<std::string>{c.handler} : std::vector<std::string>{};
    EXPECT_EQ(got, want) << "mode " << c.mode;
  }
  // With Ctrl held no screen handler sees the key.
  got.clear();
  Main().ScreenMode = 2;
  Run("key ctrl+SPACE");
  EXPECT_TRUE(got.empty());
}

TEST_F(AppTest, LeavingValues) {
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
  Main().Lessons.Stage.LessonKind = 30;
  Main().SetSetupPending(true);
  EXPECT_EQ(Main().ScreenMode, 10);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, 30);
  Main().SetSetupPending(false);
  EXPECT_FALSE(Main().SetupPending);
}

TEST_F(AppTest, HeldSlideControlIsReleasedByTheKeyUp) {
  Start();
  int releases = 0;
  Main().SlideReleased = [&] { ++releases; };
  Main().ControlActions[ControlId::High] = [&](int, int, uint32_t) {
    Main().HoldRepeatState = 50;
    Main().SetCursorShape(36);
  };
  Run("down ctrl+I");
  EXPECT_EQ(Main().HoldRepeatState, 50);  // no release after the simulated press
  Run("frames 3");
  EXPECT_EQ(Main().HoldRepeatState, 52);
  Run("move 700 500\nup I");
  EXPECT_EQ(Main().HoldRepeatState, 0);
  EXPECT_EQ(releases, 1);
  // The window starts with the plain shape but the parked flag clear: the
  // reset gives the flying pointer.
  EXPECT_EQ(Main().CursorShape(), 3);
}

TEST_F(AppTest, HoldRepeatTimingOfTheSpeedButtons) {
  Start();
  std::vector<int> steps;
  int speed = -25;
  Main().VoiceSpeedStep = [&](int d) {
    if (speed + d < -30) return false;
    speed += d;
    steps.push_back(speed);
    return true;
  };
  Main().HoldRepeatState = 10;  // as a press of Down sets it, after its own step
  for (int frame = 1; frame <= 30; ++frame) Run("frames 1");
  // The first repeat on the tenth frame, then every second frame, silently at the limit.
  EXPECT_EQ(steps, (std::vector<int>{-26, -27, -28, -29, -30}));
  EXPECT_EQ(Main().HoldRepeatState, 19);
}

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
  std::string hinted;
  Main().ShowChipHint = [&](const Control& c, int, int) { hinted = c.Title; };
  Run("click 720 20 right\nframes 10");
  EXPECT_FALSE(driver->Closed());
  EXPECT_EQ(hinted.substr(0, hinted.find('\n')), "ｅＸｉｔ　　(Ctrl+X) or (Alt+X)");
}

}  // namespace
}  // namespace quill
