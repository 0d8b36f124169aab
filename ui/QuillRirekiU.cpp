/*
 * Draws one character unit's typing record into an off-screen picture, copies changed areas to the
 * window, and turns clicks and keys into another unit, another speed view or a training lesson.
 * OpenHistory builds the pictures and calls ShowUnit, which works out the outcomes and the ranking
 * that the drawing methods then read. Old drawing is erased by copying from clean_, so clean_ must
 * be built before ShowUnit runs. Timer1Timer drives the keyboard animation and the pattern list.
 * Closing depends on that list: PressAndClose adds a button flash whose end calls Close, so
 * without the timer the window would stay up.
 */
#include "ui/QuillRirekiU.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "lessons/StageCatalogue.h"
#include "platform/VirtualKeys.h"
#include "records/KeystrokeStats.h"
#include "records/Settings.h"
#include "render/Glyphs.h"
#include "render/Pictures.h"
#include "screens/ScreenKit.h"
#include "screens/typing/TypingScreen.h"
#include "ui/QuillChipHintU.h"
#include "typing/Alphabet.h"
#include "ui/QuillKeyU.h"

namespace quill {

namespace {

// Blue marks the keys of the form being played, red the keys of the ranking, yellow the key just
// picked.
constexpr Pixel kBlueMark = Rgb(51, 170, 255);
constexpr Pixel kRedMark = Rgb(255, 72, 88);
constexpr Pixel kYellowMark = Rgb(255, 224, 64);
constexpr Pixel kMissRed = Rgb(255, 80, 80);
constexpr Pixel kMissPurple = Rgb(196, 112, 255);
constexpr Pixel kGraphPen = Rgb(255, 255, 255);
constexpr Pixel kAverageDots = Rgb(120, 150, 200);
constexpr Pixel kLabelFill = Rgb(28, 37, 74);
constexpr Pixel kLabelLit = Rgb(50, 66, 124);
constexpr Pixel kLabelBorder = Rgb(70, 86, 134);
constexpr Pixel kLabelText = Rgb(153, 187, 209);
constexpr Pixel kLabelTextLit = Rgb(255, 255, 255);
constexpr int kWhiteRow = 6;  // of the number font

// The pieces of the picture outside the outline.
constexpr Rect kCompletionMark{4, 4, 16, 18};
// Ten steps of 5 pixels less the last gap make the width of 49; DrawRanking cuts the lit bar to
// length on that basis.
constexpr Rect kBarLit{24, 4, 49, 4};
constexpr Rect kBarDark{24, 10, 49, 4};

// Holds 32 columns 19 pixels apart and 8 rows 18 pixels apart, room for 256 outcomes. The hit
// arithmetic in ControlPressed uses the same spacing and must change together with it.
constexpr Rect kGrid{88, 115, 614, 145};
constexpr Rect kSpeedBox{182, 393, 426, 116};
constexpr Rect kPlot{244, 407, 357, 97};
constexpr int kAxisX = 188;
constexpr int kAxisY = 403;
// Beside the keyboard picture, inside its area: the key picked by a click or a key.
constexpr int kPickedKeyX = 215;
constexpr int kPickedKeyY = 273;

constexpr const char* kYellowBlink = "!  3  00  00  00  00  00  !  4  0";

// A shape described from its widest row, Centre: a row v above or below it starts v pixels further
// right and is 2v narrower, for up to Up rows above and Down rows below. With {39, 204, 134, 39,
// 39} the top row is row 0, starting at 243 and 56 pixels wide.
struct Bevel {
  int Centre, Left, Width, Up, Down;
};
constexpr Bevel kOutline[] = {
    {39, 204, 134, 39, 39}, {315, 680, 110, 39, 39}, {190, 0, 790, 105, 143}, {84, 305, 186, 21, 0},
    {334, 290, 216, 0, 16}, {450, 87, 616, 71, 72},  {378, 285, 226, 21, 0}};

// The ranking fills three columns row by row: entry 4 is in column 1 of row 1, at x 356 and y 282.
int RankX(int i) {
  return 257 + 99 * (i % 3);
}
int RankY(int i) {
  return 261 + 21 * (i / 3);
}

// The key a key press picks: the key itself, Shift choosing its shifted character.
std::optional<int> PickedKey(int vkCode, bool shift) {
  if (vkCode >= 'A' && vkCode <= 'Z') return vkCode - 'A';
  // Digits follow the letters, with 1 to 9 at 27 to 35 and their shifted characters at 49 to 57:
  // the 3 key gives 29, or 51 with Shift.
  if (vkCode >= '1' && vkCode <= '9') return (shift ? 49 : 27) + (vkCode - '1');
  if (vkCode == '0') return shift ? unit::kShiftZero : unit::kFirstDigit;
  // The numeric keypad ignores Shift and gives the same indexes as the plain digits.
  if (vkCode >= vk::kNumpad0 && vkCode <= vk::kNumpad0 + 9) return 26 + (vkCode - vk::kNumpad0);
  // The order matters, because the position here is added to 36, or to 59 with Shift. The comma
  // key is at position 8, so it gives 44 or 67.
  constexpr int kSymbols[] = {vk::kOemMinus, vk::kOem7,      vk::kOem5, vk::kOem3,
                              vk::kOem4,     vk::kOemPlus,   vk::kOem1, vk::kOem6,
                              vk::kOemComma, vk::kOemPeriod, vk::kOem2};
  for (int i = 0; i < 11; ++i)
    if (vkCode == kSymbols[i]) return (shift ? 59 : 36) + i;
  // This key is handled apart from the table because its two indexes do not follow the table's
  // offsets.
  if (vkCode == vk::kOem102) return shift ? unit::kLastSymbol : unit::kYenLower;
  return std::nullopt;
}

// The frames of a button's flash ("1222210") side by side, for a button whose
// normal picture is part of this window's own picture and whose sheet holds only
// its pressed one: normal, then pressed for both the lit and the pressed frame.
Surface PressFrames(const Surface& picture, const Rect& normal, const Surface& sheet,
                    const Rect& pressed) {
  // The flash addresses its frames by a step of one button width, so normal and pressed must have
  // the same size.
  Surface frames(3 * normal.W, normal.H);
  frames.Copy(picture, normal, 0, 0);
  frames.Copy(sheet, pressed, normal.W, 0);
  frames.Copy(sheet, pressed, 2 * normal.W, 0);
  return frames;
}

// A form as the labels and the hints write it.
std::string FormShown(const RomajiForm& f) {
  if (f.Empty()) return "- - - -";
  const Text t = FormText(f);
  if (t == u"円") return "下段の￥";
  return TextToUtf8(t);
}

// The number font's small point reads as a full stop in a hint.
std::string AsHintText(std::string s) {
  std::replace(s.begin(), s.end(), '`', '.');
  return s;
}

}  // namespace

TQuillRirekiFm::TQuillRirekiFm(TQuillMainFm& fm) : fm_(fm) {}

std::vector<PlatformRect> TQuillRirekiFm::WindowRegion() {
  // Builds the outline from strips one pixel high. The second loop starts at 1 because the first
  // has already added the centre row.
  std::vector<PlatformRect> r;
  for (const Bevel& b : kOutline) {
    for (int v = 0; v <= b.Up; ++v)
      r.push_back(PlatformRect{b.Left + v, b.Centre - v, b.Width - 2 * v, 1});
    for (int v = 1; v <= b.Down; ++v)
      r.push_back(PlatformRect{b.Left + v, b.Centre + v, b.Width - 2 * v, 1});
  }
  return r;
}

Rect TQuillRirekiFm::KeyMarkRect(int keyIndex) {
  // Moves the dot from the main window's image to this one, 24 right and 246 down: a dot at (150,
  // 30) is marked at (174, 276). A key without a dot gives an empty rectangle, which the callers
  // test before drawing.
  const KeyDotPlace d = KeyDotOf(keyIndex);
  if (!d.Valid) return Rect{};
  // The main window's keyboard image sits at (99, 23); the marks keep their place on it.
  return Rect{kKeyboardX + d.ScreenX - 99, kKeyboardY + d.ScreenY - 23, 4, 3};
}

Rect TQuillRirekiFm::FormLabelRect(int form) {
  // Two beside the ranking, the third under the training button.
  constexpr Rect kLabels[3] = {{553, 263, 61, 18}, {619, 263, 61, 18}, {586, 301, 61, 18}};
  // An index out of range gives the nearest label instead of reading past the table.
  return kLabels[std::clamp(form, 0, 2)];
}

void TQuillRirekiFm::FormCreate() {
  fm_.Plat().SetWindowShape(WindowId::Rireki, WindowRegion());
}

// Must run before anything is drawn. It needs the main window's glyphs and button sheet, and uses
// Image as a scratch surface for the scale before putting the plain picture back.
void TQuillRirekiFm::MakePictures() {
  Canvas = WindowCanvas(kRirekiWidth, kRirekiHeight);
  Image = Surface(kRirekiWidth, kRirekiHeight);
  // If the picture cannot be loaded, Image stays the blank surface of the right size, so later
  // copies still have valid areas.
  if (auto picture = LoadBitmapResource("rireki"); picture && !picture->Empty())
    Image = std::move(*picture);
  clean_ = Image;
  // The graph's scale: 1, 200 … 1000 ms, 16 rows apart.
  constexpr int kScale[] = {1, 200, 400, 600, 800, 1000};
  // The scale is drawn once and cut out as axis_, since the graph is redrawn for each unit shown
  // and clean_ holds no numbers. Six rows of 16 give the height of 96.
  for (int i = 0; i < 6; ++i)
    DrawNumber(SpeedFourDigits(kScale[i]), kAxisX, kAxisY + 16 * i, SpeedGrade(kScale[i]));
  axis_ = std::move(*CopySurface(Image, Rect{kAxisX, kAxisY, kPlot.X - kAxisX, 96}));
  // Takes the scale numbers off again; otherwise they would show through in the number view.
  Image = clean_;
  Compositor& sc = fm_.Screen;
  // The normal rectangles must match the size of the first rectangle of the OK and Training
  // controls, because PressAndClose takes its frame size from there.
  okFrames_ = PressFrames(clean_, Rect{702, 303, 64, 26}, sc.ButtonSheet, Rect{160, 40, 64, 26});
  trainingFrames_ =
      PressFrames(clean_, Rect{571, 286, 90, 11}, sc.ButtonSheet, Rect{276, 258, 90, 11});
  highlight_ = Surface(4, 3, kYellowMark);
}

void TQuillRirekiFm::ReleasePictures() {
  // Assigning an empty surface frees the pixels while the members keep their addresses, which
  // patterns still on the list point to. The tiny highlight_ is left alone.
  for (Surface* s : {&Image, &clean_, &axis_, &okFrames_, &trainingFrames_}) *s = Surface();
  Canvas = WindowCanvas();
}

// ---- life ---------------------------------------------------------------------

void TQuillRirekiFm::OpenHistory(int unit) {
  // A second call while the window is up changes nothing, so the Hide below stays paired with one
  // Restore.
  if (showing_) return;
  // An index outside the units is brought to the nearest valid one, because unit_ is used
  // unchecked to index the records and statistics.
  Platform& p = fm_.Plat();
  // The lower yen key's records are kept with the upper one's.
  unit_ = unit == unit::kYenLower ? unit::kYen : std::clamp(unit, 0, kUnitCount - 1);
  int left = 0, top = 0;
  p.WindowPosition(WindowId::Main, left, top);
  p.MoveWindow(WindowId::Rireki, left + (kMainWidth - kRirekiWidth) / 2,
               top + (kMainHeight - kRirekiHeight) / 2);
  trainingRequested_ = false;
  closing_ = false;
  dragging_ = false;
  // Drops patterns left from the last time, which were kept because Close can run while the list
  // is being stepped.
  Patterns.Clear();
  MakePictures();
  // Modal: the floating keyboard goes, the main window's frames stop.
  fm_.KeyFm().Hide();
  showing_ = true;
  // Starts the frame clock at the opening, so the time the window was closed does not count as
  // elapsed.
  lastStepTick_ = p.TickCount();
  fm_.PlayEffect(2);
  // It chooses its own pointer where the caller hid it.
  if (fm_.CursorShape() == pointer::kHidden)
    fm_.SetCursorShape(fm_.PointerParked ? pointer::kParked : pointer::kResting);
  ShowUnit();
  p.ShowWindow(WindowId::Rireki, true);
  p.RaiseWindow(WindowId::Rireki);
}

void TQuillRirekiFm::Close() {
  fm_.Plat().ShowWindow(WindowId::Rireki, false);
  // Its pictures take five megabytes: they exist only while it is up. (What
  // is still on the pattern list draws into empty surfaces until it ends.)
  ReleasePictures();
  showing_ = false;
  closing_ = false;
  dragging_ = false;
  // With a training lesson requested, StartRequestedTraining does the Restore after the screen has
  // changed. Either way the Hide of OpenHistory is answered once.
  if (!trainingRequested_) fm_.KeyFm().Restore();
  fm_.ResetPointer();
  // Comes last, when the window is down and showing_ is false, because it may switch the main
  // window to another screen.
  StartRequestedTraining();
}

void TQuillRirekiFm::StartRequestedTraining() {
  if (!trainingRequested_) return;
  // Cleared before the screen changes, so the request is served once.
  trainingRequested_ = false;
  StageState& s = fm_.Lessons.Stage;
  // Depends on the screen the history was opened over, so it is read before ShowScreen or
  // ReturnToTyping can change the mode.
  const int32_t kind = IsWeakScreen(fm_.ScreenMode) ? kTrainingFromWeak : kTrainingFromHelp;
  fm_.Lessons.Training = training_;
  // The typing screen comes back with the common area as it shows now.
  KeepCommonArea(fm_.Screen);
  // Units from kKeyCount up are kana and need a romaji stage; those below are single keys and need
  // the other kind.
  const bool kana = unit_ >= kKeyCount;
  const bool romajiStage = StageEntryOf(s.CurrentStage).RomajiStage != 0;
  if (kana != romajiStage) {
    // The character needs the other input kind: the partner stage comes in
    // with the stage list's animation, and the lesson starts when it has.
    fm_.Typing().ShowScreen();
    if (fm_.ChangeStage(StageEntryOf(s.CurrentStage).Partner)) {
      s.LessonKind = kind;
    } else {
      // When the animated change is refused, the partner stage is set directly and the lesson
      // starts at once.
      s.CurrentStage = StageEntryOf(s.CurrentStage).Partner;
      fm_.ReturnToTyping(kind);
    }
  } else {
    fm_.ReturnToTyping(kind);
  }
  fm_.KeyFm().Restore();
}

void TQuillRirekiFm::MoveHelpListHere() {
  // Does nothing when the help screen is not found.
  if (TScreen* help = fm_.FindScreen(ScreenId::Help)) help->HistoryClosedOn(unit_);
}

void TQuillRirekiFm::PressAndClose(const Control& c, Surface& frames) {
  // Blocks keys, presses and the wheel during the flash, so the unit cannot change and a second
  // close cannot be started.
  closing_ = true;
  fm_.PlayEffect(0);
  fm_.SetCursorShape(pointer::kPressed);
  const Rect r = c.Rects.front();
  auto flash = std::make_unique<TPtn>(&Canvas, "1222210", Rect{0, 0, r.W, r.H}, r, &frames, &Image);
  // The callback holds this window's pointer and runs when the flash sequence ends; only then are
  // the pictures released.
  flash->OnEnd = [this](TPtn&) { Close(); };
  Patterns.Add(std::move(flash));
}

// ---- the view -------------------------------------------------------------------

void TQuillRirekiFm::DrawNumber(const std::string& text, int x, int y, int row) {
  // The number font draws into BackBuffer: the window's picture stands in for it.
  std::swap(fm_.Screen.BackBuffer, Image);
  // Coordinates are this window's own. The second swap must follow directly: until then the main
  // window's back buffer is in Image, and other drawing would land on the wrong picture.
  fm_.Glyph->DrawNumber(text, x, y, row);
  std::swap(fm_.Screen.BackBuffer, Image);
}

void TQuillRirekiFm::ShowUnit() {
  // Refreshes UnitStats first, since the target, the read-outs and the average line take their
  // figures from it. The outcomes must likewise come before the ranking counted from them.
  ComputeStatistics();
  const UnitRecord& record = UnitRecords[static_cast<size_t>(unit_)];
  outcomes_ = OutcomesOldestFirst(record);
  ranking_ = RankMisses(outcomes_);
  DrawTarget();
  DrawFormLabels(-1);
  DrawReadOuts();
  DrawOutcomeGrid();
  DrawSpeedHistory();
  DrawRanking();
  // Restarts the animation from the first form, as the old form index and step belong to the
  // previous unit.
  frameCounter_ = 0;
  form_ = 0;
  step_ = -3;
  ClearKeyboard();
  Canvas.ShowWhole(Image);
}

void TQuillRirekiFm::DrawTarget() {
  const DerivedStats& st = UnitStats[static_cast<size_t>(unit_)];
  // Restores the background under the numbers and glyphs, which would otherwise pile up from unit
  // to unit.
  Image.Copy(clean_, Rect{244, 19, 54, 41}, 244, 19);
  DrawNumber(AccuracyShort(st.Accuracy), 248, 20, AccuracyGrade(st.Accuracy));
  DrawNumber(SpeedShort(st.Speed), 277, 20, SpeedGrade(st.Speed));
  const Text text = KanaOfUnit(unit_);
  Glyphs& g = *fm_.Glyph;
  // The main window's text uses the same cursor, so it is saved here and put back after drawing.
  const GlyphPoint kept = g.GlyphCursor;
  g.GlyphCursor = GlyphPoint{245, 37};  // big glyphs sit six rows above the cursor
  std::swap(fm_.Screen.BackBuffer, Image);
  // A unit may have no text, one character or two; the second is drawn narrow beside the first.
  if (!text.empty()) g.DrawBigGlyph(text[0], 100, false);
  if (text.size() > 1) g.DrawNarrowGlyph(text[1], 100, false);
  std::swap(fm_.Screen.BackBuffer, Image);
  g.GlyphCursor = kept;
}

// Lights the label with index lit; -1 lights none. The one pixel left around the inner fill is the
// border.
void TQuillRirekiFm::DrawFormLabels(int lit) {
  const RomajiForms& forms = FormsOf(unit_);
  for (int i = 0; i < kSlotCount; ++i) {
    const Rect r = FormLabelRect(i);
    const bool on = i == lit;
    Image.Fill(r, kLabelBorder);
    Image.Fill(Rect{r.X + 1, r.Y + 1, r.W - 2, r.H - 2}, on ? kLabelLit : kLabelFill);
    DrawTextCentred(fm_.Plat(), Face(), 12, FormShown(forms[static_cast<size_t>(i)]), Image, r,
                    on ? kLabelTextLit : kLabelText);
    ShowImage(r);
  }
}

void TQuillRirekiFm::DrawReadOuts() {
  const DerivedStats& st = UnitStats[static_cast<size_t>(unit_)];
  Image.Copy(clean_, Rect{17, 187, 55, 14}, 17, 187);
  // The grade of the value chooses the row of the number font.
  DrawNumber(AccuracyFourDigits(st.Accuracy), 20, 189, AccuracyGrade(st.Accuracy));
  Image.Copy(clean_, Rect{103, 447, 57, 14}, 103, 447);
  DrawNumber(SpeedFourDigits(st.Speed), 106, 449, SpeedGrade(st.Speed));
}

void TQuillRirekiFm::DrawOutcomeGrid() {
  Image.Copy(clean_, kGrid, kGrid.X, kGrid.Y);
  // The oldest outcome is at the top left. Outcome 33 is in column 1 of row 1, at x 111 and y 133.
  for (size_t n = 0; n < outcomes_.size(); ++n) {
    const int x = 92 + 19 * static_cast<int>(n % 32);
    const int y = 115 + 18 * static_cast<int>(n / 32);
    // A value of 1 is a correct entry; a wrong key is stored as its index plus 2, so 2 stands for
    // key 0.
    const uint8_t b = outcomes_[n];
    if (b == 1) {
      Image.Copy(clean_, kCompletionMark, x, y);
      continue;
    }
    const int key = b - 2;
    // The lower yen key and Shift with 0 type nothing a red glyph could show.
    std::string text = TextToUtf8(Text(1, KeyGlyph(key)));
    Pixel colour = kMissRed;
    if (key == unit::kYenLower) {
      text = "円";
      colour = kMissPurple;
    } else if (key == unit::kShiftZero) {
      text = "０";
      colour = kMissPurple;
    }
    DrawTextCentred(fm_.Plat(), Face(), 12, text, Image, Rect{x, y, 16, 18}, colour);
  }
  ShowImage(kGrid);
}

void TQuillRirekiFm::DrawSpeedHistory() {
  Image.Copy(clean_, kSpeedBox, kSpeedBox.X, kSpeedBox.Y);
  const std::vector<uint16_t> samples = SpeedsOldestFirst(UnitRecords[static_cast<size_t>(unit_)]);
  if (displayMode_ == 1) {
    // Paints over the graph's background inside the border with the colour of the box's own corner
    // pixel, so the numbers stand on a plain field.
    Image.Fill(Rect{kSpeedBox.X + 1, kSpeedBox.Y + 1, kSpeedBox.W - 2, kSpeedBox.H - 2},
               clean_.Get(kSpeedBox.X + 1, kSpeedBox.Y + 1));
    // Eight numbers to a row: 64 samples fill eight rows, the last at y 495.
    for (size_t n = 0; n < samples.size(); ++n)
      DrawNumber(SpeedFourDigits(samples[n]), 200 + 51 * static_cast<int>(n % 8),
                 397 + 14 * static_cast<int>(n / 8), SpeedGrade(samples[n]));
  } else {
    Image.CopyWhole(axis_, kAxisX, kAxisY);
    const int average = SpeedGraphY(UnitStats[static_cast<size_t>(unit_)].Speed);
    // The average is a dashed line: 3 pixels drawn, 3 left open.
    for (int j = 0; j < 59; ++j) {
      Image.Fill(Rect{239 + 6 * j, average, 3, 1}, kAverageDots);
      Image.Set(240 + 6 * j, average, kAverageDots);
    }
    int px = 0, py = 0;
    // Joins the samples from the oldest at the left, 5 pixels apart, so the 64th is at x 570.
    for (size_t k = 0; k < samples.size(); ++k) {
      const int x = 255 + 5 * static_cast<int>(k);
      const int y = SpeedGraphY(samples[k]);
      if (k > 0) Image.Line(px, py, x, y, kGraphPen);
      px = x;
      py = y;
    }
    // One sample has nothing to be joined to, so a short stroke makes it visible.
    if (samples.size() == 1) Image.Line(px, py, px + 2, py, kGraphPen);
  }
  ShowImage(kSpeedBox);
}

void TQuillRirekiFm::DrawRanking() {
  const Surface& glyphs = fm_.Glyph->MiniFontB;
  for (int i = 0; i < kMissRankingEntries; ++i) {
    const int x = RankX(i);
    const int y = RankY(i);
    const MissRankEntry& e = ranking_[static_cast<size_t>(i)];
    // Also removes the key picture of the previous unit; an entry with a count of zero draws none
    // and shows 00 and a dark bar.
    Image.Copy(clean_, Rect{x, y, 93, 18}, x, y);
    if (e.Count > 0) Image.Copy(glyphs, Rect{15 * e.Key, 1, 16, 17}, x + 2, y + 1);
    // Limiting the count to 99 keeps it to the two digits there is room for.
    char count[16];
    std::snprintf(count, sizeof count, "%02d", std::clamp(e.Count, 0, 99));
    DrawNumber(count, x + 25, y + 5, kWhiteRow);
    Image.Copy(clean_, kBarDark, x + 44, y + 8);
    // The bar is full at ten misses, while the number goes on counting. Three misses light 14
    // pixels, ten light 49.
    const int lit = std::min(e.Count, 10);
    if (lit > 0)
      Image.Copy(clean_, Rect{kBarLit.X, kBarLit.Y, 5 * lit - 1, kBarLit.H}, x + 44, y + 8);
    ShowImage(Rect{x, y, 93, 18});
  }
}

void TQuillRirekiFm::ClearKeyboard() {
  Image.Copy(clean_, kKeyboardArea, kKeyboardArea.X, kKeyboardArea.Y);
  ShowImage(kKeyboardArea);
}

// Draws into Image only; Timer1Timer copies the keyboard area to the window in the same frame.
void TQuillRirekiFm::MarkKey(int keyIndex, Pixel colour) {
  const Rect r = KeyMarkRect(keyIndex);
  if (!r.Empty()) Image.Fill(r, colour);
}

// One step of the keyboard animation. A form of two keys takes four steps: -1 shows the red marks
// and lights its label, 0 and 1 mark the keys blue, and 2 clears the image and moves on. Setting
// step_ back to -2 makes the next call start the next form at -1.
void TQuillRirekiFm::AnimationTick() {
  const RomajiForms& forms = FormsOf(unit_);
  auto formEmpty = [&](int f) { return f >= kSlotCount || forms[static_cast<size_t>(f)].Empty(); };
  ++step_;
  if (step_ == -2) {
    ClearKeyboard();
  } else if (step_ == -1) {
    // The first empty slot ends the round: slots after it are not played, and with no forms at all
    // the animation just keeps pausing.
    if (formEmpty(form_)) form_ = kSlotCount;
    if (form_ < kSlotCount) {
      for (const MissRankEntry& e : ranking_)
        if (e.Count > 0) MarkKey(e.Key, kRedMark);
      DrawFormLabels(form_);
    } else {
      // A pause, then the forms again from the first.
      form_ = 0;
      step_ = -3;
    }
  } else if (step_ >= 0 && step_ <= 99) {
    if (formEmpty(form_)) {
      form_ = kSlotCount;
      step_ = 100;
    } else if (const RomajiForm& f = forms[static_cast<size_t>(form_)]; step_ < f.length) {
      // Drawn after the red marks, so a key that is both shows blue.
      MarkKey(f.keys[static_cast<size_t>(step_)], kBlueMark);
    } else {
      ++form_;
      step_ = 100;
    }
  }
  // Reached through the value 100, which the branches above set to end a form early.
  if (step_ > 99) {
    ClearKeyboard();
    step_ = -2;
  }
}

void TQuillRirekiFm::HighlightKey(int keyIndex) {
  // PickedKey can give an index beyond the keys; such a key is ignored, without a sound.
  if (keyIndex < 0 || keyIndex >= kKeyCount) return;
  // The picture lies inside the keyboard area, so the next ClearKeyboard removes it.
  Image.Copy(fm_.Glyph->MiniFontB, Rect{15 * keyIndex, 1, 16, 20}, kPickedKeyX, kPickedKeyY);
  ShowImage(Rect{kPickedKeyX, kPickedKeyY, 16, 20});
  const Rect mark = KeyMarkRect(keyIndex);
  if (!mark.Empty()) {
    // The blink is left to the pattern list, so it runs at its own pace beside the form animation.
    Patterns.Add(
        std::make_unique<TPtn>(&Canvas, kYellowBlink, Rect{0, 0, 4, 3}, mark, &highlight_, &Image));
  }
  fm_.PlayEffect(ProgramSettings.AnswerVoiceOn ? 2 : 3);
}

void TQuillRirekiFm::StepUnit(int delta) {
  // The qualifier is needed: the member of the same name would hide the free function that works
  // out the next unit.
  unit_ = quill::StepUnit(unit_, delta);
  ShowUnit();
}

void TQuillRirekiFm::Timer1Timer() {
  const uint32_t now = fm_.Plat().TickCount();
  if (!TQuillMainFm::FrameDue(now, lastStepTick_)) return;
  lastStepTick_ = now;
  // Seven frames of 50 ms make one animation step, about a third of a second.
  if (++frameCounter_ >= 7) {
    frameCounter_ = 0;
    AnimationTick();
  }
  // Must come before StepAll: copied afterwards, the area would cover the yellow blink the
  // patterns draw on the canvas.
  ShowImage(kKeyboardArea);
  Patterns.StepAll();
}

void TQuillRirekiFm::FormPaint() {
  Canvas.ShowWhole(Image);
}

// ---- input ----------------------------------------------------------------------

void TQuillRirekiFm::OnPlatformEvent(const PlatformEvent& e) {
  using T = PlatformEvent::Type;
  // Mouse and paint events count only when they belong to this window, as their coordinates mean
  // nothing here otherwise; keys are taken from whichever window received them.
  const bool own = e.Window == WindowId::Rireki;
  switch (e.Kind) {
    case T::KeyDown:
      FormKeyDown(e.Vk, e.Shift);
      break;
    case T::MouseDown:
      if (own) FormMouseDown(e.Button, e.Shift, e.X, e.Y);
      break;
    case T::MouseMove:
      if (own) FormMouseMove(e.X, e.Y);
      break;
    case T::MouseUp:
      if (own) FormMouseUp();
      break;
    case T::Wheel:
      if (own && e.WheelSteps != 0) FormMouseWheel(e.WheelSteps < 0, e.Shift);
      break;
    case T::Paint:
      if (own) FormPaint();
      break;
    default:
      break;
  }
}

void TQuillRirekiFm::FormKeyDown(int vkCode, uint32_t shift) {
  if (!showing_ || closing_ || fm_.ShuttingDown) return;
  // Lets a key act as a click on a control, at its first corner and with Shift passed on, so Shift
  // with Down goes five units on. The ids used below must exist in RirekiControls, as the result
  // is not tested for null.
  auto press = [&](ControlId id) {
    const Control* c = FindControl(RirekiControls(), id);
    ControlPressed(*c, c->Rects.front().X, c->Rects.front().Y, shift);
  };
  switch (vkCode) {
    case vk::kSpace:
    case vk::kReturn:
    case vk::kEscape:
      press(ControlId::RirekiOk);
      return;
    case vk::kBack:
      press(ControlId::Training);
      return;
    case vk::kLeft:
      press(ControlId::SpanLeft);
      return;
    case vk::kRight:
      press(ControlId::SpanRight);
      return;
    case vk::kUp:
      press(ControlId::UnitBack);
      return;
    case vk::kDown:
      press(ControlId::UnitNext);
      return;
    default:
      break;
  }
  if (const std::optional<int> key = PickedKey(vkCode, (shift & kShift) != 0)) HighlightKey(*key);
}

void TQuillRirekiFm::FormMouseDown(MouseButton button, uint32_t shift, int x, int y) {
  // The pointer test also refuses presses while the pressed pointer shows.
  if (!showing_ || closing_ || fm_.ShuttingDown || fm_.CursorShape() >= pointer::kPressed) return;
  const Control* hit = HitControl(RirekiControls(), x, y, false);
  // An empty entry of the ranking is no control.
  if (hit != nullptr && hit->Id == ControlId::MissTouchRanking) {
    // The rectangles must stand in the order of ranking_, since one index serves both. With hit
    // cleared, the press counts as one on empty space and can drag the window.
    const std::vector<Rect>& entries = hit->Rects;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].Contains(x, y) && ranking_[i].Count == 0) {
        hit = nullptr;
        break;
      }
    }
  }
  if (hit != nullptr) {
    if (button == MouseButton::Right)
      ShowHint(*hit, x, y);
    else if (button == MouseButton::Left && !hit->DisplayOnly)
      ControlPressed(*hit, x, y, shift);
    return;
  }
  if (button == MouseButton::Left) {
    dragging_ = true;
    dragX_ = x;
    dragY_ = y;
    // Kept so that FormMouseUp can give back the parked or resting pointer that showed before.
    cursorBeforeDrag_ = fm_.CursorShape();
    fm_.SetCursorShape(pointer::kDragging);
    fm_.PlayEffect(1);
  } else if (button == MouseButton::Right) {
    // The alternative pointer, as on the main window's empty space.
    const int c = fm_.CursorShape();
    if (c >= 1 && c <= 30) {
      fm_.SetCursorShape(pointer::kParked);
      fm_.PointerParked = true;
      fm_.PlayEffect(3);
    } else if (c == pointer::kParked) {
      fm_.SetCursorShape(pointer::kResting);
      fm_.PointerParked = false;
      fm_.PlayEffect(3);
    }
  }
}

void TQuillRirekiFm::FormMouseMove(int x, int y) {
  if (!dragging_) return;
  // The pointer keeps its place in the window, so the press point stays valid.
  int left = 0, top = 0;
  fm_.Plat().WindowPosition(WindowId::Rireki, left, top);
  // Moves by the distance from the press point: pressed at x 400 and now at 405, the window goes 5
  // to the right.
  if (x != dragX_ || y != dragY_)
    fm_.Plat().MoveWindow(WindowId::Rireki, left + x - dragX_, top + y - dragY_);
}

void TQuillRirekiFm::FormMouseUp() {
  if (!dragging_) return;
  dragging_ = false;
  fm_.SetCursorShape(cursorBeforeDrag_);
}

void TQuillRirekiFm::FormMouseWheel(bool down, uint32_t shift) {
  if (!showing_ || closing_ || fm_.ShuttingDown) return;
  // Shift makes steps of five units here, as it does for the two unit controls.
  const int step = (shift & kShift) ? 5 : 1;
  StepUnit(down ? step : -step);
  fm_.PlayEffect(2);
}

void TQuillRirekiFm::ControlPressed(const Control& c, int x, int y, uint32_t shift) {
  const int step = (shift & kShift) ? 5 : 1;
  switch (c.Id) {
    case ControlId::RirekiOk: {
      const int32_t kind = fm_.Lessons.Stage.LessonKind;
      // A training lesson on the typing screen leaves the help list where it was.
      const bool inTraining = kind == kTrainingFromHelp || kind == kTrainingFromWeak;
      if (!(inTraining && fm_.ScreenMode < mode::kScore)) MoveHelpListHere();
      PressAndClose(c, okFrames_);
      return;
    }
    case ControlId::Training:
      // Set before the flash starts, because Close reads it at the end to choose between simply
      // closing and starting the lesson.
      trainingRequested_ = true;
      MoveHelpListHere();
      // Built now, while ranking_ still belongs to the unit shown; StartRequestedTraining hands it
      // to the lessons after the window has closed.
      training_ =
          BuildTraining(unit_, ranking_, FormText(fm_.RecordState.Habits.PreferredFormOf(unit_)));
      PressAndClose(c, trainingFrames_);
      return;
    case ControlId::SpanLeft:
    case ControlId::SpanRight:
      // There are only two views, so left and right both switch to the other one.
      displayMode_ ^= 1;
      DrawSpeedHistory();
      fm_.PlayEffect(2);
      return;
    case ControlId::UnitBack:
    case ControlId::UnitNext:
      StepUnit(c.Id == ControlId::UnitBack ? -step : step);
      fm_.PlayEffect(2);
      return;
    case ControlId::MissTouchKey: {
      // The reverse of the grid drawing, with the origin 2 pixels left and 1 up so that the
      // margins belong to the cells: (111, 133) gives cell 33. Cells past the last outcome and
      // correct entries do nothing.
      const int cell = ((y - 114) / 18) * 32 + (x - 90) / 19;
      const auto n = static_cast<size_t>(cell);
      if (cell >= 0 && n < outcomes_.size() && outcomes_[n] >= 2) HighlightKey(outcomes_[n] - 2);
      return;
    }
    case ControlId::MissTouchRanking:
      for (size_t i = 0; i < c.Rects.size(); ++i)
        if (c.Rects[i].Contains(x, y)) HighlightKey(ranking_[i].Key);
      return;
    default:
      return;
  }
}

Control TQuillRirekiFm::WithHintOfNow(const Control& c) const {
  // Works on a copy, so the shared control table keeps its fixed texts and the figures are those
  // of the moment.
  Control h = c;
  const DerivedStats& st = UnitStats[static_cast<size_t>(unit_)];
  switch (c.Id) {
    case ControlId::TargetCharacter:
      h.Title = "対象文字　" + TextToUtf8(KanaOfUnit(unit_)) + "　　(表示のみ)\n" +
                AsHintText(AccuracyShort(st.Accuracy)) + "％　" + AsHintText(SpeedShort(st.Speed)) +
                "sec/hit";
      break;
    case ControlId::UnitAccuracy:
      h.Title =
          AccuracyFourDigits(st.Accuracy) + "％　　(表示のみ)\nこの文字の正確性　４桁精度表示";
      break;
    case ControlId::UnitSpeed:
      h.Title = AsHintText(SpeedFourDigits(st.Speed)) +
                "sec/hit　　(表示のみ)\n この文字のスピード　４桁精度表示";
      break;
    case ControlId::KeyboardImage: {
      const RomajiForms& forms = FormsOf(unit_);
      // Only this control gets a new Text; the three above get a new Title.
      h.Text = "赤：ミス　青：正解　黄：各キー入力\r\n正解１　" + FormShown(forms[0]) +
               "\r\n正解２　" + FormShown(forms[1]) + "\r\n正解３　" + FormShown(forms[2]);
      break;
    }
    default:
      break;
  }
  return h;
}

void TQuillRirekiFm::ShowHint(const Control& c, int x, int y) {
  // The hint opens over this window; its own frames go on meanwhile.
  int ml = 0, mt = 0, left = 0, top = 0;
  fm_.Plat().WindowPosition(WindowId::Main, ml, mt);
  fm_.Plat().WindowPosition(WindowId::Rireki, left, top);
  const Control hint = WithHintOfNow(c);
  // Whoever watches the main window hears of it in that window's coordinates.
  if (fm_.Watcher != nullptr) fm_.Watcher->HintRequested(hint, x + left - ml, y + top - mt);
  // The hint is placed in screen coordinates, unlike the call above: with this window at x 105 and
  // the main one at 100, a press at 10 is 115 here and 15 for the watcher.
  fm_.ChipHint().ShowChipHint(left + x, top + y, hint.Text, hint.Title);
}

const std::string& TQuillRirekiFm::Face() const {
  // Static, because the function returns a reference that must outlive the call when no face is
  // installed.
  static const std::string none;
  const std::vector<std::string>& faces = fm_.Glyph->FontNames();
  return faces.empty() ? none : faces.front();
}

}  // namespace quill
