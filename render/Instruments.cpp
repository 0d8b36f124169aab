#include "render/Instruments.h"

#include <memory>
#include <utility>

#include "render/Pictures.h"

namespace quill {

namespace {

// A code is local to its hand, so Ｇ on the left and Ｈ on the right can both be 13. The glyph has
// to be one of the 72 key glyphs, because CodeTable uses its index without a check.
struct OwnCode {
  char16_t Glyph;
  int Code;
};

constexpr OwnCode kLeftHand[] = {{u'Ａ', 53}, {u'Ｂ', 14}, {u'Ｃ', 34}, {u'Ｄ', 33}, {u'Ｅ', 32},
                                 {u'Ｆ', 23}, {u'Ｇ', 13}, {u'Ｑ', 52}, {u'Ｒ', 22}, {u'Ｓ', 43},
                                 {u'Ｔ', 12}, {u'Ｖ', 24}, {u'Ｗ', 42}, {u'Ｘ', 44}, {u'Ｚ', 54},
                                 {u'１', 51}, {u'２', 41}, {u'３', 31}, {u'４', 21}, {u'５', 11},
                                 {u'！', 51}, {u'”', 41},  {u'＃', 31}, {u'＄', 21}, {u'％', 11}};
constexpr OwnCode kRightHand[] = {
    {u'Ｈ', 13}, {u'Ｉ', 32}, {u'Ｊ', 23}, {u'Ｋ', 33}, {u'Ｌ', 43}, {u'Ｍ', 24}, {u'Ｎ', 14},
    {u'Ｏ', 42}, {u'Ｐ', 52}, {u'Ｕ', 22}, {u'Ｙ', 12}, {u'０', 51}, {u'６', 11}, {u'７', 21},
    {u'８', 31}, {u'９', 41}, {u'ー', 61}, {u'＾', 71}, {u'￥', 81}, {u'＠', 62}, {u'「', 72},
    {u'；', 53}, {u'：', 63}, {u'」', 73}, {u'、', 34}, {u'。', 44}, {u'・', 54}, {u'円', 64},
    {u'＆', 11}, {u'’', 21},  {u'（', 31}, {u'）', 41}, {u'　', 51}, {u'＝', 61}, {u'～', 71},
    {u'｜', 81}, {u'‘', 62},  {u'｛', 72}, {u'＋', 53}, {u'＊', 63}, {u'｝', 73}, {u'＜', 34},
    {u'＞', 44}, {u'？', 54}, {u'＿', 64}};

// Hand pictures on the keyboard sheet.
constexpr int kLeftHoldsShift = 64;
constexpr int kRightHoldsShift = 74;
constexpr int kHandAtRest = 84;
constexpr int kFirstShiftedKey = 49;
constexpr int kLastShiftedKey = 70;

constexpr const char* kMarkBlink = "123           2123 2132121                   0";
constexpr const char* kKeyDotBlink = "!  3  000000000000000000000!  4  00";

// Where the keyboard image sits on the main window.
constexpr int kKeyboardX = 99;
constexpr int kKeyboardY = 23;

// Built once, on the first call. Keys found in neither list keep zero codes, which KeyDotOf and
// the finger hints take as having no picture.
const std::array<KeyCodes, kKeyGlyphCount>& CodeTable() {
  static const std::array<KeyCodes, kKeyGlyphCount> table = [] {
    std::array<KeyCodes, kKeyGlyphCount> t{};
    for (const OwnCode& o : kLeftHand) {
      const int k = FindGlyph(o.Glyph);
      t[static_cast<size_t>(k)] = KeyCodes{o.Code, kHandAtRest, o.Code, kRightHoldsShift};
    }
    for (const OwnCode& o : kRightHand) {
      const int k = FindGlyph(o.Glyph);
      t[static_cast<size_t>(k)] = KeyCodes{kHandAtRest, o.Code, kLeftHoldsShift, o.Code};
    }
    // Keys that need Shift show Shift held in both states.
    for (int k = kFirstShiftedKey; k <= kLastShiftedKey; ++k) {
      // After this, ！ has Left 51 and Right 74 in its unshifted pair too, so a caller need not
      // pass the shift flag to get Shift drawn.
      KeyCodes& c = t[static_cast<size_t>(k)];
      c.Left = c.ShiftLeft;
      c.Right = c.ShiftRight;
    }
    return t;
  }();
  return table;
}

// A code cd names the 91 × 25 cell in column d1 - 1, row d2 - 1.
int CodeColumn(int code) {
  return code / 10 - 1;
}
int CodeRow(int code) {
  return code % 10 - 1;
}

}  // namespace

const KeyCodes& KeyCodesOf(int keyIndex) {
  static const KeyCodes none{};
  if (keyIndex < 0 || keyIndex >= kKeyGlyphCount) return none;
  return CodeTable()[static_cast<size_t>(keyIndex)];
}

KeyDotPlace KeyDotOf(int keyIndex) {
  KeyDotPlace place;
  const KeyCodes& codes = KeyCodesOf(keyIndex);
  if (codes.Left == 0 || codes.Right == 0) return place;
  // A left half showing Shift held or a resting hand means the key itself belongs to the right
  // hand; this also works for shifted keys, whose Left is 64 on that side.
  const bool rightHand =
      codes.Left == kLeftHoldsShift || codes.Left == kRightHoldsShift || codes.Left == kHandAtRest;
  const int d = rightHand ? codes.Right : codes.Left;
  // Columns count outwards from the middle, so the left hand subtracts and the right hand adds. Ａ,
  // code 53, gives dx 20 - 20 = 0 and x 2, hence screen position (111, 33); Ｈ, code 13, gives dx
  // 28 and x 30.
  const int dx = rightHand ? 5 * CodeColumn(d) + 28 : 20 - 5 * CodeColumn(d);
  const int r = CodeRow(d);
  // Each keyboard row sits one pixel further right than the row above it.
  const int x = dx + r;
  place.Valid = true;
  place.Source = Rect{x + 647, 5 * r + 50, 5, 4};
  place.ScreenX = x + 109;
  place.ScreenY = 5 * r + 23;
  place.PictureX = x + 23;
  place.PictureY = 5 * r + 4;
  return place;
}

Instruments::Instruments(Compositor& screen, PanelHost& host, PanelFields fields,
                         const GlyphPoint& glyphCursor)
    : screen_(screen), host_(host), fields_(fields), glyphCursor_(glyphCursor) {}

void Instruments::DrawProgressCell(int slot, int state) {
  if (slot < 1 || slot > 20) return;
  int row = 5;
  int offset = 2;
  // The offset slides a three-row window over the sheet: in row 3 a perfect cell reads from y 35,
  // one with misses from 34 and a used budget from 33.
  switch (state) {
    case kCellCurrent:
      row = 6;
      offset = 2;
      break;
    case kCellPerfect:
      row = 3;
      offset = 1;
      break;
    case kCellWithMisses:
      row = 3;
      offset = 0;
      break;
    case kCellBudgetUsed:
      row = 3;
      offset = -1;
      break;
    default:
      break;  // not yet typed
  }
  const int x = 85 + 3 * (slot - 1);
  screen_.BlitToScreen(screen_.DigitSheet, Rect{97, 11 * row + 1, 2, 2}, Rect{x, 155, 2, 2});
  screen_.BlitToScreen(screen_.DigitSheet, Rect{100, 11 * row + 1 + offset, 2, 3},
                       Rect{x, 158, 2, 3});
}

void Instruments::ClearProgressCells() {
  for (int s = 1; s <= 20; ++s) DrawProgressCell(s, kCellNotTyped);
}

// Fills from right to left: the empty part keeps its left edge at 63 while the filled part grows
// back from 160. The return value tells that the budget is reached even when the reaction switch
// is off.
bool Instruments::DrawStageMissGauge(int misses) {
  int n = misses;
  bool reached = false;
  int w = 0;
  if (n < 0 || n > kStageMissBudget) {
    // Past the budget the count starts again.
    n = 0;
  } else if (n == kStageMissBudget) {
    w = kGaugeLength;
    reached = true;
  } else {
    // Integer division first: the bar never reaches the end before the budget.
    w = (kGaugeLength / kStageMissBudget) * n;
  }
  stageMisses_ = n;
  screen_.BlitToScreen(screen_.GaugeSheet, Rect{w + 31, 54, kGaugeLength - w, 3},
                       Rect{63, 163, kGaugeLength - w, 3});
  screen_.BlitToScreen(screen_.GaugeSheet, Rect{31, 16, w, 3}, Rect{160 - w, 163, w, 3});
  if (reached && fields_.GaugeReactionOn) {
    host_.MeterDropped(2);
    DrawMissArrows(0, -1);
  }
  return reached;
}

// Unlike the stage gauge, a count above the budget changes nothing, neither the picture nor
// problemMisses_, and a negative one counts as 0. With quiet set, a full gauge still reports the
// drop to the host but leaves the marks alone.
bool Instruments::DrawProblemMissGauge(int misses, bool quiet) {
  if (misses > kProblemMissBudget) return false;
  const int n = misses < 0 ? 0 : misses;
  const bool reached = n == kProblemMissBudget;
  const int w = reached ? kGaugeLength : (kGaugeLength / kProblemMissBudget) * n;
  problemMisses_ = n;
  screen_.BlitToScreen(screen_.GaugeSheet, Rect{w + 30, 58, kGaugeLength - w, 3},
                       Rect{62, 167, kGaugeLength - w, 3});
  screen_.BlitToScreen(screen_.GaugeSheet, Rect{30, 20, w, 3}, Rect{159 - w, 167, w, 3});
  if (reached && fields_.GaugeReactionOn) {
    host_.MeterDropped(1);
    if (!quiet) DrawMissArrows(0, -1);
  }
  return reached;
}

void Instruments::BlinkMark(const Rect& from, int dx, int dy) {
  screen_.Patterns.Add(std::make_unique<TPtn>(&screen_.MainScreen, kMarkBlink, from,
                                              Rect{dx, dy, from.W, from.H}, &screen_.GaugeSheet,
                                              &screen_.BackBuffer));
}

void Instruments::DrawMissArrows(int first, int second) {
  // A full meter can neither signal a fall nor a rise.
  if (fields_.FeelingMeter >= kMeterCells) return;
  const std::pair<int, Rect> marks[2] = {{first, Rect{31, 76, 6, 5}}, {second, Rect{31, 81, 6, 5}}};
  const int xs[2] = {81, 89};
  for (int i = 0; i < 2; ++i) {
    // 1 draws the mark steadily and 0 makes it blink; another value, such as the -1 the gauges
    // pass, leaves that mark as it is on the screen.
    const auto& [value, from] = marks[i];
    if (value == 1) {
      screen_.BlitToScreen(screen_.GaugeSheet, from, Rect{xs[i], 174, from.W, from.H});
    } else if (value == 0) {
      BlinkMark(from, xs[i], 174);
    }
  }
}

void Instruments::DrawKeyboardFrame(int state) {
  if (state < 0 || state > 3) return;
  screen_.BlitToScreen(screen_.OrganSheet, Rect{637, 25 * state, 90, 25},
                       Rect{kKeyboardX, kKeyboardY, 90, 25});
  if (fields_.KeyWindowReady) host_.FloatingKeyboardPlaced(-7, 188);
}

void Instruments::ShowFingerHint(char16_t glyph, bool shifted) {
  ShowFingerHintKey(FindGlyph(glyph), shifted);
}

// Joins the left 38 columns of one cell to the right 52 of another, so each hand is chosen
// separately. Plain Ａ takes its left part from (364, 50) and its right part from (675, 75).
void Instruments::ShowFingerHintKey(int keyIndex, bool shifted) {
  if (keyIndex < 0 || keyIndex >= kKeyGlyphCount) return;
  const KeyCodes& codes = KeyCodesOf(keyIndex);
  const int cl = shifted ? codes.ShiftLeft : codes.Left;
  const int cr = shifted ? codes.ShiftRight : codes.Right;
  // The space bar and Enter have no finger picture.
  if (cl == 0 || cr == 0) return;
  screen_.BlitToScreen(screen_.OrganSheet, Rect{91 * CodeColumn(cl), 25 * CodeRow(cl), 38, 25},
                       Rect{kKeyboardX, kKeyboardY, 38, 25});
  screen_.BlitToScreen(screen_.OrganSheet, Rect{91 * CodeColumn(cr) + 38, 25 * CodeRow(cr), 52, 25},
                       Rect{kKeyboardX + 38, kKeyboardY, 52, 25});
  if (host_.ProblemReady()) {
    host_.FloatingKeyboardPlaced(glyphCursor_.X - 70, glyphCursor_.Y - 49);
  } else {
    host_.FloatingKeyboardPlaced(glyphCursor_.X - 58, glyphCursor_.Y - 78);
  }
}

void Instruments::ShowFingerHintForUnit(std::span<const int> units, int p, int q,
                                        const std::function<int(int unit, int q)>& preferredKey) {
  const auto at = [&](int i) {
    return i >= 0 && i < static_cast<int>(units.size()) ? units[static_cast<size_t>(i)] : kEndMark;
  };
  const int u = at(p);
  if (u == unit::kSpaceBar || u == kEndMark || u == unit::kEnter) {
    DrawKeyboardFrame(1);
    return;
  }
  int key = -1;
  bool shifted = false;
  if (u == kDoubleTsu) {
    // A doubled consonant: the first key of the next unit's spelling.
    if (preferredKey) key = preferredKey(at(p + 1), 0);
  } else if (u == kShortN) {
    key = unit::kLetterN;
  } else {
    if (preferredKey) key = preferredKey(u, q);
    // Units below 72 have the same numbers as the key glyphs, so the unit can be compared with the
    // shifted key range directly.
    shifted = u >= kFirstShiftedKey && u <= kLastShiftedKey;
  }
  if (key < 0 || key >= kKeyGlyphCount) {
    DrawKeyboardFrame(1);
    return;
  }
  ShowFingerHintKey(key, shifted);
}

void Instruments::ShowFingerHintForUnit(const std::vector<UnitCell>& cells, int p, int q,
                                        const RomajiHabits& habits) {
  std::vector<int> units;
  units.reserve(cells.size());
  for (const UnitCell& c : cells) units.push_back(c.entry);
  // Capturing habits by reference is enough because the lambda is used up within this call.
  // Answering -1 for unknown units or a position beyond the spelling makes the other overload draw
  // frame 1.
  ShowFingerHintForUnit(units, p, q, [&habits](int u, int k) {
    if (u < 0 || u >= kUnitCount || k < 0) return -1;
    const RomajiForm& form = habits.PreferredFormOf(u);
    return k < form.length ? static_cast<int>(form.keys[static_cast<size_t>(k)]) : -1;
  });
}

void Instruments::BlinkKeyDot(char16_t glyph) {
  BlinkKeyDotKey(FindGlyph(glyph));
}

void Instruments::BlinkKeyDotKey(int keyIndex) {
  const KeyDotPlace place = KeyDotOf(keyIndex);
  if (!place.Valid) return;
  screen_.Patterns.Add(std::make_unique<TPtn>(&screen_.MainScreen, kKeyDotBlink, place.Source,
                                              Rect{place.ScreenX, place.ScreenY, 5, 4},
                                              &screen_.OrganSheet, &screen_.BackBuffer));
  // The second dot belongs to the separate keyboard picture and needs both its target and its
  // background surface; if either is missing, the main window's dot still blinks.
  if (KeyScreen != nullptr && KeyPicture != nullptr) {
    screen_.Patterns.Add(std::make_unique<TPtn>(KeyScreen, kKeyDotBlink, place.Source,
                                                Rect{place.PictureX, place.PictureY, 5, 4},
                                                &screen_.OrganSheet, KeyPicture));
  }
}

// -1 and 1 pick one of two pictures, and another value leaves that part alone. The choice lies
// inside the start plate's rectangle, so it is copied after the plate and both are shown in a
// single step.
void Instruments::DrawPlates(int startPlate, int startChoice, int endPlate) {
  bool start = false;
  if (startPlate == -1 || startPlate == 1) {
    screen_.CopyToBack(screen_.PartsSheet, Rect{startPlate == 1 ? 87 : 0, 0, 87, 27},
                       Rect{47, 269, 87, 27});
    start = true;
  }
  if (startChoice == -1) {
    screen_.CopyToBack(screen_.PartsSheet, Rect{109, 1, 39, 7}, Rect{69, 270, 39, 7});
    start = true;
  } else if (startChoice == 1) {
    screen_.CopyToBack(screen_.PartsSheet, Rect{109, 13, 65, 10}, Rect{69, 282, 65, 10});
    start = true;
  }
  if (start) screen_.ShowBack(Rect{47, 269, 87, 27});
  if (endPlate == -1 || endPlate == 1) {
    screen_.BlitToScreen(screen_.PartsSheet, Rect{endPlate == 1 ? 61 : 0, 27, 61, 29},
                         Rect{34, 350, 61, 29});
  }
}

void Instruments::SetSwitch(int which, bool on) {
  Rect from, to;
  if (which == kSwitchSpell) {
    fields_.SpellSupportOn = on;
    from = Rect{on ? 166 : 341, 73, 16, 12};
    to = Rect{44, 451, 16, 12};
  } else if (which >= 0 && which <= 3) {
    // The position in this array is the switch number, and the same number picks the row in the
    // button sheet and the place on screen, so the order is fixed.
    bool* const targets[4] = {&fields_.QuestionVoiceOn, &fields_.AnswerVoiceOn, &fields_.MusicOn,
                              &fields_.GaugeReactionOn};
    *targets[which] = on;
    from = Rect{on ? 0 : 341, 109 + 12 * which, 16, 12};
    to = Rect{73 - 4 * which, 82 + 12 * which, 16, 12};
  } else {
    return;
  }
  screen_.BlitToScreen(screen_.ButtonSheet, from, to);
  // The mark belongs to the composed screen: whatever is restored from the clean
  // copy later must show the switch as it is now.
  if (!screen_.CleanScreen.Empty()) screen_.CleanScreen.Copy(screen_.ButtonSheet, from, to.X, to.Y);
  host_.SwitchChanged(which, on);
}

void Instruments::DrawTitlePanel(int mode) {
  const Rect panel{595, 426, 169, 125};
  const Rect strip{595, 426, 11, 32};
  if (mode != 0 && mode != 1 && mode != -1) return;
  screen_.LoadTitleSheet();
  if (mode == 0) {
    // Cell 4 around the protected strip: right of it, and below it.
    const Rect cell{4 * 169, 0, 169, 125};
    screen_.CopyToBack(screen_.TitleSheet, Rect{cell.X + strip.W, cell.Y, cell.W - strip.W, cell.H},
                       Rect{panel.X + strip.W, panel.Y, panel.W - strip.W, panel.H});
    screen_.CopyToBack(screen_.TitleSheet,
                       Rect{cell.X, cell.Y + strip.H, strip.W, cell.H - strip.H},
                       Rect{panel.X, panel.Y + strip.H, strip.W, panel.H - strip.H});
    if (titleAnimations_ == 0) screen_.TitleSheet = Surface();
    return;
  }
  ++titleAnimations_;
  auto p = std::make_unique<THogoPtn>(&screen_.MainScreen, strip, mode == 1 ? "3210" : "1234",
                                      Rect{0, 0, 169, 125}, panel, &screen_.TitleSheet,
                                      &screen_.BackBuffer);
  p->OnEnd = [this, panel, strip](TPtn&) {
    const std::unique_ptr<Surface> kept = CopySurface(screen_.CleanScreen, strip);
    screen_.CleanScreen.Copy(screen_.BackBuffer, panel, panel.X, panel.Y);
    screen_.CleanScreen.Copy(*kept, Rect{0, 0, strip.W, strip.H}, strip.X, strip.Y);
    if (--titleAnimations_ == 0) screen_.TitleSheet = Surface();
  };
  screen_.Patterns.Add(std::move(p));
}

// Cells run left along the top (1 to 5), down the side (6 to 11) and right along the bottom (12
// up), each starting where the previous one stops: cell 11 covers rows 25 to 27, cell 12 starts at
// 28. Cell 12 needs a second piece, a one-pixel column beside cell 11. The return value says how
// many pieces were filled in; 0 means no such cell.
int Instruments::MeterCellPieces(int c, std::array<Rect, 2>& pieces) {
  if (c < 1 || c > kMeterCells) return 0;
  if (c <= 4) {
    pieces[0] = Rect{29 - 3 * (c - 1), 0, 3, 6};
  } else if (c == 5) {
    pieces[0] = Rect{10, 0, 10, 10};
  } else if (c <= 11) {
    pieces[0] = Rect{0, 10 + 3 * (c - 6), 11, 3};
  } else if (c == 12) {
    pieces[0] = Rect{7, 28, 11, 9};
    pieces[1] = Rect{11, 26, 1, 2};
    return 2;
  } else if (c <= 20) {
    pieces[0] = Rect{18 + 3 * (c - 13), 31, 3, 6};
  } else if (c <= 29) {
    pieces[0] = Rect{42 + 3 * (c - 21), 34, 3, 3};
  } else {
    pieces[0] = Rect{69 + 3 * (c - 30), 31, 3, 6};
  }
  return 1;
}

// Lit versions lie 38 rows lower in the sheet. With a meter of 5, Normal lights cells 1 to 5 and
// Inverted lights 6 and up; a cell out of range has no pieces, so nothing is drawn.
void Instruments::DrawMeterCell(int cell, MeterStyle style) {
  std::array<Rect, 2> pieces{};
  const int count = MeterCellPieces(cell, pieces);
  bool lit = style == MeterStyle::Lit;
  if (style == MeterStyle::Normal) lit = cell <= fields_.FeelingMeter;
  if (style == MeterStyle::Inverted) lit = cell > fields_.FeelingMeter;
  for (int i = 0; i < count; ++i) {
    const Rect& r = pieces[static_cast<size_t>(i)];
    screen_.BlitToScreen(screen_.GaugeSheet, Rect{r.X, r.Y + (lit ? 38 : 0), r.W, r.H},
                         Rect{r.X + 32, r.Y + 147, r.W, r.H});
  }
}

void Instruments::DrawMeter() {
  for (int c = 1; c <= kMeterCells; ++c) DrawMeterCell(c, MeterStyle::Normal);
}

}  // namespace quill
