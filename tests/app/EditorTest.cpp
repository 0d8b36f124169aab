// Key sentences and the reaction editor driven as a player drives them: free
// mode and END/Retry against the lists, the editor's text box, its keys,
// controls, wheel and hints, and the four files at exit.
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/HeroineLines.h"
#include "heroine/KeySentences.h"
#include "heroine/Sound.h"
#include "records/RecordFiles.h"
#include "records/Settings.h"
#include "records/ShiftJis.h"
#include "screens/editor/EditorScreen.h"
#include "TestWav.h"
#include "SurfaceCompare.h"

namespace quill {
namespace {

using nlohmann::json;

class EditorTest : public AppTest {
 protected:
  // The stand-in font gives every character 11 pixels, so that pointer
  // positions and pixels can be counted.
  void SetUp() override {
    AppTest::SetUp();
    Plat().Fonts = {"Stand-in"};
  }
  // The voice files that make her speak: the pack's start line, the reactions,
  // the plain answers and free mode's start.
  void WriteVoices() {
    for (int v : {-3, -4, -5, 48, 530, 531, 532, 533}) WriteFile(VoiceFileName(v), TestWav(200));
  }
  void OpenEditor() {
    Run("key ctrl+E\nframes 9");
    ASSERT_EQ(Main().ScreenMode, 50);
  }
  json Editor() { return driver->Dump()["editor"]; }
  std::string ReadBack(const std::string& name) {
    std::string bytes;
    Plat().ReadFile(ProgramDir() + name, bytes, kMaxKeySentenceFileBytes);
    return bytes;
  }
  const Surface& Shown() { return Plat().WindowOf(WindowId::Main).Screen; }
};

// Records the controls a left press reaches.
struct Watch : TQuillMainFm::InputWatcher {
  explicit Watch(TQuillMainFm& m) : main(m) { m.Watcher = this; }
  ~Watch() override { main.Watcher = nullptr; }
  void ControlPressed(const Control& c) override { pressed.push_back(c.Id); }
  void HintRequested(const Control&, int, int) override {}
  TQuillMainFm& main;
  std::vector<ControlId> pressed;
};

TEST_F(EditorTest, FinishedTextsMakeHerReactToTheirKeySentence) {
  struct Case {
    const char* name;
    int mode;  // where the line "ねこ" + yen (or plain) goes; -1 nowhere
    std::u16string_view line;
    int alsoIn;  // a second, higher mode holding the same line, or -1
    const char* typing;
    const char* close;
    bool gaugeReaction;
    std::string voice;  // what she says when the text is closed
  } cases[] = {
      {"円 typed, ￥ listed", 0, u"ねこ￥", -1, "N E K O OEM_102", "SPACE", true, "z531.wav"},
      {"￥ typed, 円 listed", 2, u"ねこ円", -1, "N E K O OEM_5", "SPACE", true, "z533.wav"},
      {"listed twice: the lower mode", 1, u"ねこ", 3, "N E K O", "SPACE", true, "z532.wav"},
      {"Retry reacts too", 0, u"ねこ", -1, "N E K O", "RETURN", true, "z531.wav"},
      {"gauge reaction off", 0, u"ねこ", -1, "N E K O", "SPACE", false, VoiceFileName(48)},
      {"no line matches", 0, u"いぬ", -1, "N E K O", "SPACE", true, VoiceFileName(48)},
      {"an empty input against an empty line", 0, u"", -1, "", "SPACE", true, VoiceFileName(48)},
  };
  WriteVoices();
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettings.GaugeReactionOn = c.gaugeReaction;
    Main().RecordState.KeySentences = KeySentenceSet{};
    Main().RecordState.KeySentences[static_cast<size_t>(c.mode)] = {Text(c.line)};
    if (c.alsoIn >= 0)
      Main().RecordState.KeySentences[static_cast<size_t>(c.alsoIn)] = {Text(c.line)};
    Run("problem romaji あいう\nkey RETURN");
    std::istringstream in(c.typing);
    for (std::string key; in >> key;) Run("key " + key);
    const int32_t number = Main().Lessons.Stage.ProblemNumber;
    const size_t mark = Plat().Sounds.size();
    Run(std::string("key ") + c.close);
    const std::vector<std::string> voices = SoundsSince(mark, "voice");
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0], c.voice);
    // A reaction holds what follows until her line has ended.
    const bool reacted = c.voice != VoiceFileName(48);
    Run("frames 12");
    EXPECT_EQ(Main().ScreenMode, reacted ? 0 : 1);
    Run("frames 50");
    EXPECT_EQ(Main().ScreenMode, 1);
    EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, number);
    EXPECT_NE(Main().CursorShape(), pointer::kPressed);
  }
  ProgramSettings.GaugeReactionOn = true;
}

TEST_F(EditorTest, GuidedTypingEndedWithEndReactsToo) {
  WriteVoices();
  Start();
  Main().RecordState.KeySentences[3] = {u"ねこ"};
  Run("problem romaji ねこ\nkey SPACE\nkey N\nkey E\nkey K\nkey O");
  ASSERT_EQ(Main().ScreenMode, 4);
  const size_t mark = Plat().Sounds.size();
  Run("key SPACE");
  EXPECT_EQ(SoundsSince(mark, "voice"), (std::vector<std::string>{"z534.wav"}));
  EXPECT_EQ(Main().Hero().Expression(), 0);  // mode 3 always looks bored
}

TEST_F(EditorTest, TheVoiceTestKeepsHerExpressionWithinTheModesBand) {
  WriteVoices();
  Start();
  OpenEditor();
  const struct {
    int mode, from, to;
  } cases[] = {{1, 0, 2}, {3, 2, 0}, {3, 0, 0}, {0, 0, 1}, {0, 2, 2}, {2, 2, 1}, {2, 0, 0}};
  for (const auto& c : cases) {
    while (Editor()["shown_mode"] != c.mode) Run("key RIGHT");
    Main().Hero().SetExpression(c.from);
    const size_t mark = Plat().Sounds.size();
    Run("key V");
    EXPECT_EQ(Main().Hero().Expression(), c.to) << c.mode << " from " << c.from;
    EXPECT_EQ(SoundsSince(mark, "voice"), std::vector<std::string>{VoiceFileName(530 + c.mode)});
    Run("frames 50");
  }
}

TEST_F(EditorTest, InitializeRestoresTheDefaultsAndExitWritesAllFourFiles) {
  const std::string own[] = {Utf8ToSjis("すき\r\n"), Utf8ToSjis("だいすき\r\n＠＠\r\n"),
                             Utf8ToSjis("あ\r\nい\r\n"), Utf8ToSjis("ねむい\r\n")};
  for (int k = 0; k < 4; ++k) WriteFile(RecordFileName(static_cast<RecordFile>(8 + k)), own[k]);
  Start();
  OpenEditor();
  Run("key RIGHT\nkey RIGHT");
  EXPECT_EQ(Editor()["lines"], (json{"あ", "い", ""}));
  EXPECT_FALSE(Main().RecordState.KeySentencesModified);
  const size_t mark = Plat().Sounds.size();
  Run("key I");
  const KeySentenceList& defaults = Main().DefaultKeySentences[2];
  ASSERT_EQ(defaults.size(), 5u);
  EXPECT_EQ(Main().RecordState.KeySentences[2], defaults);
  EXPECT_EQ(Editor()["lines"].size(), 6u);  // the five lines and the empty one after them
  EXPECT_EQ(SoundsSince(mark, "effect"), std::vector<std::string>{"SE2"});
  Run("key ctrl+X\nframes 10");
  ASSERT_TRUE(driver->Closed());
  EXPECT_EQ(ReadBack("QuillT2.dat"), FormatKeySentences(defaults));
  for (int k : {0, 1, 3})
    EXPECT_EQ(ReadBack(RecordFileName(static_cast<RecordFile>(8 + k))), own[k]);
}

TEST_F(EditorTest, WithoutAnEditNoKeySentenceFileIsWritten) {
  Start();
  OpenEditor();
  Run("key RIGHT\nkey LEFT\nkey ctrl+X\nframes 10");
  ASSERT_TRUE(driver->Closed());
  for (int k = 0; k < 4; ++k)
    EXPECT_FALSE(Plat().FileExists(ProgramDir() + RecordFileName(static_cast<RecordFile>(8 + k))));
}

TEST_F(EditorTest, PressesOnTheTextAreaStartAndStopEditing) {
  Start();
  OpenEditor();
  const Rect indicator = kEditingIndicator;
  const Surface off = Shown();
  size_t mark = Plat().Sounds.size();
  Run("click 400 30");
  EXPECT_TRUE(Editor()["editing"]);
  EXPECT_TRUE(Main().RecordState.KeySentencesModified);
  EXPECT_FALSE(SameRegion(Shown(), indicator, off, indicator));
  // In the box a press only places the cursor.
  Run("click 252 72");
  EXPECT_TRUE(Editor()["editing"]);
  EXPECT_EQ(Editor()["cursor"], (json{1, 0}));
  Run("click 400 30");
  EXPECT_FALSE(Editor()["editing"]);
  EXPECT_TRUE(SameRegion(Shown(), indicator, off, indicator));
  EXPECT_EQ(SoundsSince(mark, "effect"), (std::vector<std::string>{"SE0", "SE2"}));
  // A press on empty space stops editing too, and does not drag the window.
  Run("key S");
  ASSERT_TRUE(Editor()["editing"]);
  Run("press 30 300");
  EXPECT_FALSE(Editor()["editing"]);
  EXPECT_EQ(Main().HoldRepeatState, 0);
  Run("release 30 300");
}

TEST_F(EditorTest, EscInTheTextStopsEditingAndStaysInTheEditor) {
  Start();
  OpenEditor();
  Run("key S\nkey ctrl+END\nkey K\nkey A\nkey ESCAPE");
  EXPECT_FALSE(Editor()["editing"]);
  EXPECT_EQ(Main().ScreenMode, 50);
  EXPECT_EQ(Main().RecordState.KeySentences[0].back(), u"か");
  Run("key K\nkey A");  // not editing: K and A do nothing here
  EXPECT_EQ(Main().RecordState.KeySentences[0].back(), u"か");
}

TEST_F(EditorTest, RomajiInTheEditorGivesTheKanaFreeModeGives) {
  const char* sequences[] = {"A R I G A T O U", "K K O N N K A", "N 1 OEM_MINUS shift+1 OEM_102",
                             "Q W R T P"};
  Start();
  Main().RecordState.KeySentences[0] = {};
  for (const char* keys : sequences) {
    SCOPED_TRACE(keys);
    Run("problem romaji あいう\nkey RETURN");
    std::istringstream in(keys);
    std::vector<std::string> list;
    for (std::string k; in >> k;) list.push_back(k);
    for (const std::string& k : list) Run("key " + k);
    const std::string freeMode = driver->Dump()["typed_text"];
    Run("key ESCAPE");
    OpenEditor();
    Run("key S");
    for (const std::string& k : list) {
      Run("key " + k);
      // Every change is the mode's list at once: the box's lines but the empty last one.
      json lines = Editor()["lines"];
      if (lines.back() == "") lines.erase(lines.size() - 1);
      EXPECT_EQ(driver->Dump()["key_sentences"][0], lines);
    }
    EXPECT_EQ(driver->Dump()["key_sentences"][0], json{freeMode});
    Run("key ctrl+A\nkey DELETE\nkey ESCAPE\nkey SPACE\nframes 30");
    ASSERT_EQ(Main().ScreenMode, 1);
  }
  // A key still waiting for its kana is taken back by Backspace, not the text.
  OpenEditor();
  Run("key S\nkey K\nkey Y");
  EXPECT_EQ(Editor()["pending"], "ＫＹ");
  Run("key BACK\nkey A");
  EXPECT_EQ(Main().RecordState.KeySentences[0], KeySentenceList{u"か"});
  Run("key K\nkey LEFT");  // moving drops what waits
  EXPECT_EQ(Editor()["pending"], "");
}

TEST_F(EditorTest, ASentenceTypedInTheEditorMakesHerReactInFreeMode) {
  WriteVoices();
  Start();
  OpenEditor();
  Run("key RIGHT\nkey S\nkey ctrl+END\nkey N\nkey E\nkey K\nkey O\nkey OEM_5\nkey ESCAPE");
  Run("key RETURN\nframes 80");
  ASSERT_EQ(Main().ScreenMode, 1);
  Run("problem romaji あいう\nkey RETURN\nkey N\nkey E\nkey K\nkey O\nkey OEM_102");
  const size_t mark = Plat().Sounds.size();
  Run("key SPACE");
  EXPECT_EQ(SoundsSince(mark, "voice"), std::vector<std::string>{"z532.wav"});
}

TEST_F(EditorTest, CharactersTheFileCannotHoldAreRefusedVisibly) {
  const std::string own = Utf8ToSjis("すき\r\nＬＯＶＥ\r\n");
  WriteFile("QuillT0.dat", own);
  Start();
  OpenEditor();
  Run("key S\nkey ctrl+END");
  const json before = Editor()["lines"];
  size_t mark = Plat().Sounds.size();
  Run("text 😀");  // from an input method
  EXPECT_EQ(Editor()["refusals"], 1);
  EXPECT_TRUE(Editor()["refusal_shown"]);
  EXPECT_EQ(Editor()["lines"], before);
  EXPECT_EQ(SoundsSince(mark, "effect"), std::vector<std::string>{"SE1"});
  EXPECT_EQ(Shown().Get(248, 300), Rgb(254, 109, 145));  // the box is framed in pink
  Run("clipboard ねこ😀\nkey ctrl+V");                    // a paste is refused whole
  EXPECT_EQ(Editor()["refusals"], 2);
  EXPECT_EQ(Editor()["lines"], before);
  Run("frames 41");
  EXPECT_FALSE(Editor()["refusal_shown"]);
  EXPECT_NE(Shown().Get(248, 300), Rgb(254, 109, 145));
  Run("key ESCAPE\nkey ctrl+X\nframes 10");
  ASSERT_TRUE(driver->Closed());
  EXPECT_EQ(ReadBack("QuillT0.dat"), own);
}

TEST_F(EditorTest, AListLongerThanItsFileCanBeReadBackIsRefused) {
  Start();
  OpenEditor();
  Run("key S\nkey ctrl+END");
  std::string huge;
  for (size_t bytes = 0; bytes <= kMaxKeySentenceFileBytes; bytes += 2) huge += "ね";
  Plat().Clipboard = huge;
  Run("key ctrl+V");
  EXPECT_EQ(Editor()["refusals"], 1);
  EXPECT_EQ(Main().RecordState.KeySentences[0], Main().DefaultKeySentences[0]);
  Plat().Clipboard = huge.substr(0, huge.size() / 6 * 3);  // half of it fits
  Run("key ctrl+V");
  EXPECT_EQ(Editor()["refusals"], 1);
  const KeySentenceList saved = Main().RecordState.KeySentences[0];
  EXPECT_EQ(saved.size(), Main().DefaultKeySentences[0].size() + 1);
  // The next start reads the list back as it was.
  Run("key ESCAPE\nkey ctrl+X\nframes 10");
  ASSERT_TRUE(driver->Closed());
  driver = std::make_unique<Driver>(ProgramDir(), 7u);
  driver->Start();
  EXPECT_TRUE(Main().RecordState.KeySentences[0] == saved);
}

TEST_F(EditorTest, InputMethodTextIsEnteredAsTheFileGivesItBack) {
  Start();
  OpenEditor();
  Run("text ねこ");  // not editing: nothing
  EXPECT_EQ(Editor()["lines"][0], "かわいいね");
  Run("key S\nkey ctrl+END\ntext ねこ〜\ntext abc");  // plain letters come with their keys
  EXPECT_EQ(Main().RecordState.KeySentences[0].back(), u"ねこ～");
  Run("key ESCAPE\nkey ctrl+X\nframes 10");
  ASSERT_TRUE(driver->Closed());
  const KeySentenceList back = ReadKeySentences(ReadBack("QuillT0.dat"));
  EXPECT_EQ(back.back(), u"ねこ～");
}

TEST_F(EditorTest, TheTextBoxEditsWithKeysPointerAndClipboard) {
  Start();
  OpenEditor();
  Main().RecordState.KeySentences[0] = {u"ねこ", u"いぬ"};
  Run("key RIGHT\nkey LEFT\nkey S");
  // Select the first line with Shift+End, copy it, and paste it on the empty last line.
  Run("key shift+END\nkey ctrl+C");
  EXPECT_EQ(Plat().Clipboard, "ねこ");
  EXPECT_TRUE(ProgramSettings.MusicOn);  // Ctrl+C went to the text, not to the music switch
  Run("key ctrl+END\nkey ctrl+V\nkey RETURN\nkey T\nkey A");
  EXPECT_EQ(Editor()["lines"], (json{"ねこ", "いぬ", "ねこ", "た"}));
  // Cut a selection made by dragging from い to the end of ぬ.
  Run("press 252 72\nmove 300 72\nrelease 300 72");
  EXPECT_EQ(Main().HoldRepeatState, 0);
  Run("key ctrl+X");
  EXPECT_EQ(Plat().Clipboard, "いぬ");
  EXPECT_EQ(Editor()["lines"], (json{"ねこ", "", "ねこ", "た"}));
  Run("key BACK\nkey DELETE");  // joins, then joins again
  EXPECT_EQ(Editor()["lines"], (json{"ねこねこ", "た"}));
  EXPECT_EQ(Main().RecordState.KeySentences[0], (KeySentenceList{u"ねこねこ", u"た"}));
  Run("clipboard a\\nb\nkey shift+INSERT");
  EXPECT_EQ(Editor()["lines"], (json{"ねこa", "bねこ", "た"}));
  EXPECT_FALSE(driver->Closed());
  Run("key alt+C");  // Alt keeps the shortcuts
  EXPECT_FALSE(ProgramSettings.MusicOn);
  Run("key ESCAPE\nkey ctrl+C");  // not editing: the music switch again
  EXPECT_TRUE(ProgramSettings.MusicOn);
}

TEST_F(EditorTest, ALongTextScrollsWithTheCursorAndTheWheel) {
  Start();
  OpenEditor();
  std::string many;
  for (int i = 0; i < 60; ++i) many += "ねこ\\n";
  Run("key S\nclipboard " + many + "\nkey ctrl+V");
  // Sixty lines before the seven of mode 0: the cursor after them, in view.
  EXPECT_EQ(Editor()["cursor"], (json{60, 0}));
  const int top = Editor()["top_row"];
  EXPECT_EQ(top, 60 - 37 + 1);
  Run("wheel up 400 300");
  EXPECT_EQ(Editor()["top_row"], top - 3);
  Run("key ctrl+HOME");
  EXPECT_EQ(Editor()["top_row"], 0);
  Run("key ESCAPE\nwheel down 400 300");  // not editing: the wheel leaves the text alone
  EXPECT_EQ(Editor()["top_row"], 0);
}

TEST_F(EditorTest, KeysWheelAndControlsChangeTheModeAndLeave) {
  Start();
  OpenEditor();
  Watch watch(Main());
  const struct {
    const char* input;
    int mode;
  } steps[] = {{"key RIGHT", 1},        {"key LEFT", 0},           {"key LEFT", 3},
               {"click 665 452", 0},    {"wheel down 620 475", 1}, {"wheel down 600 500", 2},
               {"wheel up 600 240", 1}, {"wheel up 300 20", 0},    {"wheel up 300 300", 0},
               {"click 645 452", 3}};
  for (const auto& s : steps) {
    const size_t mark = Plat().Sounds.size();
    Run(s.input);
    EXPECT_EQ(Editor()["shown_mode"], s.mode) << s.input;
    if (std::string(s.input) != "wheel up 300 300") {
      EXPECT_EQ(SoundsSince(mark, "effect"), std::vector<std::string>{"SE2"}) << s.input;
    }
  }
  Main().Lessons.Stage.LessonKind = 30;
  const size_t mark = Plat().Sounds.size();
  Run("key SPACE");
  EXPECT_EQ(Main().ScreenMode, 59);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
  EXPECT_EQ(SoundsSince(mark, "effect"), std::vector<std::string>{"SE0"});
  EXPECT_EQ(watch.pressed.back(), ControlId::EditorOk);
  Run("frames 8");
  EXPECT_TRUE(IsTypingScreen(Main().ScreenMode));
  EXPECT_EQ(Main().Audio().CurrentPiece(), 1);
  Run("frames 40");
  EXPECT_EQ(Main().ScreenMode, 1);
  OpenEditor();
  EXPECT_EQ(Editor()["shown_mode"], 3);  // the mode shown survives leaving
  EXPECT_EQ(Main().Audio().CurrentPiece(), 2);
}

TEST_F(EditorTest, EveryControlHasItsHint) {
  Start();
  OpenEditor();
  // The first line of the hint a right press opens, closing it again.
  auto hintAt = [&](int x, int y) {
    Run("click " + std::to_string(x) + " " + std::to_string(y) + " right");
    const std::string title = driver->Dump()["chip_hint"]["title"];
    Run("hint click 200 56\nframes 2");
    return title.substr(0, title.find('\n'));
  };
  const struct {
    int x, y;
    const char* title;
  } cases[] = {
      {680, 240, "ＯＫ　　(Space) or (Enter)"},
      {400, 300, "Ｓｔａｒｔ ｅｄｉｔｉｎｇ　　(S)"},
      {645, 455, "ＶＯＩＣＥ ＣＨＡＮＧＥ　　(←)"},
      {670, 455, "ＶＯＩＣＥ ＣＨＡＮＧＥ　　(→)"},
      {650, 475, "Ｖｏｉｃｅ ｔｅｓｔ　　(V)"},
      {600, 240, "Ｉｎｉｔｉａｌｉｚｅ　　(I)"},
      {600, 270, "ＲＥＡＣＴＩＯＮ ＥＤＩＴＯＲ　　(表示のみ)"},
      {650, 500, "Ｃｈａｒａｃｔｅｒ’ｓ Ｔｅｘｔ　　(表示のみ)"},
  };
  for (const auto& c : cases) EXPECT_EQ(hintAt(c.x, c.y), c.title) << c.x << "," << c.y;
  EXPECT_FALSE(Editor()["editing"]);  // a right press only shows the hint
  EXPECT_EQ(Main().ScreenMode, 50);
  Run("key S");
  EXPECT_EQ(hintAt(400, 300), "ＥＳＣＡＰＥ　　(ESC)");
  EXPECT_TRUE(Editor()["editing"]);
}

TEST_F(EditorTest, TheScreenIsBuiltFromTheFrameThePiecesAndHerFace) {
  Plat().Fonts = {"Stand-in"};
  Start();
  OpenEditor();
  Compositor& sc = Main().Screen;
  const Surface& s = Shown();
  EXPECT_TRUE(SameRegion(s, Rect{674, 230, 64, 26}, sc.WeakBackdrop(), Rect{471, 65, 64, 26}));
  EXPECT_TRUE(SameRegion(s, Rect{640, 449, 44, 19}, sc.WeakBackdrop(), Rect{377, 543, 44, 19}));
  EXPECT_TRUE(SameRegion(s, Rect{560, 261, 209, 19}, sc.ButtonSheet, Rect{136, 200, 209, 19}));
  EXPECT_TRUE(SameRegion(s, Rect{619, 471, 86, 11}, sc.ButtonSheet, Rect{280, 158, 86, 11}));
  EXPECT_TRUE(SameRegion(s, Rect{582, 237, 75, 11}, sc.ButtonSheet, Rect{170, 228, 75, 11}));
  EXPECT_TRUE(
      SameRegion(s, Rect{560, 332, kFaceCore.W, kFaceCore.H}, Main().Hero().Picture, kFaceCore));
  EXPECT_EQ(s.Get(kEditorTextBox.X, kEditorTextBox.Bottom() - 1), Rgb(0, 0, 0));
  // The reply in its colour, centred on x 666 in its strip; the sentences quieter
  // while the box does not take input, brighter once it does.
  auto count = [&](const Rect& r, Pixel p) {
    int n = 0;
    for (int y = r.Y; y < r.Bottom(); ++y)
      for (int x = r.X; x < r.Right(); ++x) n += s.Get(x, y) == p;
    return n;
  };
  const int width = 9 * 11;  // "あ…ありがとう…。" in the stand-in font
  EXPECT_GT(count(Rect{666 - width / 2, 494, width, 12}, Rgb(153, 187, 209)), 200);
  EXPECT_EQ(count(Rect{563, 493, 666 - width / 2 - 563 - 1, 14}, Rgb(153, 187, 209)), 0);
  const Rect firstLine{251, 56, 60, 12};
  EXPECT_GT(count(firstLine, Rgb(105, 139, 164)), 200);
  Run("key S");
  EXPECT_GT(count(firstLine, Rgb(171, 199, 219)), 200);
  EXPECT_EQ(Main().Audio().CurrentPiece(), 2);
}

}  // namespace
}  // namespace quill
