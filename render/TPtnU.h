// Pattern objects: every animation and timed sequence of the main window. Each
// plays a script of one character per frame, copying frames of a sprite sheet,
// and calls back its owner when the script ends.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/Surface.h"
#include "render/WindowCanvas.h"

namespace quill {

// Rectangle as left, top, right, bottom (right and bottom exclusive).
struct Ltrb {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  static Ltrb Of(const Rect& r) { return Ltrb{r.X, r.Y, r.X + r.W, r.Y + r.H}; }
  Rect ToRect() const { return Rect{Left, Top, Right - Left, Bottom - Top}; }
  friend bool operator==(const Ltrb&, const Ltrb&) = default;
};

class TPtn;
// Callbacks receive the pattern object that fires them.
using TPtnEvent = std::function<void(TPtn& sender)>;

// The command alphabet: position selects the command.
inline constexpr char kPtnAlphabet[] = " 0123456789\\[]_{}@!r";

class TPtn {
 public:
  TPtn(WindowCanvas* screen, std::string script, const Rect& source, const Rect& destination,
       Surface* sourceCanvas, Surface* targetCanvas);
  virtual ~TPtn() = default;
  TPtn(const TPtn&) = delete;
  TPtn& operator=(const TPtn&) = delete;

  // One frame: choose the frame, draw it, call OnEnd once the script is over.
  virtual void Step();

  WindowCanvas* ScreenCanvas = nullptr;
  Surface* TargetCanvas = nullptr;
  Surface* SourceCanvas = nullptr;
  Ltrb Destination;
  Ltrb Source;
  int FrameWidth = 0;
  int FrameHeight = 0;
  TPtnEvent OnEnd;
  TPtnEvent OnBeforeDraw;
  TPtnEvent OnRepeat;
  TPtnEvent OnFrame;
  TPtnEvent OnCopied;
  TPtnEvent OnAfterDraw;
  Pixel MarkerColour = 0;
  std::string Script;
  bool Finished = false;
  bool Cancelled = false;
  int Position = 0;
  int Frame = -1;
  int Group = 0;
  int FrameGap = 0;
  int DrawMode = 0;
  int Tag = 0;

  // The rectangle of the current frame on the source sheet.
  Ltrb FrameRect() const;

 protected:
  // Reads one script character; true when this frame's choice is made.
  virtual bool ReadCommand();
  virtual void ChooseFrame();
  virtual void BeforeDraw() {}
  virtual void Draw();
  virtual void FrameHook();
  virtual void CopiedHook();
  virtual void AfterDrawHook();

  void RecomputeFrameSize();
  void CopyToTarget(const Ltrb& frame);
  void ShowTargetRect();
  void ShowFrameDirect(const Ltrb& frame);
};

// Draws a one-pixel outline marker on the window only; the target never changes.
class TPointPtn : public TPtn {
 public:
  using TPtn::TPtn;

 protected:
  void Draw() override;
  void CopiedHook() override;
};

// Draws everywhere in its destination except over one protected rectangle.
class THogoPtn : public TPtn {
 public:
  THogoPtn(WindowCanvas* screen, const Rect& protectedRect, std::string script, const Rect& source,
           const Rect& destination, Surface* sourceCanvas, Surface* targetCanvas);
  Rect Protected;

 protected:
  void FrameHook() override;
  void CopiedHook() override;

 private:
  Surface scratch_;
};

// The same with four protected rectangles, restored in order.
class THogo4Ptn : public TPtn {
 public:
  THogo4Ptn(WindowCanvas* screen, const std::array<Rect, 4>& protectedRects, std::string script,
            const Rect& source, const Rect& destination, Surface* sourceCanvas,
            Surface* targetCanvas);
  std::array<Rect, 4> Protected;

 protected:
  void FrameHook() override;
  void CopiedHook() override;

 private:
  std::array<Surface, 4> scratch_;
};

// A wait of n + 1 frames: n + 1 spaces (empty for n < 0, which ends at once).
std::string Spaces(int n);

// Reads a three-character numeric field: trimmed, signed decimal; anything else is 1.
int PtnField(const std::string& script, int start);

// The live pattern objects, stepped once per frame; the list owns them.
class PatternList {
 public:
  PatternList() { items_.reserve(40); }
  TPtn& Add(std::unique_ptr<TPtn> p) {
    items_.push_back(std::move(p));
    return *items_.back();
  }
  // Steps the entries that were there when the frame began, then releases the
  // finished ones. Entries added meanwhile are first stepped next frame.
  void StepAll();
  // Marks every object of the group finished and cancelled; its OnEnd still runs
  // at its next step.
  void CancelPatterns(int group);
  // Releases everything without calling OnEnd (shutdown).
  void Clear() { items_.clear(); }
  size_t Count() const { return items_.size(); }
  TPtn& At(size_t i) { return *items_[i]; }

 private:
  std::vector<std::unique_ptr<TPtn>> items_;
};

struct TClic {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  int Id = 0;
};

// Click regions; the first region in list order that holds the point wins, with
// the right and bottom edges counted inside.
class ClickList {
 public:
  ClickList() { items_.reserve(40); }
  void AddClick(int x, int y, int width, int height, int id) {
    items_.push_back(TClic{x, y, width, height, id});
  }
  void ClearClicks() { items_.clear(); }
  int FindClick(int x, int y) const;
  size_t Count() const { return items_.size(); }
  const std::vector<TClic>& Items() const { return items_; }

 private:
  std::vector<TClic> items_;
};

struct TSortItem {
  int Index = 0;
  int Value = 0;
};

// Not stable: equal values end in no particular order.
void SortAscending(std::vector<TSortItem>& items);
void SortDescending(std::vector<TSortItem>& items);

}  // namespace quill
