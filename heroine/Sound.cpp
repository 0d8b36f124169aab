#include "heroine/Sound.h"

#include <algorithm>
#include <memory>

#include "app/ScreenModes.h"
#include "render/Resources.h"
#include "typing/Alphabet.h"

namespace quill {

namespace {

// The slider: the knob's left edge sits at 127 + speed on the track's knob rows.
constexpr int kKnobX = 127;
constexpr int kKnobY = 65;
constexpr Rect kKnobRows{97, 65, 68, 2};
constexpr Pixel kKnobColour = Rgb(255, 255, 255);

// The unit the question voice reads for a list entry.
int ReadUnit(int entry) {
  if (entry == kDoubleTsu) return unit::kSmallTsu;
  if (entry == kShortN) return unit::kN;
  return entry;
}

bool IsPairUnit(int c) {
  return c >= kFirstPairUnit && c < kUnitCount;
}

}  // namespace

std::string VoiceFileName(int v) {
  // The digits from the eighth on of v + 1 + 1 000 000 000: three of them for
  // v >= -1, two below (the number has one digit less).
  const std::string digits = std::to_string(static_cast<long long>(v) + 1 + 1000000000LL);
  return "z" + (digits.size() > 7 ? digits.substr(7, 3) : std::string()) + ".wav";
}

std::string MusicFileName(int piece) {
  return "Quillm" + std::to_string(piece) + ".mid";
}

Sound::Sound(SoundFields f)
    : plat_(f.Plat),
      patterns_(f.Patterns),
      config_(f.Config),
      screenMode_(f.ScreenMode),
      musicPlaying_(f.MusicPlaying),
      screen_(f.Screen) {
  for (int i = 0; i <= kHighestEffect; ++i)
    effects_[static_cast<size_t>(i)] = FindResource("WAV", "SE" + std::to_string(i));
}

// ---- the one channel ---------------------------------------------------------

bool Sound::PlayEffect(int id) {
  plat_.StopSound();
  if (id < 0 || id > kHighestEffect) return false;
  const EmbeddedResource* r = effects_[static_cast<size_t>(id)];
  return r != nullptr && plat_.PlayWavMemory(r->Begin, r->Size(), r->Name);
}

bool Sound::PlayVoice(int v) {
  plat_.StopSound();
  // Not looked for beforehand: a missing file is simply silence.
  return plat_.PlayWavFile(plat_.ProgramDir() + VoiceFileName(v));
}

void Sound::SayCharacter(int c) {
  const int voice = Mouth ? Mouth(c) : c;
  CharacterVoice(voice);
}

void Sound::CharacterVoice(int c) {
  if (c == unit::kYenLower) {
    PlayVoice(unit::kYen);
  } else if (c == unit::kShiftZero) {
    PlayVoice(unit::kSpaceBar);
  } else if (IsPairUnit(c)) {
    const auto [first, second] = PairParts(c);
    const int speed = config_.VoiceSpeed;
    After(speed >= 27 && speed <= 30 ? 1 : 2, [this, second = second] {
      // Not over a screen the heroine has left.
      const int m = screenMode_;
      if (m < mode::kScore || m == mode::kViewSlide || m == mode::kHelp) PlayVoice(second);
    });
    PlayVoice(first);
  } else {
    PlayVoice(c);
  }
}

void Sound::After(int frames, std::function<void()> then) {
  // Fires on the frames-th frame step after it was added; leaving a screen
  // (group 1) cancels it.
  auto p = std::make_unique<TPtn>(nullptr,
                                  std::string(static_cast<size_t>(std::max(frames - 1, 0)), ' '),
                                  Rect{}, Rect{}, nullptr, nullptr);
  p->Group = 1;
  p->OnEnd = [then = std::move(then)](TPtn& sender) {
    if (!sender.Cancelled) then();
  };
  patterns_.Add(std::move(p));
}

bool Sound::VoicePackComplete() const {
  return config_.VoiceStartPresent && config_.VoiceFirstPresent && config_.VoiceLastPresent;
}

// ---- the question voice --------------------------------------------------------

void Sound::StartReading(const std::vector<UnitCell>& cells,
                         const std::vector<std::pair<int, int>>& kanaCells) {
  cells_ = cells;
  kanaCells_ = kanaCells;
  kanaIndex_.assign(cells_.size(), -1);
  int n = 0;
  for (size_t i = 0; i < cells_.size(); ++i)
    if (cells_[i].entry != kEndMark && !cells_[i].kana.empty()) kanaIndex_[i] = n++;
  position_ = 0;
  counter_ = 20 - config_.VoiceSpeed;
  ++generation_;
}

void Sound::ReadingTick() {
  if (position_ == kReadingIdle) {
    if (IdleChatter) IdleChatter();
    return;
  }
  ++counter_;
  if (counter_ <= 30 - config_.VoiceSpeed) return;
  counter_ = 0;
  const int size = static_cast<int>(cells_.size());
  if (position_ < 0 || position_ >= size) {
    position_ = kReadingIdle;
    return;
  }
  if (cells_[static_cast<size_t>(position_)].entry == kEndMark) {
    // The end mark is not spoken; the 空 after it is, and that is the last.
    ++position_;
    if (position_ < size) ReadEntry(position_);
    if (ReadingDone) ReadingDone();
    position_ = kReadingIdle;
    return;
  }
  ReadEntry(position_);
  ++position_;
}

std::pair<int, int> Sound::KanaCellSpot(int position, bool secondHalf) const {
  const int i = kanaIndex_[static_cast<size_t>(position)];
  if (i < 0 || i >= static_cast<int>(kanaCells_.size())) return {-1, -1};
  const auto [anchor, y] = kanaCells_[static_cast<size_t>(i)];
  // The glyph cursor after the kana: the label anchor lies 41 pixels before it
  // for one kana, 51 for two (the second one 20 wide).
  if (cells_[static_cast<size_t>(position)].kana.size() >= 2)
    return {anchor + (secondHalf ? 51 : 31), y};
  return {anchor + 41, y};
}

void Sound::ReadEntry(int p) {
  const int u = ReadUnit(cells_[static_cast<size_t>(p)].entry);
  const int generation = generation_;
  const auto stillReading = [this, generation] {
    return generation == generation_ && screenMode_ == mode::kReady;
  };
  const auto mark = [this, p](bool secondHalf) {
    const auto [x, y] = KanaCellSpot(p, secondHalf);
    if (x >= 0 && MarkReading) MarkReading(x, y);
  };
  mark(false);
  if (cells_[static_cast<size_t>(p)].kana.size() >= 2) {
    const int speed = config_.VoiceSpeed;
    After(speed >= 27 && speed <= 30 ? 1 : 2, [mark, stillReading] {
      if (stillReading()) mark(true);
    });
  }
  if (LightKey) LightKey(cells_, p, 0);
  const int span = 30 - config_.VoiceSpeed;
  const int k = span / 4;
  for (int q = 1; q <= 3; ++q) {
    if (span < q + 1) break;
    After(q * k + 1, [this, p, q, stillReading] {
      if (stillReading() && LightKey) LightKey(cells_, p, q);
    });
  }
  if (QuestionVoiceActive()) SayCharacter(u);
}

// ---- voice speed -----------------------------------------------------------------

bool Sound::SetVoiceSpeed(int v) {
  const int clamped = std::clamp(v, kVoiceSpeedMin, kVoiceSpeedMax);
  config_.VoiceSpeed = clamped;
  DrawSpeedSlider();
  return clamped == v;
}

void Sound::DrawSpeedSlider() {
  if (screen_ == nullptr) return;
  Compositor& s = *screen_;
  // The knob rows of the track, from the Down and Up pictures that hold it (the
  // track is the same all along), then the knob.
  s.CopyToBack(s.ButtonSheet, Rect{14, 74, 30, 2}, Rect{97, kKnobY, 30, 2});
  s.CopyToBack(s.ButtonSheet, Rect{14, 74, 22, 2}, Rect{127, kKnobY, 22, 2});
  s.CopyToBack(s.ButtonSheet, Rect{0, 96, 16, 2}, Rect{149, kKnobY, 16, 2});
  s.BackBuffer.Fill(Rect{kKnobX + config_.VoiceSpeed, kKnobY, 8, 2}, kKnobColour);
  s.ShowBack(kKnobRows);
}

void Sound::SliderPressed(int x) {
  SetVoiceSpeed(x - 131);
  pressX_ = x;
  speedAtPress_ = config_.VoiceSpeed;
}

void Sound::SliderDragged(int x) {
  SetVoiceSpeed(speedAtPress_ + x - pressX_);
}

// ---- music -------------------------------------------------------------------------

void Sound::PrepareMusic() {
  piece_ = 1;
  musicPlaying_ = config_.MusicOn;
}

void Sound::SelectMusic(int n) {
  if (n == piece_) return;
  piece_ = n;
  if (musicPlaying_) StartMusic(n);
}

void Sound::StartMusic(int n) {
  piece_ = n;
  startTick_ = plat_.TickCount();
  if (n != 0 && n == openedPiece_) {
    // Loading a piece takes a long while (the synthesiser reloads its sounds):
    // the piece already held starts again from its beginning instead.
    plat_.MusicStop();
    plat_.MusicPlay();
    return;
  }
  const std::string path = plat_.ProgramDir() + MusicFileName(n);
  if (n > 0 && plat_.FileExists(path) && plat_.MusicOpen(path)) {
    openedPiece_ = n;
    plat_.MusicPlay();
    return;
  }
  // No such piece: silence rather than the previous screen's music.
  openedPiece_ = 0;
  plat_.MusicStop();
}

void Sound::MusicEnded() {
  if (!musicPlaying_ || openedPiece_ == 0 || openedPiece_ != piece_) return;
  if (plat_.TickCount() - startTick_ < kMusicEndGuardMs) return;
  startTick_ = plat_.TickCount();
  plat_.MusicPlay();
}

void Sound::PauseMusic() {
  if (musicPlaying_) plat_.MusicPause();
  musicPlaying_ = false;
}

void Sound::ResumeMusic() {
  musicPlaying_ = config_.MusicOn;
  if (musicPlaying_) StartMusic(piece_);
}

void Sound::MusicSwitched(bool on) {
  musicPlaying_ = on;
  // Before start-up has chosen a piece there is nothing to restart.
  if (piece_ == 0) return;
  if (on)
    StartMusic(piece_);
  else
    plat_.MusicPause();
}

}  // namespace quill
