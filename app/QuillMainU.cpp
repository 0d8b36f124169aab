#include "app/QuillMainU.h"

#include <cstdio>
#include <utility>

#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "lessons/ContentFiles.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/TDataU.h"
#include "records/RankingText.h"
#include "records/Settings.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "render/Resources.h"
#include "screens/Screens.h"
#include "screens/typing/TypingScreen.h"
#include "ui/QuillChipHintU.h"
#include "ui/QuillKeyU.h"
#include "ui/QuillRirekiU.h"

namespace quill {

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
  SetCursorShape(pointer::kParked);
  // 14. Costume pictures beside the program.
  for (int n = 1; n <= 99; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "Quill%02d.jpg", n);
    CostumeFilePresent[n] = platform_.FileExists(ProgramDir + name);
  }
  // 15. The sheets; BASE becomes BackBuffer.
  Screen.LoadSheets();
  BuildStageStrip();
  Glyph = std::make_unique<Glyphs>(
      Screen, platform_,
      GlyphFields{ProgramSettings.MiniFont, ProgramSettings.GreatFont,
                  ProgramSettings.SpellSupportOn, [this] { return IsHelpScreen(ScreenMode); }});
  Panel = std::make_unique<Instruments>(
      Screen, *this,
      PanelFields{FeelingMeter, KeyWindowReady, ProgramSettings.SpellSupportOn,
                  ProgramSettings.QuestionVoiceOn, ProgramSettings.AnswerVoiceOn,
                  ProgramSettings.MusicOn, ProgramSettings.GaugeReactionOn},
      Glyph->GlyphCursor);
  RegisterScreens(*this);
  typing_ = static_cast<TypingScreen*>(FindScreen(ScreenId::Typing));
  // 16. The left panel's start state.
  Panel->DrawMeter();
  Panel->DrawStageMissGauge(0);
  Panel->DrawProblemMissGauge(0, true);
  Panel->DrawMissArrows(1, 1);
  Glyph->DrawNumber("00", 69, 147, 3);
  DrawWorkClock();
  Panel->ClearProgressCells();
  Panel->DrawKeyboardFrame(1);
  Panel->DrawPlates(1, 0, -1);
  // 17. The control images.
  DrawControlImages(Screen, CommonControls());
  DrawControlImages(Screen, TypingControls());
  // 18. The title panel's start cell.
  Panel->DrawTitlePanel(0);
  // 20. The settings, shown by their switches. Saves cut short in an earlier
  // run may have left their temporaries in the data folder.
  platform_.RemoveStaleTemporaries();
  LoadSettings(platform_, ProgramSettings);
  Panel->SetSwitch(kSwitchQuestionVoice, ProgramSettings.QuestionVoiceOn);
  Panel->SetSwitch(kSwitchAnswerVoice, ProgramSettings.AnswerVoiceOn);
  Panel->SetSwitch(kSwitchMusic, ProgramSettings.MusicOn);
  Panel->SetSwitch(kSwitchGaugeReaction, ProgramSettings.GaugeReactionOn);
  Panel->SetSwitch(kSwitchSpell, ProgramSettings.SpellSupportOn);
  // 21, 22. The font list and the glyph surfaces.
  // Listing the installed fonts and building the glyph surfaces cost more than
  // the rest of the start-up, and nothing drawn before the opening shows text
  // needs them: they follow in the first frame, after the window is shown.
  {
    auto fonts = std::make_unique<TPtn>(nullptr, " ", Rect{}, Rect{}, nullptr, nullptr);
    fonts->OnEnd = [this](TPtn&) {
      Glyph->BuildFontList();
      Glyph->BuildAllFonts();
      // The list may have clamped the stored styles: show them as they are now.
      Glyph->DrawStyleNumbers(101);
      Screen.CleanScreen.Copy(Screen.BackBuffer, kStyleNumberArea, kStyleNumberArea);
    };
    Screen.Patterns.Add(std::move(fonts));
  }
  Glyph->DrawStyleNumbers(1);
  // The sound (effects, voices, the speed slider, music) and the heroine: her
  // picture at the starting viewpoint, her eyes, the feeling meter.
  sound_ = std::make_unique<Sound>(
      SoundFields{platform_, Screen.Patterns, ProgramSettings, ScreenMode, MusicPlaying, &Screen});
  // The question voice lights the keys and moves the floating keyboard with the
  // character it reads; once it has read, the heroine may chatter.
  sound_->LightKey = [this](const std::vector<UnitCell>& cells, int p, int q) {
    Panel->ShowFingerHintForUnit(cells, p, q, RecordState.Habits);
  };
  sound_->MarkReading = [this](int x, int y) { Glyph->GlyphCursor = GlyphPoint{x, y}; };
  sound_->IdleChatter = [this] { heroine_->IdleChatterTick(); };
  sound_->SetVoiceSpeed(ProgramSettings.VoiceSpeed);
  sound_->PrepareMusic();
  heroine_ = std::make_unique<Heroine>(*this);
  heroine_->StartUp();
  sound_->Mouth = [this](int c) { return heroine_->Mouth(c); };
  // 23.
  Screen.TakeCleanScreen();
  // 24, 25. The score and weak-point pictures are decoded when their screens
  // first open: many runs never show them.
  // 30. Minimise and restore arrive as platform events.
  // 32, 33.
  ShapeWindow();
  Screen.Repaint();
  platform_.ShowWindow(WindowId::Main, true);
  // 27. The records; key-sentence lists without a file take the defaults. Read
  // once the window shows: nothing on its first picture comes from them, and
  // the opening uses them only frames later.
  DefaultKeySentences = DefaultKeySentencesFromContent();
  LoadRecords(platform_, RecordState, DefaultKeySentences);
  // No stage has been finished in this run.
  FinishedStage = -1;
  NewRecord = false;
  // 28. The three shuffled content orders.
  MakeContentOrders(Lessons.Content, BuiltInContent(), Rng);
  platform_.SetTimerRunning(true);
  // 34.
  StartOpening();
  // The other three windows exist from here on, hidden until their screens use
  // them: the floating keyboard and the hint stay on top.
  platform_.CreateWindow(WindowId::Key, kKeyFmWidth, kKeyFmHeight, true, "Quill keyboard");
  chipHint_ = std::make_unique<TQuillChipHint>(*this);
  chipHint_->FormCreate();
  platform_.CreateWindow(WindowId::Rireki, kRirekiWidth, kRirekiHeight, false, "Quill history");
  keyFm_ = std::make_unique<TQuillKeyFm>(*this);
  keyFm_->FormCreate();
  Panel->KeyScreen = &keyFm_->Canvas;
  Panel->KeyPicture = &keyFm_->Picture;
  rirekiFm_ = std::make_unique<TQuillRirekiFm>(*this);
  rirekiFm_->FormCreate();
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
  // 5, 6, 7. Settings, then the records, each file on its own; the ranking
  // text opens only when leaving from the score screen and only when it was
  // written.
  SaveAtExit(platform_, ProgramSettings, RecordState, IsScoreScreen(ScreenMode));
  closed_ = true;
  platform_.Quit();
}

void TQuillMainFm::OnPlatformEvent(const PlatformEvent& e) {
  if (closed_) return;
  using T = PlatformEvent::Type;
  if (chipHint_ && chipHint_->TakesEvent(e)) {
    chipHint_->OnEvent(e);
  } else if (rirekiFm_ && rirekiFm_->Showing() && ModalTakes(e)) {
    // The history window has taken it.
  } else if (e.Window == WindowId::Main) {
    switch (e.Kind) {
      case T::KeyDown:
        FormKeyDown(e.Vk, e.Shift);
        break;
      case T::KeyUp:
        FormKeyUp(e.Vk, e.Shift);
        break;
      case T::TextInput:
        TextEntered(e.Text);
        break;
      case T::MouseDown:
        FormMouseDown(e.Button, e.Shift, e.X, e.Y);
        break;
      case T::MouseMove:
        FormMouseMove(e.Shift, e.X, e.Y);
        break;
      case T::MouseUp:
        FormMouseUp(e.Button, e.Shift, e.X, e.Y);
        break;
      case T::Wheel:
        if (e.WheelSteps < 0)
          FormMouseWheelDown(e.Shift, e.X, e.Y);
        else if (e.WheelSteps > 0)
          FormMouseWheelUp(e.Shift, e.X, e.Y);
        break;
      case T::Timer:
        Timer1Timer();
        break;
      case T::Paint:
        FormPaint();
        break;
      case T::Close:
        closeRequested_ = true;
        break;
      case T::Minimised:
        MinimiseHandler();
        break;
      case T::Restored:
        // A raise may have restored the window already.
        if (Minimised) RestoreHandler();
        break;
      case T::MusicEnded:
        sound_->MusicEnded();
        break;
      case T::Raise:
        platform_.RaiseWindow(WindowId::Main);
        if (Minimised) RestoreHandler();
        FormPaint();
        break;
      default:
        break;
    }
  } else if (e.Kind == T::Timer) {
    Timer1Timer();
  } else if (e.Window == WindowId::Key && keyFm_) {
    keyFm_->OnPlatformEvent(e);
  } else if (e.Window == WindowId::Rireki && rirekiFm_) {
    rirekiFm_->OnPlatformEvent(e);
  }
  AfterEvent();
}

bool TQuillMainFm::ModalTakes(const PlatformEvent& e) {
  using T = PlatformEvent::Type;
  switch (e.Kind) {
    case T::Timer:
      // The one platform tick drives the history window's frames; the main
      // window's clock stands still meanwhile.
      rirekiFm_->Timer1Timer();
      return true;
    case T::KeyDown:
    case T::KeyUp:
      // Without a window manager the focus may stay on another window.
      rirekiFm_->OnPlatformEvent(e);
      return true;
    case T::MouseDown:
    case T::MouseUp:
    case T::MouseMove:
    case T::Wheel:
    case T::TextInput:
      if (e.Window == WindowId::Rireki) rirekiFm_->OnPlatformEvent(e);
      return true;  // nothing under a modal window takes input
    default:
      return false;
  }
}

void TQuillMainFm::AfterEvent() {
  if (closeRequested_ && !closed_) {
    closeRequested_ = false;
    FormDestroy();
    return;
  }
  if (closed_) return;
  PresentCanvas(WindowId::Main, Screen.MainScreen);
  if (chipHint_) chipHint_->Present();
  if (keyFm_) PresentCanvas(WindowId::Key, keyFm_->Canvas);
  if (rirekiFm_) PresentCanvas(WindowId::Rireki, rirekiFm_->Canvas);
}

void TQuillMainFm::PresentCanvas(WindowId id, WindowCanvas& c) {
  if (c.Changed().empty()) return;
  std::vector<PlatformRect> rects;
  rects.reserve(c.Changed().size());
  for (const Rect& r : c.Changed()) rects.push_back(PlatformRect{r.X, r.Y, r.W, r.H});
  platform_.Present(id, c.Front(), rects);
  c.ClearChanged();
}

TScreen& TQuillMainFm::RegisterScreen(std::unique_ptr<TScreen> screen) {
  screens_.push_back(std::move(screen));
  return *screens_.back();
}

TScreen* TQuillMainFm::ScreenOwning(int mode) const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
    if ((*it)->OwnsMode(mode)) return it->get();
  return nullptr;
}

TScreen* TQuillMainFm::FindScreen(ScreenId id) const {
  for (auto it = screens_.rbegin(); it != screens_.rend(); ++it)
    if ((*it)->Id() == id) return it->get();
  return nullptr;
}

void TQuillMainFm::SwitchScreen(ScreenId to, const Control& pressed) {
  TScreen* target = FindScreen(to);
  if (target == nullptr) {
    // A screen not built yet answers with SE2 and nothing else.
    PlayEffect(2);
    return;
  }
  LeaveScreen();
  FlashControl(pressed.Rects.front(), pressed.Sheet, [target] { target->Open(); });
  PlayEffect(0);
}

void TQuillMainFm::OpenScreen(ScreenId id) {
  if (TScreen* target = FindScreen(id))
    target->Open();
  else
    ReturnToTyping();
}

void TQuillMainFm::MeterDropped(int n) {
  heroine_->SetMeter(heroine_->Meter() - n);
}

void TQuillMainFm::FloatingKeyboardPlaced(int dx, int dy) {
  if (keyFm_) keyFm_->PlaceFloatingKeyboard(dx, dy);
}

void TQuillMainFm::SwitchChanged(int which, bool on) {
  // At start-up the switches show the loaded settings before the sound exists;
  // it takes the music switch from the settings when it is made.
  if (which == kSwitchMusic && sound_) sound_->MusicSwitched(on);
}

bool TQuillMainFm::ProblemReady() const {
  return ScreenMode == mode::kReady;
}

void TQuillMainFm::PlayEffect(int n) {
  const std::string name = "SE" + std::to_string(n);
  if (const EmbeddedResource* r = FindResource("WAV", name))
    platform_.PlayWavMemory(r->Begin, r->Size(), name);
}

}  // namespace quill
