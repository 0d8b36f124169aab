// The tea break driven as a player drives it: entering step by step, the cup,
// the dress hanger and its lines, the keys, leaving, and the way in from the
// heroine's suggestion.
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/HeroineLines.h"
#include "heroine/Sound.h"
#include "records/Settings.h"
#include "render/Instruments.h"
#include "render/Pictures.h"
#include "screens/tea/TeaScreen.h"
#include "screens/typing/TypingScreen.h"
#include "typing/Alphabet.h"
#include "TestJpeg.h"
#include "TestWav.h"
#include "SurfaceCompare.h"

namespace quill {
namespace {

// Drives the tea break through scripted key, mouse and frame input, then checks the screen mode,
// the sound log, the pixels shown and the heroine's state. A test writes its voice and picture
// files first, calls Start, which must find them, and mostly goes in through EnterTea. Sound
// checks take the log's length as a mark before an action and compare what was added after it, so
// a mark taken too early lets older sounds in. Frame counts are part of what is tested: the break
// is built, left and spoken over in fixed steps, so a changed delay shows up here.
class TeaTest : public AppTest {
 protected:
  // Line numbers differ from the names in the sound log: 580 is logged as z581.wav, and a negative
  // line such as -30 as z71.wav.
  void WriteVoices(const std::vector<int>& lines) {
    WriteFile(VoiceFileName(-3), TestWav(200));  // the pack is there
    for (int v : lines) WriteFile(VoiceFileName(v), TestWav(200));
  }
  // Ctrl+T and the frames until the break takes input.
  void EnterTea() {
    // Stops on the first frame in kTea, so a test begins as soon as input is taken. The limit of
    // 200 frames turns a break that never opens into a failure instead of an endless loop. A
    // failed ASSERT returns from this helper only, and the calling test runs on.
    Run("key ctrl+T");
    for (int i = 0; i < 200 && Main().ScreenMode != mode::kTea; ++i) Run("frames 1");
    ASSERT_EQ(Main().ScreenMode, mode::kTea);
  }
  Heroine& Hero() { return Main().Hero(); }
  // The cast is unchecked: it relies on the screen registered under ScreenId::Tea existing and
  // being a TTeaScreen.
  TTeaScreen& Tea() { return *static_cast<TTeaScreen*>(Main().FindScreen(ScreenId::Tea)); }
  const Surface& Shown() { return Plat().WindowOf(WindowId::Main).Screen; }
};

TEST_F(TeaTest, EnteringSetsTheSceneStepByStep) {
  // SetUp is called again for each pass, on top of the framework's own call. The second pass
  // expects no voices, so it relies on SetUp leaving none of the first pass's files behind.
  for (bool voices : {true, false}) {
    SCOPED_TRACE(voices ? "with voice files" : "without voice files");
    SetUp();
    if (voices) WriteVoices({580, 590});
    Start();
    // Any value but zero would do; it lets the later check for 0 show that entering clears the
    // count.
    Hero().BreakSuggestionSeconds = 321;
    const bool cupBefore = Hero().CupOn();
    // A sample of plain background, taken before the break changes anything; the places of the
    // removed controls are compared with it later.
    const Pixel background = Main().Screen.BackBuffer.Get(731, 51);
    size_t mark = Plat().Sounds.size();
    Run("key ctrl+T");
    EXPECT_EQ(Main().ScreenMode, mode::kTypingLeaving);
    Run("frames 8");  // the Tea button's flash
    EXPECT_EQ(Main().ScreenMode, mode::kTeaBuilding);
    EXPECT_EQ(Hero().BreakSuggestionSeconds, 0);
    EXPECT_EQ(Main().Audio().CurrentPiece(), 3);
    EXPECT_EQ(SoundsSince(mark, "voice"),
              voices ? std::vector<std::string>{"z581.wav"} : std::vector<std::string>{});
    // The greeting (or two blank steps), then the typing controls go.
    const int greeting = voices ? static_cast<int>(LipStringOf(580)->size()) + 2 : 3;
    mark = Plat().Sounds.size();
    Run("frames " + std::to_string(greeting));
    EXPECT_EQ(SoundsSince(mark, "effect"), std::vector<std::string>{"SE3"});
    // Each control is tested at its centre pixel: the first at (640 + 67, 351 + 15) = (707, 366).
    for (const Rect& r : {Rect{640, 351, 135, 30}, Rect{50, 515, 162, 38}, Rect{40, 450, 55, 24}})
      EXPECT_EQ(Shown().Get(r.X + r.W / 2, r.Y + r.H / 2), background);
    Compositor& sc = Main().Screen;
    EXPECT_TRUE(SameRegion(Shown(), Rect{47, 269, 87, 27}, sc.PartsSheet, Rect{0, 0, 87, 27}));
    EXPECT_TRUE(SameRegion(Shown(), Rect{34, 350, 61, 29}, sc.PartsSheet, Rect{0, 27, 61, 29}));
    Run("frames 5");  // the title panel has closed down to its point of light
    // The panel's pictures lie side by side, 169 pixels apart. The closed one has index 4, so its
    // part starts at x = 4 * 169 + 15 = 691; the open one, checked after leaving, starts at x =
    // 15.
    EXPECT_TRUE(SameRegion(Shown(), Rect{610, 430, 150, 120}, *LoadJpegResource("ship"),
                           Rect{4 * 169 + 15, 4, 150, 120}));
    EXPECT_TRUE(sc.TitleSheet.Empty()) << "the panel's sheet is given back once it has closed";
    // Seven steps on she refills her cup.
    mark = Plat().Sounds.size();
    // With the five frames above this makes eight since the greeting. The cup has changed by now,
    // but the mode is still kTeaBuilding until the next eight have run.
    Run("frames 3");
    EXPECT_NE(Hero().CupOn(), cupBefore);
    EXPECT_EQ(SoundsSince(mark, "voice"),
              voices ? std::vector<std::string>{"z591.wav"} : std::vector<std::string>{});
    EXPECT_EQ(Main().ScreenMode, mode::kTeaBuilding);
    Run("frames 8");  // fifteen steps on: the three buttons, and the break takes input
    EXPECT_EQ(Main().ScreenMode, mode::kTea);
    EXPECT_TRUE(
        SameRegion(Shown(), Rect{48, 507, 46, 17}, sc.WeakBackdrop(), Rect{480, 22, 46, 17}));
    EXPECT_TRUE(SameRegion(Shown(), Rect{145, 520, 23, 28}, sc.ButtonSheet, Rect{224, 32, 23, 28}));
    EXPECT_TRUE(SameRegion(Shown(), Rect{179, 520, 24, 28}, sc.ButtonSheet, Rect{296, 32, 24, 28}));
  }
}

// The meter cases sit on both sides of the limit: 31 lets the hanger work and 30 does not. An
// earlier change overrides a low meter, as 12 shows, and a successful change leaves expression 2
// whatever it was before.
TEST_F(TeaTest, TheHangerChangesHerCostumeOnlyInAGoodMood) {
  const struct {
    const char* name;
    int meter;
    bool changedBefore;
    bool changes;
    std::vector<std::string> sounds;
  } cases[] = {
      {"meter 31: expression 2", 31, false, true, {"SE0"}},
      {"meter 30", 30, false, false, {"SE2"}},
      {"meter 12 after a change this run", 12, true, true, {"SE0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Start();
    Hero().SetMeter(c.meter);
    Hero().CostumeChanged = c.changedBefore;
    EnterTea();
    const size_t mark = Plat().Sounds.size();
    Run("key RETURN\nframes 10");
    EXPECT_EQ(Hero().Costume(), c.changes ? -1 : 0);
    EXPECT_EQ(Hero().Expression(), c.changes ? 2 : ExpressionOfMeter(c.meter));
    EXPECT_EQ(SoundsSince(mark, ""), c.sounds);
    EXPECT_EQ(Hero().CostumeChanged, c.changes || c.changedBefore);
  }
}

// The extra picture file adds costume 5, so the round is 0, 5, -1. Two steps forward from 0 give 5
// and -1; three back give 5, 0 and then -1 again, which shows that stepping back wraps below 0.
TEST_F(TeaTest, ShiftEnterStepsTheCostumesBackwards) {
  WriteFile("Quill05.jpg", SolidJpeg(700, 1008, Rgb(200, 30, 30)));
  Start();
  Hero().SetMeter(35);
  EnterTea();
  std::vector<int> worn;
  for (const char* key : {"RETURN", "RETURN", "shift+RETURN", "shift+RETURN", "shift+RETURN"}) {
    Run(std::string("key ") + key + "\nframes 5");
    worn.push_back(Hero().Costume());
  }
  EXPECT_EQ(worn, (std::vector<int>{5, -1, 5, 0, -1}));
}

TEST_F(TeaTest, HangerLinesTakeTurnsAndAQuickSecondUseCutsTheFirstShort) {
  WriteVoices({580, 590, 600, 601});
  Start();
  Hero().SetMeter(35);
  EnterTea();
  size_t mark = Plat().Sounds.size();
  // The 45 frames let each line come out before the next use. After an odd number of uses the turn
  // stands at z602.wav, which the quick pair below depends on.
  for (int i = 0; i < 3; ++i) Run("key RETURN\nframes 45");
  EXPECT_EQ(SoundsSince(mark, "voice"),
            (std::vector<std::string>{"z601.wav", "z602.wav", "z601.wav"}));
  // Within the eight steps a second use cancels the first one's line, and the
  // turn does not move on for it.
  mark = Plat().Sounds.size();
  // Four frames fall inside the eight-step delay, so just one line is heard. It is z602.wav; had
  // the cancelled use taken a turn, z601.wav would come instead.
  Run("key RETURN\nframes 4\nkey RETURN\nframes 45");
  EXPECT_EQ(SoundsSince(mark, "voice"), std::vector<std::string>{"z602.wav"});
  EXPECT_EQ(Tea().HangerLine(), 0);
}

TEST_F(TeaTest, RefillingTheCupTwiceGivesTheFirstPictureBack) {
  Start();
  EnterTea();
  // The table where her cup stands (her eyes may blink meanwhile).
  const Rect table{kCupPatchX, kCupPatchY, 118, 237};
  // Held by value, because both comparisons below need the pixels from before the first refill.
  const Surface first = Hero().Picture;
  const size_t mark = Plat().Sounds.size();
  Run("click 150 530\nframes 5");
  EXPECT_FALSE(SameRegion(Hero().Picture, table, first, table));
  EXPECT_EQ(SoundsSince(mark, "effect").front(), "SE3");
  // The first refill came from a click and this one from the key, so both ways of working the cup
  // are covered.
  Run("key SPACE\nframes 5");
  EXPECT_TRUE(SameRegion(Hero().Picture, table, first, table));
}

TEST_F(TeaTest, FunctionKeysSayLinesMoveTheMeterAndForceTheHanger) {
  WriteVoices({-30, -29, -28, 570, -31, 580, 590, 600});
  Start();
  EnterTea();
  size_t mark = Plat().Sounds.size();
  // No frames run between the keys: each line is logged at the key press itself, in the order of
  // the keys.
  for (const char* k : {"F1", "F2", "F3", "F4", "F5"}) Run(std::string("key ") + k);
  EXPECT_EQ(SoundsSince(mark, "voice"),
            (std::vector<std::string>{"z71.wav", "z72.wav", "z73.wav", "z571.wav", "z70.wav"}));
  // The meter stays within 1 to 40. F7 takes 2 to 1 and F8 takes 39 to 40, each with a sound; at
  // the limit the key changes nothing and is silent.
  const struct {
    const char* key;
    int from, to;
    bool sound;
  } meters[] = {
      {"F7", 2, 1, true}, {"F7", 1, 1, false}, {"F8", 39, 40, true}, {"F8", 40, 40, false}};
  for (const auto& m : meters) {
    Main().FeelingMeter = m.from;
    mark = Plat().Sounds.size();
    Run(std::string("key ") + m.key);
    EXPECT_EQ(Main().FeelingMeter, m.to) << m.key << " at " << m.from;
    EXPECT_EQ(SoundsSince(mark, "effect"),
              m.sound ? std::vector<std::string>{"SE0"} : std::vector<std::string>{})
        << m.key << " at " << m.from;
  }
  // F9 lets the hanger work whatever her mood.
  Main().FeelingMeter = 5;
  // A meter of 5 is well under the 31 that Enter asks for, and expression 0 is not the one a
  // change leaves, so the new costume below has to come from F9.
  Hero().SetExpression(0);
  mark = Plat().Sounds.size();
  Run("key F9\nframes 12");
  EXPECT_TRUE(Hero().CostumeChanged);
  EXPECT_EQ(Hero().Costume(), -1);
  EXPECT_EQ(SoundsSince(mark, "voice"), std::vector<std::string>{"z601.wav"});
}

TEST_F(TeaTest, HighAndLowSlideTheViewAndTheBreakStaysUp) {
  Start();
  EnterTea();
  const int view = Hero().Viewpoint();
  Run("down L\nframes 4");
  EXPECT_EQ(Main().HoldRepeatState, hold::kLowSliding);
  // More than one step in four frames shows that holding the key repeats the move; a single press
  // would give just view + 1. A larger viewpoint is a lower view.
  EXPECT_GT(Hero().Viewpoint(), view + 1);
  Run("up L\nframes 5");
  EXPECT_EQ(Main().HoldRepeatState, 0);
  EXPECT_EQ(Main().ScreenMode, mode::kTea);
  const int low = Hero().Viewpoint();
  Run("click 130 438");  // High, pressed and released
  EXPECT_EQ(Hero().Viewpoint(), low - 1);
  EXPECT_EQ(Main().ScreenMode, mode::kTea);
}

TEST_F(TeaTest, LeavingGreetsReopensThePanelAndReturnsToTyping) {
  for (bool voices : {true, false}) {
    SCOPED_TRACE(voices ? "with voice files" : "without voice files");
    SetUp();
    if (voices) WriteVoices({500, 580, 590});
    Start();
    EnterTea();
    // Set to a special lesson so that the check after Escape proves that leaving puts the regular
    // stage back.
    Main().Lessons.Stage.LessonKind = 21;
    size_t mark = Plat().Sounds.size();
    Run("key ESCAPE");
    EXPECT_EQ(Main().ScreenMode, mode::kTeaLeaving);
    EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
    EXPECT_EQ(SoundsSince(mark, ""),
              voices ? std::vector<std::string>{"z501.wav"} : std::vector<std::string>{"SE0"});
    // With a voice the wait follows the length of the line's lip string plus two frames; without
    // one it is a fixed eight frames.
    const int greeting = voices ? static_cast<int>(LipStringOf(500)->size()) + 2 : 8;
    mark = Plat().Sounds.size();
    Run("frames " + std::to_string(greeting));
    EXPECT_EQ(SoundsSince(mark, "effect"), std::vector<std::string>{"SE3"});
    Run("frames 7");  // seven steps on (the eighth frame) the typing screen returns
    EXPECT_EQ(Main().ScreenMode, mode::kTeaLeaving);
    Run("frames 1");
    EXPECT_TRUE(IsTypingScreen(Main().ScreenMode));
    EXPECT_EQ(Main().Audio().CurrentPiece(), 1);
    // The panel is open again, and the typing screen keeps it so.
    const Compositor& sc = Main().Screen;
    // Compares CleanScreen, not the window, since that is the copy the open panel has to be kept
    // in.
    EXPECT_TRUE(SameRegion(sc.CleanScreen, Rect{610, 430, 150, 120}, *LoadJpegResource("ship"),
                           Rect{15, 4, 150, 120}));
    for (int i = 0; i < 200 && Main().ScreenMode != 1; ++i) Run("frames 1");
    EXPECT_EQ(Main().ScreenMode, 1);
  }
}

TEST_F(TeaTest, EveryControlHasItsHint) {
  Start();
  // The hints show the viewpoint with its sign turned, so +2 here appears as now=[-2] in the High
  // and Low titles.
  Hero().SetViewpoint(+2, 3);
  EnterTea();
  std::vector<std::string> titles;
  for (const char* at : {"60 510", "150 530", "185 530", "130 438", "150 452"}) {
    Run(std::string("click ") + at + " right");
    titles.push_back(driver->Dump()["chip_hint"]["title"]);
    // The hint is dismissed before the next right press, so each title read belongs to its own
    // control.
    Run("hint click 200 56\nframes 2");
  }
  EXPECT_EQ(titles, (std::vector<std::string>{
                        "Ｅｓｃ　　(Esc)\nお茶飲み休憩モード終了",
                        "Ｔｅａ Ｃｕｐ　　(Space)\nティーカップ",
                        "Ｄｒｅｓｓ Ｈａｎｇｅｒ　　(Enter)\nドレス・ハンガー　　now number  0",
                        "ｈＩｇｈ　　(I)\nキャラクター視点 高く　 now=[-2]",
                        "Ｌｏｗ　　(L)\nキャラクター視点 低く　 now=[-2]",
                    }));
  EXPECT_EQ(Main().ScreenMode, mode::kTea);
  EXPECT_EQ(Hero().Costume(), 0);  // a right press only shows the hint
}

TEST_F(TeaTest, FollowingHerSuggestionLeadsToTheBreak) {
  WriteVoices({48, 570, 580, 590});
  Start();
  // Set by hand so that a single finished problem is enough to bring the suggestion; the check for
  // 0 below shows it was used up.
  Hero().BreakSuggestionSeconds = 600;
  // A problem typed to its end and closed with END (marked done) brings the suggestion.
  const Text t = Main().Typing().Cycle().ProblemText();
  Run("key SPACE");
  // Leaves out the text's last character, which is the closing END, typed with the space bar
  // below.
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    const int unit = *UnitOfCharacter(t[i]);
    // Unit numbers run in step with the letter keys, so unit 5 is typed as F. This holds only for
    // units 0 to 25, which the opening problem has to keep to.
    Run("key " + std::string(1, static_cast<char>('A' + unit)));
  }
  ASSERT_EQ(Main().ScreenMode, 4);
  Run("key SPACE\nframes 18");
  EXPECT_EQ(Hero().BreakSuggestionSeconds, 0);
  // The player follows the sign just before her line ends: the typing screen
  // must not bring its next problem into the break.
  Run("frames " + std::to_string(static_cast<int>(LipStringOf(570)->size()) - 4));
  ASSERT_EQ(Main().ScreenMode, 0);
  Run("click 120 540");
  bool presented = false;
  for (int i = 0; i < 120 && Main().ScreenMode != mode::kTea; ++i) {
    Run("frames 1");
    // Gathered on every frame, because a problem brought in for a moment would be gone by the time
    // the break is up.
    presented |= Main().ScreenMode == mode::kReady;
  }
  EXPECT_FALSE(presented);
  EXPECT_EQ(Main().ScreenMode, mode::kTea);
  // The sign does not blink over the break.
  const Surface& back = Main().Screen.BackBuffer;
  // Equal to the back buffer here means that nothing is drawn over the place of the sign.
  EXPECT_TRUE(SameRegion(Shown(), Rect{109, 497, 63, 13}, back, Rect{109, 497, 63, 13}));
}

}  // namespace
}  // namespace quill
