/*
 * Plays small picture animations driven by a script string. A step reads commands, which move or
 * resize the rectangles, until a digit picks a frame, a blank skips drawing or the script ends;
 * then it draws. Drawing runs hooks before the copy into the target, between copy and show, and at
 * the end, and the derived patterns use the first two to keep areas of the target intact or to
 * draw a marker. PatternList steps its patterns together and drops the finished ones.
 */
#include "render/TPtnU.h"

#include <cctype>
#include <cstring>

namespace quill {

TPtn::TPtn(WindowCanvas* screen, std::string script, const Rect& source, const Rect& destination,
           Surface* sourceCanvas, Surface* targetCanvas)
    : ScreenCanvas(screen),
      TargetCanvas(targetCanvas),
      SourceCanvas(sourceCanvas),
      Destination(Ltrb::Of(destination)),
      Source(Ltrb::Of(source)),
      Script(std::move(script)) {
  if (Script.size() > 255) Script.resize(255);
  RecomputeFrameSize();
}

// Frame size is cached apart from Source, so commands that change the size of Source must call
// this; those that only move it need not.
void TPtn::RecomputeFrameSize() {
  FrameWidth = Source.Width();
  FrameHeight = Source.Height();
}

// Reads a three-character number from 0-based start, blanks around it ignored. Anything else
// counts as 1: " 12" gives 12 and "-5 " gives -5, but "1 2", a lone sign, blanks and a field past
// the end give 1.
int PtnField(const std::string& script, int start) {
  std::string f;
  for (int i = start; i < start + 3 && i < static_cast<int>(script.size()); ++i) f += script[i];
  const size_t b = f.find_first_not_of(' ');
  if (b == std::string::npos) return 1;
  const size_t e = f.find_last_not_of(' ');
  f = f.substr(b, e - b + 1);
  size_t i = 0;
  bool negative = false;
  if (f[0] == '-' || f[0] == '+') {
    negative = f[0] == '-';
    i = 1;
  }
  if (i >= f.size()) return 1;
  int v = 0;
  for (; i < f.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(f[i]))) return 1;
    v = v * 10 + (f[i] - '0');
  }
  return negative ? -v : v;
}

// True ends the reading for this step, with Frame set to a picture or to -1 for none; false means
// a command was carried out and the next one should be read.
bool TPtn::ReadCommand() {
  if (Finished) {
    Frame = -1;
    return true;
  }
  ++Position;
  // Position counts from 1; past the end reads as a character outside the alphabet.
  const char c = Position <= static_cast<int>(Script.size()) ? Script[Position - 1] : '\0';
  // The test for '\0' is needed because strchr would find the alphabet's own terminator.
  const char* hit = c != '\0' ? std::strchr(kPtnAlphabet, c) : nullptr;
  if (hit == nullptr) {
    Frame = -1;
    Finished = true;
    return true;
  }
  if (c == ' ') {
    Frame = -1;
    return true;
  }
  if (c >= '0' && c <= '9') {
    Frame = c - '0';
    return true;
  }
  // Reading goes on at the first character within the same step, so a repeating script needs a
  // digit or a blank before its r. A handler that sets Finished ends the pattern at the next read.
  if (c == 'r') {
    if (OnRepeat) OnRepeat(*this);
    Position = 0;
    return false;
  }
  // Position, counted from 1, is also the 0-based index of the character after the command. In "[
  // 10 203" the fields at 1 and 4 give a = 10 and b = 20, Position becomes 7, and the next read
  // finds the 3 as a frame.
  const int a = PtnField(Script, Position);
  const int b = PtnField(Script, Position + 3);
  Position += 6;
  switch (c) {
    case '\\':
      Source.Right = Source.Left + a;
      Source.Bottom = Source.Top + b;
      Destination.Right = Destination.Left + a;
      Destination.Bottom = Destination.Top + b;
      RecomputeFrameSize();
      break;
    case '[': {
      const int w = Source.Width(), h = Source.Height();
      // The size is measured before the move, so only the corner changes.
      Source = Ltrb{a, b, a + w, b + h};
      break;
    }
    case ']': {
      const int w = Destination.Width(), h = Destination.Height();
      Destination = Ltrb{a, b, a + w, b + h};
      break;
    }
    case '_':
      Source.Right += a;
      Source.Bottom += b;
      Destination.Right += a;
      Destination.Bottom += b;
      RecomputeFrameSize();
      break;
    case '{':
      Source = Ltrb{Source.Left + a, Source.Top + b, Source.Right + a, Source.Bottom + b};
      break;
    case '}':
      Destination = Ltrb{Destination.Left + a, Destination.Top + b, Destination.Right + a,
                         Destination.Bottom + b};
      break;
    case '@':
      // Only Destination grows: the copied frame keeps its size and starts a further left and b
      // higher, while the area shown from the target becomes 2a wider and 2b taller.
      Destination = Ltrb{Destination.Left - a, Destination.Top - b, Destination.Right + a,
                         Destination.Bottom + b};
      break;
    case '!':
      DrawMode = a;
      break;
    default:
      break;
  }
  return false;
}

void TPtn::ChooseFrame() {
  while (!ReadCommand()) {
  }
}

void TPtn::Step() {
  ChooseFrame();
  BeforeDraw();
  Draw();
  // Comes after Draw, in the step that found the end of the script; Frame is -1 by then, so that
  // step shows no picture.
  if (Finished && OnEnd) OnEnd(*this);
}

Ltrb TPtn::FrameRect() const {
  // Frames lie side by side from Source.Left: with FrameWidth 32 and FrameGap 1, frame 3 starts 99
  // pixels to the right.
  const int dx = Frame * (FrameWidth + FrameGap);
  return Ltrb{Source.Left + dx, Source.Top, Source.Left + dx + FrameWidth,
              Source.Top + FrameHeight};
}

void TPtn::CopyToTarget(const Ltrb& frame) {
  if (TargetCanvas == nullptr || SourceCanvas == nullptr) return;
  TargetCanvas->Copy(*SourceCanvas, frame.ToRect(), Destination.Left, Destination.Top);
}

void TPtn::ShowTargetRect() {
  if (ScreenCanvas == nullptr || TargetCanvas == nullptr) return;
  ScreenCanvas->Show(*TargetCanvas, Destination.ToRect(), Destination.Left, Destination.Top);
}

void TPtn::ShowFrameDirect(const Ltrb& frame) {
  if (ScreenCanvas == nullptr || SourceCanvas == nullptr) return;
  ScreenCanvas->Show(*SourceCanvas, frame.ToRect(), Destination.Left, Destination.Top);
}

// Modes 0 to 2 copy the frame into the target, then show it from there, straight from the source,
// or not at all. Mode 3 shows it without touching the target, and mode 4 shows the target as it
// stands. CopiedHook runs before the show, so what it paints on the target appears at once in
// modes 0 and 4.
void TPtn::Draw() {
  if (OnBeforeDraw) OnBeforeDraw(*this);
  if (Frame < 0) return;
  const Ltrb frame = FrameRect();
  FrameHook();
  switch (DrawMode) {
    case 0:
      CopyToTarget(frame);
      CopiedHook();
      ShowTargetRect();
      break;
    case 1:
      CopyToTarget(frame);
      CopiedHook();
      ShowFrameDirect(frame);
      break;
    case 2:
      CopyToTarget(frame);
      CopiedHook();
      break;
    case 3:
      CopiedHook();
      ShowFrameDirect(frame);
      break;
    case 4:
      CopiedHook();
      ShowTargetRect();
      break;
    default:
      break;
  }
  AfterDrawHook();
}

void TPtn::FrameHook() {
  if (OnFrame) OnFrame(*this);
}
void TPtn::CopiedHook() {
  if (OnCopied) OnCopied(*this);
}
void TPtn::AfterDrawHook() {
  if (OnAfterDraw) OnAfterDraw(*this);
}

// Works the other way round: the target's picture under Destination is copied into the source,
// marked there by CopiedHook and shown from there. The target never receives the marker, and
// DrawMode is not consulted.
void TPointPtn::Draw() {
  if (OnBeforeDraw) OnBeforeDraw(*this);
  if (Frame < 0) return;
  FrameHook();
  if (SourceCanvas != nullptr && TargetCanvas != nullptr) {
    SourceCanvas->Copy(*TargetCanvas, Destination.ToRect(), Source.Left, Source.Top);
  }
  CopiedHook();
  if (ScreenCanvas != nullptr && SourceCanvas != nullptr) {
    ScreenCanvas->Show(*SourceCanvas, Source.ToRect(), Destination.Left, Destination.Top);
  }
  AfterDrawHook();
}

void TPointPtn::CopiedHook() {
  if (SourceCanvas != nullptr) {
    const Rect r = Source.ToRect();
    // The frame number is the inset: with a 20 by 20 Source, frame 3 outlines 14 by 14 pixels
    // starting 3 in from the corner. Once nothing is left inside, Frame draws nothing.
    SourceCanvas->Frame(Rect{r.X + Frame, r.Y + Frame, r.W - 2 * Frame, r.H - 2 * Frame},
                        MarkerColour);
  }
  TPtn::CopiedHook();
}

THogoPtn::THogoPtn(WindowCanvas* screen, const Rect& protectedRect, std::string script,
                   const Rect& source, const Rect& destination, Surface* sourceCanvas,
                   Surface* targetCanvas)
    : TPtn(screen, std::move(script), source, destination, sourceCanvas, targetCanvas),
      Protected(protectedRect) {}

// Saves the protected area before the copy can cover it, for CopiedHook to put back. What an
// OnFrame handler paints there comes after the save and is undone.
void THogoPtn::FrameHook() {
  if (TargetCanvas != nullptr) {
    scratch_.Resize(Protected.W, Protected.H);
    scratch_.Copy(*TargetCanvas, Protected, 0, 0);
  }
  TPtn::FrameHook();
}

// Restores before the base hook runs, so an OnCopied handler finds the area intact and may draw
// over it.
void THogoPtn::CopiedHook() {
  if (TargetCanvas != nullptr)
    TargetCanvas->Copy(scratch_, Rect{0, 0, Protected.W, Protected.H}, Protected.X, Protected.Y);
  TPtn::CopiedHook();
}

THogo4Ptn::THogo4Ptn(WindowCanvas* screen, const std::array<Rect, 4>& protectedRects,
                     std::string script, const Rect& source, const Rect& destination,
                     Surface* sourceCanvas, Surface* targetCanvas)
    : TPtn(screen, std::move(script), source, destination, sourceCanvas, targetCanvas),
      Protected(protectedRects) {}

void THogo4Ptn::FrameHook() {
  if (TargetCanvas != nullptr) {
    // All four are saved before anything is copied, so overlapping rectangles hold the same
    // original pixels.
    for (size_t i = 0; i < 4; ++i) {
      scratch_[i].Resize(Protected[i].W, Protected[i].H);
      scratch_[i].Copy(*TargetCanvas, Protected[i], 0, 0);
    }
  }
  TPtn::FrameHook();
}

void THogo4Ptn::CopiedHook() {
  if (TargetCanvas != nullptr) {
    for (size_t i = 0; i < 4; ++i)
      TargetCanvas->Copy(scratch_[i], Rect{0, 0, Protected[i].W, Protected[i].H}, Protected[i].X,
                         Protected[i].Y);
  }
  TPtn::CopiedHook();
}

// Gives n + 1 blanks, each a step without drawing in a script: Spaces(0) is one blank, and a
// negative n gives none.
std::string Spaces(int n) {
  return n < 0 ? std::string() : std::string(n + 1, ' ');
}

void PatternList::StepAll() {
  // Patterns appended during this round wait for the next one. Callbacks must not remove entries,
  // since both loops count on the first n staying in place.
  const size_t n = items_.size();
  // Callbacks may append to the list, which can move its storage: index, never iterate.
  for (size_t i = 0; i < n; ++i) items_[i]->Step();
  // Backwards, so that an erase shifts only entries already checked or newly appended.
  for (size_t i = n; i-- > 0;) {
    if (items_[i]->Finished) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Only marks the patterns; StepAll removes them, which keeps the list's indices steady if a
// callback cancels a group during a round.
void PatternList::CancelPatterns(int group) {
  for (auto& p : items_) {
    if (p->Group == group) {
      p->Frame = -1;
      p->Finished = true;
      p->Cancelled = true;
    }
  }
}

int ClickList::FindClick(int x, int y) const {
  for (const TClic& c : items_) {
    // Far edges count as hits, unlike Rect::Contains: X = 10 with Width = 5 covers 10 to 15. Where
    // areas overlap, the earlier entry wins.
    if (c.X <= x && x <= c.X + c.Width && c.Y <= y && y <= c.Y + c.Height) return c.Id;
  }
  return -1;
}

void SortAscending(std::vector<TSortItem>& items) {
  // std::sort is not stable, so items of equal Value may change their order; the same holds for
  // SortDescending.
  std::sort(items.begin(), items.end(),
            [](const TSortItem& a, const TSortItem& b) { return a.Value < b.Value; });
}

void SortDescending(std::vector<TSortItem>& items) {
  std::sort(items.begin(), items.end(),
            [](const TSortItem& a, const TSortItem& b) { return a.Value > b.Value; });
}

}  // namespace quill
