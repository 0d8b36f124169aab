#include "app/QuillMainU.h"

#include <cstdio>

#include "render/Pictures.h"
#include "render/Resources.h"
#include "records/RankingText.h"
#include "records/Settings.h"

namespace quill {

namespace {

// The eighteen controls as composed on the typing screen: destination, size, source.
struct ControlImage {
  int Dx, Dy, W, H, Sx, Sy;
};
constexpr ControlImage kControlImages[] = {
    {717, 14, 27, 23, 0, 0},    {695, 23, 22, 14, 0, 23},   {609, 17, 52, 15, 0, 37},
    {634, 32, 52, 13, 0, 52},   {83, 56, 44, 22, 0, 65},    {149, 56, 29, 22, 0, 87},
    {73, 82, 69, 12, 0, 109},   {69, 94, 60, 12, 0, 121},   {65, 106, 48, 12, 0, 133},
    {61, 118, 108, 12, 0, 145}, {44, 451, 53, 12, 166, 73}, {668, 267, 93, 14, 0, 157},
    {673, 282, 66, 13, 0, 171}, {649, 357, 123, 14, 0, 184}, {124, 434, 45, 15, 0, 198},
    {142, 449, 44, 13, 0, 213}, {55, 534, 55, 15, 0, 226},  {111, 535, 48, 14, 0, 241},
};

}  // namespace

TQuillMainFm::TQuillMainFm(Platform& platform) : platform_(platform) {}

TQuillMainFm::~TQuillMainFm() = default;

void TQuillMainFm::FormCreate() {
  platform_.CreateWindow(WindowId::Main, kMainWidth, kMainHeight, false, "TypingFennika");
  // 1. The pattern and click lists exist with the compositor.
  // 6, 7, 8.
  SetSetupPending(true);
  EmptyRect = Rect{0, 0, 1, 1};
  ProgramDir = platform_.ProgramDir();
  // 9.
  if (!FixedSeed) {
    const LocalDateTime now = platform_.Now();
    Rng.Seed(platform_.TickCount() ^
             static_cast<uint32_t>(((now.Hour * 60 + now.Minute) * 60 + now.Second) * 1000003u));
  }
  // 12.
  CentreWindow();
  // 13. The pointer shapes.
  for (int n = 1; n <= 36; ++n) {
    const EmbeddedResource* r = FindResource("CUR", "CR" + std::to_string(n));
    if (r != nullptr && r->Size() >= 4 + 256) {
      const int hx = r->Begin[0] | (r->Begin[1] << 8);
      const int hy = r->Begin[2] | (r->Begin[3] << 8);
      platform_.InstallCursor(n, r->Begin + 4, r->Begin + 4 + 128, hx, hy);
    }
  }
  SetCursorShape(34);
  // 14. Costume pictures beside the program.
  for (int n = 1; n <= 99; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Quill%02d.jpg", n);
    CostumeFilePresent[n] = platform_.FileExists(ProgramDir + name);
  }
  // 15. The sheets; BASE becomes BackBuffer.
  Screen.LoadSheets();
  // 16. The left panel's start state.
  DrawWorkClock();
  // 17. The control images.
  for (const ControlImage& c : kControlImages) {
    Screen.CopyToBack(Screen.ButtonSheet, Rect{c.Sx, c.Sy, c.W, c.H}, Rect{c.Dx, c.Dy, c.W, c.H});
  }
  // 18. The title panel's start cell.
  Screen.CopyToBack(Screen.TitleSheet, Rect{676, 0, 169, 125}, Rect{595, 426, 169, 125});
  // 20.
  LoadSettings(platform_, ProgramSettings);
  // 23.
  Screen.TakeCleanScreen();
  // 24, 25. The backdrops of the score and weak-point screens.
  Screen.ScoreBackdrop = std::move(*LoadBitmapResource("score"));
  DrawJpegResource("scoretit", Screen.ScoreBackdrop, 166, 186);
  Screen.WeakBackdrop = std::move(*LoadBitmapResource("weak"));
  // 27.
  LoadRecords(platform_, RecordState, DefaultKeySentences);
  // 30. Minimise and restore arrive as platform events.
  // 32, 33.
  ShapeWindow();
  Screen.Repaint();
  platform_.ShowWindow(WindowId::Main, true);
  platform_.SetTimerRunning(true);
  AfterEvent();
}

void TQuillMainFm::FormDestroy() {
  if (closed_) return;
  // 1. Every handler returns at once from here on.
  ShuttingDown = true;
  // 2.
  platform_.StopSound();
  platform_.SetTimerRunning(false);
  // 3, 4. Pattern objects are released without their end callbacks.
  Screen.Patterns.Clear();
  Screen.Clicks.ClearClicks();
  // 5, 6. A file that cannot be written stops the save there: the files after
  // it and the opening of the ranking text are skipped.
  const bool settingsSaved = SaveSettings(platform_, ProgramSettings);
  const SaveOutcome saved = settingsSaved ? SaveRecords(platform_, RecordState, ProgramSettings)
                                          : SaveOutcome{false, kSettingsFileName};
  // 7. Only when leaving from the score screen.
  OpenRankingText(platform_, ScreenMode, saved.Complete);
  closed_ = true;
  platform_.Quit();
}

void TQuillMainFm::OnPlatformEvent(const PlatformEvent& e) {
  if (closed_) return;
  using T = PlatformEvent::Type;
  if (e.Window == WindowId::Main) {
    switch (e.Kind) {
      case T::KeyDown: FormKeyDown(e.Vk, e.Shift); break;
      case T::KeyUp: FormKeyUp(e.Vk, e.Shift); break;
      case T::MouseDown: FormMouseDown(e.Button, e.Shift, e.X, e.Y); break;
      case T::MouseMove: FormMouseMove(e.Shift, e.X, e.Y); break;
      case T::MouseUp: FormMouseUp(e.Button, e.Shift, e.X, e.Y); break;
      case T::Wheel:
        if (e.WheelSteps < 0) FormMouseWheelDown(e.Shift, e.X, e.Y);
        else if (e.WheelSteps > 0) FormMouseWheelUp(e.Shift, e.X, e.Y);
        break;
      case T::Timer: Timer1Timer(); break;
      case T::Paint: FormPaint(); break;
      case T::Close: closeRequested_ = true; break;
      case T::Minimised: MinimiseHandler(); break;
      case T::Restored: RestoreHandler(); break;
      case T::Raise:
        platform_.RaiseWindow(WindowId::Main);
        if (Minimised) RestoreHandler();
        FormPaint();
        break;
      default: break;
    }
  } else if (e.Kind == T::Timer) {
    Timer1Timer();
  }
  AfterEvent();
}

void TQuillMainFm::AfterEvent() {
  if (closeRequested_ && !closed_) {
    closeRequested_ = false;
    FormDestroy();
    return;
  }
  if (closed_) return;
  WindowCanvas& c = Screen.MainScreen;
  if (!c.Changed().empty()) {
    std::vector<PlatformRect> rects;
    rects.reserve(c.Changed().size());
    for (const Rect& r : c.Changed()) rects.push_back(PlatformRect{r.X, r.Y, r.W, r.H});
    platform_.Present(WindowId::Main, c.Front(), rects);
    c.ClearChanged();
  }
}

void TQuillMainFm::PlayEffect(int n) {
  const std::string name = "SE" + std::to_string(n);
  if (const EmbeddedResource* r = FindResource("WAV", name))
    platform_.PlayWavMemory(r->Begin, r->Size(), name);
}

}  // namespace quill
