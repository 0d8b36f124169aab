#include "ui/QuillChipHintU.h"

#include <algorithm>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Sound.h"
#include "platform/VirtualKeys.h"
#include "render/Pictures.h"
#include "typing/Text.h"
#include "ui/QuillKeyU.h"

namespace quill {

namespace {

// Faces tried first for the labels, in this order: proportional gothics read best
// at 12 pixels. Any other installed Japanese face follows.
constexpr std::string_view kPreferredFaces[] = {
    "ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic",  "IPAPゴシック", "Noto Sans CJK JP",
    "Noto Sans JP",    "VL PGothic", "IPAexGothic", "IPAGothic",    "VL Gothic",
};
constexpr Pixel kLabelColour = Rgb(20, 26, 51);  // the console's indigo on the pale glass

// These marks should not begin a line, so WrapText attaches them to the piece before.
bool ClosingMark(char16_t c) {
  return std::u16string_view(u"。、，．」』）〕］｝〉》…ー・！？").find(c) !=
         std::u16string_view::npos;
}

bool Ascii(char16_t c) {
  return c < 0x80;
}

// The lines of a text between its line breaks (LF or CR LF).
std::vector<std::u16string> Paragraphs(std::string_view utf8) {
  // There is at least one line: an empty text gives one empty line, "a\r\nb" gives "a" and "b",
  // and "a\n" gives "a" and an empty line.
  std::vector<std::u16string> out;
  const std::u16string text = Utf8ToText(utf8);
  size_t start = 0;
  for (;;) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string p = text.substr(start, end - start);
    if (!p.empty() && p.back() == u'\r') p.pop_back();
    out.push_back(std::move(p));
    if (end == text.size()) return out;
    start = end + 1;
  }
}

std::vector<std::string> SplitLines(std::string_view utf8) {
  std::vector<std::string> lines;
  for (const std::u16string& p : Paragraphs(utf8)) lines.push_back(TextToUtf8(p));
  return lines;
}

}  // namespace

// Builds the hexagon from one-pixel rows, mirrored around row 56. At k = 0 the row is 411 wide; at
// k = 56 rows 0 and 112 start at x = 56 and are 299 wide. That makes 113 rows, the height of the
// window.
std::vector<PlatformRect> ChipHintShape() {
  std::vector<PlatformRect> rows;
  for (int k = 0; k <= 56; ++k) {
    rows.push_back(PlatformRect{k, 56 - k, kChipHintWidth - 2 * k, 1});
    // For k = 0 both rows would be row 56, so it is added once.
    if (k > 0) rows.push_back(PlatformRect{k, 56 + k, kChipHintWidth - 2 * k, 1});
  }
  return rows;
}

// Cuts each paragraph into pieces, then fills lines greedily, measuring the whole candidate line
// each time instead of adding up piece widths.
std::vector<std::string> WrapText(std::string_view utf8, int width,
                                  const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  for (const std::u16string& paragraph : Paragraphs(utf8)) {
    // Pieces that stay together: a word of Latin letters, a space, a Japanese
    // character with the closing marks after it.
    std::vector<std::u16string> pieces;
    for (size_t i = 0; i < paragraph.size();) {
      // A piece takes at least one character, so the loop always advances. "Ctrl、次" becomes
      // "Ctrl、" and "次".
      size_t j = i + 1;
      if (Ascii(paragraph[i]) && paragraph[i] != u' ') {
        while (j < paragraph.size() && Ascii(paragraph[j]) && paragraph[j] != u' ') ++j;
      }
      while (j < paragraph.size() && ClosingMark(paragraph[j])) ++j;
      pieces.push_back(paragraph.substr(i, j - i));
      i = j;
    }
    std::u16string line;
    auto fits = [&](const std::u16string& t) { return measure(TextToUtf8(t)) <= width; };
    // Taken by value because an overlong piece is shortened below.
    for (std::u16string piece : pieces) {
      if (fits(line + piece)) {
        line += piece;
        continue;
      }
      if (!line.empty()) {
        while (!line.empty() && line.back() == u' ') line.pop_back();
        lines.push_back(TextToUtf8(line));
        line.clear();
        // A space that causes the break is dropped, so it does not indent the next line.
        if (piece == u" ") continue;
      }
      // A piece wider than a whole line is cut where it must be.
      while (!piece.empty() && !fits(piece)) {
        // Starts at one character even if that is too wide; otherwise nothing would be removed and
        // the loop would not end. With 4-pixel letters and width 10, "abcde" gives the lines "ab"
        // and "cd", and "e" starts the next line.
        size_t n = 1;
        while (n < piece.size() && fits(piece.substr(0, n + 1))) ++n;
        lines.push_back(TextToUtf8(piece.substr(0, n)));
        piece.erase(0, n);
      }
      line = piece;
    }
    // Added even when empty, which keeps the blank lines of the text.
    lines.push_back(TextToUtf8(line));
  }
  return lines;
}

TQuillChipHint::TQuillChipHint(TQuillMainFm& fm) : fm_(fm), platform_(fm.Plat()) {}

void TQuillChipHint::FormCreate() {
  platform_.CreateWindow(WindowId::ChipHint, kChipHintWidth, kChipHintHeight, true, "Quill hint");
  platform_.SetWindowShape(WindowId::ChipHint, ChipHintShape());
}

void TQuillChipHint::LoadPictures() {
  // The hint is closed most of the time: its pictures exist while it is open.
  if (auto b = LoadBitmapResource("chiphint"); b && !b->Empty())
    background_ = std::move(*b);
  else
    background_ = Surface(kChipHintWidth, kChipHintHeight, Rgb(220, 228, 242));
  DrawJpegResource("chipface", background_, 25, 9);
  canvas_.Allocate(kChipHintWidth, kChipHintHeight);
}

bool TQuillChipHint::HistoryOpen() const {
  return platform_.WindowVisible(WindowId::Rireki);
}

void TQuillChipHint::ChooseFont() {
  if (fontChosen_) return;
  // Set before the search, so the faces are not listed again even when none is found.
  fontChosen_ = true;
  // Listing the faces takes a while: only when the first hint opens.
  const std::vector<std::string> installed = platform_.InstalledJapaneseFonts();
  for (std::string_view face : kPreferredFaces) {
    if (std::find(installed.begin(), installed.end(), face) != installed.end()) {
      family_ = std::string(face);
      return;
    }
  }
  // With no installed face the family stays empty: the hint still opens, but without label text.
  if (!installed.empty()) family_ = installed.front();
}

// Returns 0 when there is no face or the rendering fails. Every line then fits, and WrapText
// breaks only at the text's own line breaks.
int TQuillChipHint::TextWidth(const std::string& utf8, bool bold) {
  TextBitmap b;
  if (family_.empty() || !platform_.RenderText(family_, kChipHintFontHeight, bold, utf8, b))
    return 0;
  return b.Width;
}

void TQuillChipHint::DrawLabel(const std::vector<std::string>& lines, const Rect& label,
                               bool bold) {
  int y = label.Y;
  for (const std::string& line : lines) {
    // Lines that start below the label are dropped, and one that straddles its bottom is clipped.
    // With 12-pixel lines the text label (y 44 to 109) takes six lines, the last starting at 104
    // and showing 5 rows.
    if (y >= label.Bottom()) break;
    TextBitmap b;
    if (!family_.empty() && !line.empty() &&
        platform_.RenderText(family_, kChipHintFontHeight, bold, line, b)) {
      // Transparent labels: the text is blended onto the picture, clipped to its label.
      for (int row = 0; row < b.Height && y + row < label.Bottom(); ++row) {
        for (int col = 0; col < b.Width && col < label.W; ++col) {
          const int a = b.Coverage[static_cast<size_t>(row) * b.Width + col];
          if (a == 0) continue;
          const int px = label.X + col;
          const int py = y + row;
          const Pixel under = picture_.Get(px, py);
          // Weighted by coverage from 0 to 255: at 255 the text colour replaces the pixel, and at
          // 128 a text value of 20 over 220 gives 119.
          auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a)) / 255; };
          picture_.Set(px, py,
                       Rgb(mix(RedOf(kLabelColour), RedOf(under)),
                           mix(GreenOf(kLabelColour), GreenOf(under)),
                           mix(BlueOf(kLabelColour), BlueOf(under))));
        }
      }
    }
    // An empty or unrendered line has no bitmap height but must still move the next line down.
    y += b.Height > 0 ? b.Height : kChipHintFontHeight;
  }
}

void TQuillChipHint::ShowChipHint(int screenX, int screenY, const std::string& text,
                                  const std::string& title) {
  // 1. Near the press, inside the screen's right edge; above the pointer when it
  // would run off the bottom.
  int sw = 0, sh = 0;
  platform_.ScreenSize(sw, sh);
  int left = screenX - 60;
  int top = screenY + 20;
  if (left + kChipHintWidth + 2 > sw) left = sw - kChipHintWidth - 2;
  if (top + kChipHintHeight + 28 > sh) top = top - kChipHintHeight - 28;
  // 2. The labels.
  ChooseFont();
  title_ = title;
  text_ = text;
  // The title keeps its two lines; the text wraps within its label.
  titleLines_ = SplitLines(title);
  textLines_ = WrapText(text, kChipHintLabel2.W,
                        [this](const std::string& s) { return TextWidth(s, false); });
  if (background_.Empty()) LoadPictures();
  picture_ = background_;
  DrawLabel(titleLines_, kChipHintLabel1, true);
  DrawLabel(textLines_, kChipHintLabel2, false);
  canvas_.ShowWhole(picture_);
  platform_.MoveWindow(WindowId::ChipHint, left, top);
  platform_.ShowWindow(WindowId::ChipHint, true);
  platform_.RaiseWindow(WindowId::ChipHint);
  showing_ = true;
  pressed_ = moved_ = dragging_ = false;
  // 3. The main window stands still meanwhile (the history window has done that
  // already when the hint opens over it).
  fm_.ResetPointer();
  if (!HistoryOpen()) {
    fm_.KeyFm().Hide();
    platform_.SetTimerRunning(false);
  }
  fm_.PlayEffect(kEffectPage);
}

bool TQuillChipHint::TakesEvent(const PlatformEvent& e) const {
  using T = PlatformEvent::Type;
  if (e.Window == WindowId::ChipHint) return true;
  if (!showing_) return false;
  // Events of other windows are taken only if they are input; their paints, for example, still
  // reach their owners.
  switch (e.Kind) {
    case T::KeyDown:
    case T::KeyUp:
    case T::TextInput:
    case T::MouseDown:
    case T::MouseUp:
    case T::MouseMove:
    case T::Wheel:
      return true;
    default:
      return false;
  }
}

void TQuillChipHint::OnEvent(const PlatformEvent& e) {
  using T = PlatformEvent::Type;
  if (e.Kind == T::Paint) {
    if (e.Window == WindowId::ChipHint && showing_) canvas_.ShowWhole(picture_);
    return;
  }
  if (!showing_) return;
  const bool own = e.Window == WindowId::ChipHint;
  switch (e.Kind) {
    case T::MouseDown:
      if (own) FormMouseDown(e.Button, e.X, e.Y);
      break;
    case T::MouseMove:
      if (own) FormMouseMove(e.X, e.Y);
      break;
    case T::MouseUp:
      if (own) FormMouseUp();
      break;
    case T::KeyUp:
      // Shift and Alt are pressed on their way to a shortcut; they leave it open.
      if (e.Vk != vk::kShift && e.Vk != vk::kMenu) CloseAfterPause();
      break;
    case T::Wheel:
      CloseAfterPause();
      break;
    case T::Close:
      if (own) Close();
      break;
    default:
      break;
  }
}

void TQuillChipHint::FormMouseDown(MouseButton button, int x, int y) {
  pressed_ = true;
  moved_ = false;
  pressX_ = x;
  pressY_ = y;
  // A right press does not set dragging_, so it cannot move the window, though its release still
  // closes the hint if the pointer stayed put.
  if (button == MouseButton::Right) {
    fm_.PlayEffect(kEffectClick);
    return;
  }
  dragging_ = true;
  fm_.SetCursorShape(pointer::kDragging);
  fm_.PlayEffect(kEffectRefuse);
}

void TQuillChipHint::FormMouseMove(int x, int y) {
  // Moves that report the press position again do not count, so a still click remains a click.
  if (!pressed_ || (x == pressX_ && y == pressY_)) return;
  moved_ = true;
  if (!dragging_) return;
  // The window follows the pointer, so the press point stays under it.
  int left = 0, top = 0;
  platform_.WindowPosition(WindowId::ChipHint, left, top);
  // Coordinates are relative to this window: a press at x = 50 and a move to 53 shift it by 3,
  // after which the pointer is at 50 again.
  platform_.MoveWindow(WindowId::ChipHint, left + x - pressX_, top + y - pressY_);
}

void TQuillChipHint::FormMouseUp() {
  // Ignores a release with no press on this window, such as that of the press that opened the
  // hint, since ShowChipHint clears pressed_.
  if (!pressed_) return;
  pressed_ = false;
  if (!moved_) {
    Close();
    return;
  }
  if (dragging_) {
    dragging_ = false;
    fm_.ResetPointer();
  }
}

void TQuillChipHint::CloseAfterPause() {
  fm_.PlayEffect(kEffectClick);
  // The hint stays visible during the pause, since it is hidden only by the Close that follows.
  platform_.Sleep(kChipHintCloseDelayMs);
  Close();
}

void TQuillChipHint::Close() {
  if (!showing_) return;
  showing_ = false;
  pressed_ = moved_ = dragging_ = false;
  platform_.ShowWindow(WindowId::ChipHint, false);
  background_ = Surface();
  picture_ = Surface();
  canvas_.Release();
  if (!HistoryOpen()) {
    platform_.SetTimerRunning(true);
    fm_.KeyFm().Restore();
  }
  fm_.ResetPointer();
}

void TQuillChipHint::Present() {
  fm_.PresentCanvas(WindowId::ChipHint, canvas_);
}

}  // namespace quill
