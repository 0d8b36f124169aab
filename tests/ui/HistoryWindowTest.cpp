// The history window through the whole program: opened from the help screen
// and by a right press on a character, what it shows of a unit's records,
// stepping, picking keys, its own frames while the main window stands still,
// closing, and the training lesson it starts.
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "lessons/StageCatalogue.h"
#include "records/KeystrokeStats.h"
#include "records/Settings.h"
#include "records/UnitHistory.h"
#include "render/Glyphs.h"
#include "render/Pictures.h"
#include "screens/help/HelpScreen.h"
#include "screens/typing/TypingScreen.h"
#include "typing/Alphabet.h"
#include "ui/QuillChipHintU.h"
#include "ui/QuillKeyU.h"
#include "ui/QuillRirekiU.h"

namespace quill {
namespace {

struct HintLog : TQuillMainFm::InputWatcher {
  std::vector<Control> hints;
  void ControlPressed(const Control&) override {}
  void HintRequested(const Control& c, int, int) override { hints.push_back(c); }
};

class HistoryTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    UnitRecords = UnitRecordTable{};
    FingerRecords = FingerRecordTable{};
  }
  TQuillRirekiFm& History() { return Main().RirekiFm(); }
  const Surface& Shown() { return Plat().WindowOf(WindowId::Rireki).Screen; }
  // The help screen; the records are loaded by then.
  void StartHelp() {
    Start();
    Run("key ctrl+H\nframes 8");
    ASSERT_EQ(Main().ScreenMode, mode::kHelp);
  }
  // The unit picked in the help screen's list, then H.
  void OpenFromHelp(int unit) {
    if (Main().ScreenMode != mode::kHelp) StartHelp();
    const std::optional<VoiceCell> cell = VoiceCellOf(unit);
    ASSERT_TRUE(cell) << unit;
    const Rect r = VoiceCellRect(*cell);
    Run("click " + std::to_string(r.X + 2) + " " + std::to_string(r.Y + 2) + "\nkey H");
    ASSERT_TRUE(History().Showing());
    ASSERT_EQ(History().Unit(), unit);
  }
  std::vector<std::string> EffectsSince(size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < Plat().Sounds.size(); ++i)
      if (Plat().Sounds[i].What == "effect") out.push_back(Plat().Sounds[i].Name);
    return out;
  }
  static int Unit(TextView t) { return UnitOfText(t).value_or(-1); }
  // The unit's outcome ring as if these outcomes had been recorded, oldest first.
  static void Record(int unit, const std::vector<uint8_t>& outcomes) {
    UnitRecord& r = UnitRecords[static_cast<size_t>(unit)];
    for (size_t i = 0; i < outcomes.size(); ++i) r.Outcomes[i + 1] = outcomes[i];
    r.OutcomePos = static_cast<int32_t>(outcomes.size());
  }
  static uint8_t Miss(TextView key) { return static_cast<uint8_t>(2 + Unit(key)); }
  // Whether the window shows the rectangle of `src` at (x, y).
  bool ShowsAt(const Surface& src, const Rect& from, int x, int y) {
    for (int j = 0; j < from.H; ++j)
      for (int i = 0; i < from.W; ++i)
        if (Shown().Get(x + i, y + j) != src.Get(from.X + i, from.Y + j)) return false;
    return true;
  }
};

TEST_F(HistoryTest, AUnitNeverTypedShowsEmptyHistoryAndAccuracyZero) {
  const int a = Unit(u"あ");
  StartHelp();
  const size_t before = Plat().Sounds.size();
  OpenFromHelp(a);
  // The window's page sound as it opens, then the History button's click.
  EXPECT_EQ(EffectsSince(before), (std::vector<std::string>{"SE2", "SE2", "SE3"}));
  EXPECT_TRUE(History().DisplayedOutcomes().empty());
  for (const MissRankEntry& e : History().Ranking()) EXPECT_EQ(e.Count, 0);
  const std::unique_ptr<Surface> art = LoadBitmapResource("rireki");
  // The grid as the picture has it.
  EXPECT_TRUE(ShowsAt(*art, Rect{88, 115, 614, 145}, 88, 115));
  // "00.00" in the worst accuracy colour.
  const Surface& digits = Main().Screen.DigitSheet;
  const int row = AccuracyGrade(0);
  EXPECT_TRUE(ShowsAt(digits, Rect{1, 11 * row + 1, 7, 10}, 20, 189));
  EXPECT_TRUE(ShowsAt(digits, Rect{1, 11 * row + 1, 7, 10}, 28, 189));
  // The average (no sample: 9999) as dashes on the graph's bottom line, no plot.
  const Pixel dash = Shown().Get(239, 503);
  EXPECT_NE(dash, art->Get(239, 503));
  for (int j = 0; j < 59; ++j) {
    EXPECT_EQ(Shown().Get(239 + 6 * j, 503), dash) << j;
    EXPECT_EQ(Shown().Get(241 + 6 * j, 503), dash) << j;
    EXPECT_NE(Shown().Get(243 + 6 * j, 503), dash) << j;
  }
  for (int y = 407; y < 503; ++y)
    for (int x = 244; x < 601; ++x)
      ASSERT_NE(Shown().Get(x, y), Rgb(255, 255, 255)) << x << "," << y;
}

TEST_F(HistoryTest, OneSampleIsATwoPixelStrokeAtTheGraphsStart) {
  const int ka = Unit(u"か");
  StartHelp();
  UnitRecords[static_cast<size_t>(ka)].Speeds[1] = 500;
  UnitRecords[static_cast<size_t>(ka)].SpeedPos = 1;
  OpenFromHelp(ka);
  const int y = SpeedGraphY(500);
  const Pixel white = Rgb(255, 255, 255);
  EXPECT_EQ(Shown().Get(255, y), white);
  EXPECT_EQ(Shown().Get(256, y), white);
  EXPECT_NE(Shown().Get(254, y), white);
  EXPECT_NE(Shown().Get(257, y), white);
  // As numbers: the sample's four digits in its speed colour.
  Run("on history key LEFT");
  EXPECT_EQ(History().DisplayMode(), 1);
  const int row = SpeedGrade(500);
  // "0`500": the small point takes two columns after the first digit.
  EXPECT_TRUE(ShowsAt(Main().Screen.DigitSheet, Rect{1, 11 * row + 1, 7, 10}, 200, 397));
  EXPECT_TRUE(ShowsAt(Main().Screen.DigitSheet, Rect{8 * 5 + 1, 11 * row + 1, 7, 10}, 210, 397));
  EXPECT_NE(Shown().Get(255, y), white);
  Run("on history key RIGHT");
  EXPECT_EQ(History().DisplayMode(), 0);
}

TEST_F(HistoryTest, SteppingGoesRoundTheKeysWithoutACharacter) {
  OpenFromHelp(46);  // ・
  struct Case {
    const char* key;
    int to;
  } cases[] = {{"DOWN", 49}, {"UP", 46}, {"shift+UP", 41}, {"shift+DOWN", 46}};
  for (const Case& c : cases) {
    const size_t before = Plat().Sounds.size();
    Run(std::string("on history key ") + c.key);
    EXPECT_EQ(History().Unit(), c.to) << c.key;
    EXPECT_EQ(EffectsSince(before), std::vector<std::string>{"SE2"});
  }
  // The wheel and the arrow buttons step the same way.
  Run("on history wheel down 400 300\non history click 310 45");
  EXPECT_EQ(History().Unit(), 50);
  // Five at a time, the skipped keys not counted: 50 → 43 → 38.
  Run("on history click 310 25 shift\non history wheel up 400 300 shift");
  EXPECT_EQ(History().Unit(), 38);
}

TEST_F(HistoryTest, ShiftDownFrom270GoesRoundTo3) {
  OpenFromHelp(270);
  Run("on history key shift+DOWN");
  EXPECT_EQ(History().Unit(), 3);
}

TEST_F(HistoryTest, ARightPressOnAProblemCharacterOpensItsHistoryAndNoHint) {
  Start();
  HintLog log;
  Main().Watcher = &log;
  Run("problem keys Ｆ円Ｊ");
  // Each key cell's click area covers its labels and glyph, in board order.
  const std::vector<TClic> boxes = Main().Screen.Clicks.Items();
  ASSERT_EQ(boxes.size(), 3u);
  // 円 opens the upper yen key, which holds that key's records.
  const int expected[] = {Unit(u"Ｆ"), unit::kYen, Unit(u"Ｊ")};
  for (size_t i = 0; i < boxes.size(); ++i) {
    const size_t before = Plat().Sounds.size();
    Run("click " + std::to_string(boxes[i].X + 5) + " " + std::to_string(boxes[i].Y + 20) +
        " right");
    ASSERT_TRUE(History().Showing()) << i;
    EXPECT_EQ(History().Unit(), expected[i]);
    EXPECT_EQ(EffectsSince(before), std::vector<std::string>{"SE2"});
    EXPECT_TRUE(Plat().WindowOf(WindowId::Rireki).Visible);
    // Centred on the main window.
    const auto& m = Plat().WindowOf(WindowId::Main);
    const auto& h = Plat().WindowOf(WindowId::Rireki);
    EXPECT_EQ(h.Left - m.Left, 4);
    EXPECT_EQ(h.Top - m.Top, 22);
    Run("on history key ESCAPE\nframes 8");
    ASSERT_FALSE(History().Showing());
    // The pointer is reset: the flying shape at rest, not the pressed one.
    EXPECT_EQ(Main().CursorShape(), pointer::kResting);
  }
  EXPECT_TRUE(log.hints.empty());
  Main().Watcher = nullptr;
}

TEST_F(HistoryTest, ARightPressOnTheHelpListOpensThatCharacterRatherThanTheListsHint) {
  StartHelp();
  HintLog log;
  Main().Watcher = &log;
  // Moving the selection leaves one box per character.
  Run("key RIGHT\nkey RIGHT\nkey shift+RIGHT");
  int cells = 0;
  for (int row = 0; row < kVoiceRows; ++row) cells += VoiceRowLength(row);
  EXPECT_EQ(Main().Screen.Clicks.Count(), static_cast<size_t>(cells));
  const Rect r = VoiceCellRect(*VoiceCellOf(Unit(u"しゃ")));
  Run("click " + std::to_string(r.X + r.W - 1) + " " + std::to_string(r.Y + r.H - 1) + " right");
  ASSERT_TRUE(History().Showing());
  EXPECT_EQ(History().Unit(), Unit(u"しゃ"));
  EXPECT_TRUE(log.hints.empty());
  Main().Watcher = nullptr;
}

TEST_F(HistoryTest, WhileItIsUpTheMainWindowStandsStillAndTakesNoInput) {
  Start();
  ASSERT_TRUE(Plat().WindowOf(WindowId::Key).Visible);
  int* mainFrames = CountFrames();
  Run("problem keys ＦＪ");
  const TClic box = Main().Screen.Clicks.Items().front();
  Run("click " + std::to_string(box.X + 5) + " " + std::to_string(box.Y + 20) + " right");
  ASSERT_TRUE(History().Showing());
  EXPECT_FALSE(Plat().WindowOf(WindowId::Key).Visible);
  const int frames = *mainFrames;
  const int mode = Main().ScreenMode;
  Run("frames 20\nkey SPACE");  // a key sent to the main window reaches the history window
  EXPECT_EQ(*mainFrames, frames);
  EXPECT_EQ(Main().ScreenMode, mode);
  // OK shows its pressed picture for the flash and closes after it.
  EXPECT_EQ(Main().CursorShape(), pointer::kPressed);
  Run("click 720 20");  // the main window's Exit: not while the history window is up
  EXPECT_FALSE(driver->Closed());
  Run("frames 7");  // the seven frames of the flash
  EXPECT_TRUE(History().Showing());
  Run("frames 1");
  EXPECT_FALSE(History().Showing());
  EXPECT_FALSE(Plat().WindowOf(WindowId::Rireki).Visible);
  EXPECT_TRUE(Plat().WindowOf(WindowId::Key).Visible);
  EXPECT_NE(Main().CursorShape(), pointer::kPressed);
  Run("frames 2");
  EXPECT_GT(*mainFrames, frames);
  EXPECT_EQ(Main().ScreenMode, mode);  // the main window is where it was
}

TEST_F(HistoryTest, OkMovesTheHelpListToTheUnitShown) {
  OpenFromHelp(Unit(u"い"));
  Run("on history key DOWN\non history key RETURN\nframes 8");
  ASSERT_FALSE(History().Showing());
  HelpScreen& help = *static_cast<HelpScreen*>(Main().FindScreen(ScreenId::Help));
  EXPECT_EQ(help.SelectedUnit(), Unit(u"い") + 1);
  EXPECT_EQ(Main().ScreenMode, mode::kHelp);
}

TEST_F(HistoryTest, PickingAKeyLightsItOnTheKeyboardImage) {
  const int g = Unit(u"Ｇ");
  StartHelp();
  Record(g, {1, Miss(u"Ｆ"), Miss(u"Ｆ"), 2 + unit::kYenLower});
  OpenFromHelp(g);
  EXPECT_EQ(History().Ranking()[0], (MissRankEntry{Unit(u"Ｆ"), 2}));
  EXPECT_EQ(History().Ranking()[1], (MissRankEntry{unit::kYenLower, 1}));
  const Pixel yellow = Rgb(255, 224, 64);
  auto lit = [&](int key) {
    const Rect m = TQuillRirekiFm::KeyMarkRect(key);
    return Shown().Get(m.X + 1, m.Y + 1) == yellow;
  };
  struct Case {
    const char* what;
    std::string command;
    int key;
  } cases[] = {
      {"a miss in the grid", "on history click 112 118", Unit(u"Ｆ")},  // cell 1
      {"the ranking", "on history click 360 268", unit::kYenLower},     // entry 1
      {"a typed key", "on history key K", Unit(u"Ｋ")},
      {"a typed shifted digit", "on history key shift+3", Unit(u"＃")},
      {"the lower yen key", "on history key OEM_102", unit::kYenLower},
  };
  for (const Case& c : cases) {
    Run("frames 20");  // earlier blinks are over
    ASSERT_FALSE(lit(c.key)) << c.what;
    const size_t before = Plat().Sounds.size();
    Run(c.command + "\nframes 1");
    EXPECT_TRUE(lit(c.key)) << c.what;
    EXPECT_EQ(EffectsSince(before),
              std::vector<std::string>{ProgramSettings.AnswerVoiceOn ? "SE2" : "SE3"})
        << c.what;
  }
  // A completion in the grid picks nothing; an empty ranking entry is empty
  // space, which drags the window.
  Run("frames 20");
  const size_t before = Plat().Sounds.size();
  Run("on history click 100 118\nframes 1");  // cell 0: OK!!
  EXPECT_TRUE(EffectsSince(before).empty());
  Run("on history click 260 285");  // the ranking's fourth entry, empty
  EXPECT_EQ(EffectsSince(before), std::vector<std::string>{"SE1"});
}

TEST_F(HistoryTest, TheKeyboardImagePlaysTheFormsOneKeyAtATime) {
  const int shi = Unit(u"し");
  StartHelp();
  Record(shi, {Miss(u"Ｚ")});
  OpenFromHelp(shi);  // forms si, ci, shi
  const Pixel red = Rgb(255, 72, 88);
  const Pixel blue = Rgb(51, 170, 255);
  auto mark = [&](TextView key) {
    const Rect m = TQuillRirekiFm::KeyMarkRect(Unit(key));
    return Shown().Get(m.X + 1, m.Y + 1);
  };
  auto litLabel = [&]() {
    for (int f = 0; f < 3; ++f) {
      const Rect l = TQuillRirekiFm::FormLabelRect(f);
      if (Shown().Get(l.X + 2, l.Y + 2) == Rgb(50, 66, 124)) return f;
    }
    return -1;
  };
  const Pixel plain = mark(u"Ｓ");
  // One step every seven frames: a pause, the wrong keys in red with the
  // form's label lit, then the form's keys in blue one by one.
  struct Step {
    int form, step, label;
    Pixel s, i, h, z;
  } steps[] = {
      {0, -2, -1, plain, plain, plain, plain}, {0, -1, 0, plain, plain, plain, red},
      {0, 0, 0, blue, plain, plain, red},      {0, 1, 0, blue, blue, plain, red},
      {1, -2, 0, plain, plain, plain, plain},  {1, -1, 1, plain, plain, plain, red},
      {1, 0, 1, plain, plain, plain, red},     {1, 1, 1, plain, blue, plain, red},
      {2, -2, 1, plain, plain, plain, plain},  {2, -1, 2, plain, plain, plain, red},
      {2, 0, 2, blue, plain, plain, red},      {2, 1, 2, blue, plain, blue, red},
      {2, 2, 2, blue, blue, blue, red},        {3, -2, 2, plain, plain, plain, plain},
      {0, -3, 2, plain, plain, plain, plain},  {0, -2, 2, plain, plain, plain, plain},
      {0, -1, 0, plain, plain, plain, red},
  };
  int n = 0;
  for (const Step& st : steps) {
    Run("frames 7");
    EXPECT_EQ(History().AnimationForm(), st.form) << n;
    EXPECT_EQ(History().AnimationStep(), st.step) << n;
    EXPECT_EQ(litLabel(), st.label) << n;
    EXPECT_EQ(mark(u"Ｓ"), st.s) << n;
    EXPECT_EQ(mark(u"Ｉ"), st.i) << n;
    EXPECT_EQ(mark(u"Ｈ"), st.h) << n;
    EXPECT_EQ(mark(u"Ｚ"), st.z) << n;
    ++n;
  }
}

TEST_F(HistoryTest, EmptySpaceDragsTheWindowAndRightPressesTogglePointer) {
  OpenFromHelp(Unit(u"う"));
  const int left = Plat().WindowOf(WindowId::Rireki).Left;
  const int shape = Main().CursorShape();
  Run("on history press 400 30");
  EXPECT_EQ(Main().CursorShape(), pointer::kDragging);
  Run("on history move 410 35");
  EXPECT_EQ(Plat().WindowOf(WindowId::Rireki).Left, left + 10);
  Run("on history release 410 35");
  EXPECT_EQ(Main().CursorShape(), shape);
  const bool parked = Main().PointerParked;
  Run("on history click 400 30 right");
  EXPECT_NE(Main().PointerParked, parked);
  Run("on history click 400 30 right");
  EXPECT_EQ(Main().PointerParked, parked);
}

TEST_F(HistoryTest, RightPressesOnItsControlsShowTheirHintsOverIt) {
  OpenFromHelp(Unit(u"し"));
  const HeadlessPlatform::Window& hintWindow = Plat().WindowOf(WindowId::ChipHint);
  struct Case {
    const char* press;
    ControlId id;
    std::string titleLine;  // the first line, built when the hint opens
    std::string inText;
  } cases[] = {
      {"250 30", ControlId::TargetCharacter, "対象文字　し　　(表示のみ)", "詳細情報"},
      {"20 190", ControlId::UnitAccuracy, "00.00％　　(表示のみ)", "正確性"},
      {"100 270", ControlId::KeyboardImage, "Ｋｅｙ ｂｏａｒｄ　　(各キー入力)", "正解３　ＳＨＩ"},
      {"710 310", ControlId::RirekiOk, "ＯＫ　　(Space) or (Enter) or (Esc)", "終了します"},
  };
  for (const Case& c : cases) {
    HintLog log;
    Main().Watcher = &log;
    Run(std::string("on history click ") + c.press + " right");
    Main().Watcher = nullptr;
    ASSERT_EQ(log.hints.size(), 1u) << c.press;
    EXPECT_EQ(log.hints[0].Id, c.id);
    ASSERT_TRUE(hintWindow.Visible) << c.press;
    const std::string& title = Main().ChipHint().Title();
    EXPECT_EQ(title.substr(0, title.find('\n')), c.titleLine);
    EXPECT_NE(Main().ChipHint().Text().find(c.inText), std::string::npos) << c.press;
    // The history window's frames go on under the hint; a click closes the hint.
    const int step = History().AnimationStep();
    Run("frames 7");
    EXPECT_NE(History().AnimationStep(), step);
    Run("hint click 200 56");
    EXPECT_FALSE(hintWindow.Visible);
    EXPECT_TRUE(History().Showing());  // a hint, not the action
  }
}

TEST_F(HistoryTest, TrainingAKanaFromALetterStageSwitchesToThePartnerStage) {
  const int a = Unit(u"あ");
  OpenFromHelp(a);
  ASSERT_EQ(Main().Lessons.Stage.CurrentStage, 0);
  ASSERT_FALSE(StageEntryOf(0).RomajiStage);
  Run("on history key BACK");
  EXPECT_TRUE(History().TrainingRequested());
  EXPECT_TRUE(History().Training().Items.empty());  // no misses: an empty list
  Run("frames 8");                                  // the button's flash, then the window closes
  ASSERT_FALSE(History().Showing());
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, StageEntryOf(0).Partner);
  for (int i = 0; i < 20 && Main().ScreenMode != mode::kReady; ++i) Run("frames 1");
  ASSERT_EQ(Main().ScreenMode, mode::kReady);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kTrainingFromHelp);
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 1);
  Text odd;
  for (int i = 0; i < 16; ++i) odd += u"あ；";
  EXPECT_EQ(Main().Typing().Cycle().ProblemText(), odd + u"空");
  EXPECT_TRUE(Plat().WindowOf(WindowId::Key).Visible);
  // Without wrong keys the even problems are the text twice and the separator.
  Run("key ESCAPE");
  Text even;
  for (int i = 0; i < 10; ++i) even += u"ああ；";
  EXPECT_EQ(Main().Typing().Cycle().ProblemText(), even + u"空");
  // The lesson ends after its twentieth problem and the help screen returns.
  for (int i = 2; i <= 20; ++i) Run("key ESCAPE");
  Run("frames 12");
  EXPECT_EQ(Main().ScreenMode, mode::kHelp);
}

TEST_F(HistoryTest, TrainingTheWrongKeysOfAKeyStaysOnItsStage) {
  const int f = Unit(u"Ｆ");
  StartHelp();
  Record(f, {Miss(u"Ｄ")});
  OpenFromHelp(f);
  Run("on history key BACK\nframes 8");
  EXPECT_EQ(History().Training().Items, std::vector<Text>{u"Ｄ"});
  for (int i = 0; i < 20 && Main().ScreenMode != mode::kReady; ++i) Run("frames 1");
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, 0);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kTrainingFromHelp);
  Run("key ESCAPE");
  Text even;
  for (int i = 0; i < 8; ++i) even += u"Ｆ；Ｄ；";
  EXPECT_EQ(Main().Typing().Cycle().ProblemText(), even + u"空");
}

}  // namespace
}  // namespace quill
