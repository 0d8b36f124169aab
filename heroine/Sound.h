// Sound and music: the five embedded effects and the voice files beside the
// program share one playback channel (a new sound cuts off the one playing);
// the heroine reads each problem aloud before it is typed and speaks back what
// the player types; the voice speed slider; the MIDI music per screen, looped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "records/Settings.h"
#include "render/Compositor.h"
#include "render/TPtnU.h"
#include "typing/UnitList.h"

namespace quill {

struct EmbeddedResource;

// The five effects: confirm, refuse, page, click, tick.
inline constexpr int kEffectConfirm = 0;
inline constexpr int kEffectRefuse = 1;
inline constexpr int kEffectPage = 2;
inline constexpr int kEffectClick = 3;
inline constexpr int kEffectTick = 4;
inline constexpr int kHighestEffect = 4;

// The question voice's reading position once the problem has been read out.
inline constexpr int kReadingIdle = -101;
// The music loop ignores an end reported this soon after a start (the player
// reports the end of the piece it was told to leave).
inline constexpr uint32_t kMusicEndGuardMs = 700;

// "z" + the voice's digits + ".wav": three digits of v + 1 for v >= -1, two
// digits of 101 + v below (-3 is "z98.wav", 72 is "z073.wav").
std::string VoiceFileName(int v);
// "Quillm" + n + ".mid".
std::string MusicFileName(int piece);

// The fields of the main window that sound reads or changes.
struct SoundFields {
  Platform& Plat;
  PatternList& Patterns;
  Settings& Config;
  const int& ScreenMode;
  // Follows MusicOn, but is off while the window is minimised.
  bool& MusicPlaying;
  // Where the speed slider is drawn; may be null (no slider).
  Compositor* Screen = nullptr;
};

class Sound {
 public:
  explicit Sound(SoundFields fields);
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // ---- the one channel ----
  // Stops the channel, then plays effect SE0..SE4 from memory; an unknown id only
  // stops. True when a sound started.
  bool PlayEffect(int id);
  // Stops the channel, then plays voice file v from the program's folder, if it
  // can be played at all (true then). Switches are the caller's business.
  bool PlayVoice(int v);
  // The heroine speaks character c: her mouth (the Mouth seam), then its voice.
  void SayCharacter(int c);
  // The voice part alone: 円 and the full-width space borrow other files; a pair
  // kana is its two halves, the second a frame or two later.
  void CharacterVoice(int c);
  // The heroine's mouth for character c (her picture owns it); returns the voice
  // to play, which differs from c for a run of long-vowel marks. Empty: c itself.
  std::function<int(int c)> Mouth;

  // ---- which voices are usable (from the files found when the settings loaded) ----
  bool VoicePackPresent() const { return config_.VoiceStartPresent; }
  bool VoicePackComplete() const;
  bool QuestionVoiceActive() const { return config_.QuestionVoiceOn && VoicePackComplete(); }
  bool AnswerVoiceActive() const { return config_.AnswerVoiceOn && VoicePackComplete(); }

  // ---- the question voice ----
  // A problem is shown in the ready state: `cells` is its unit list (ending with
  // the EndMark and 空), `kanaCells` where each kana cell of the problem line was
  // drawn (label anchor x, line y).
  void StartReading(const std::vector<UnitCell>& cells,
                    const std::vector<std::pair<int, int>>& kanaCells);
  // Once per frame in the ready state (screen mode 1).
  void ReadingTick();
  int ReadingPosition() const { return position_; }
  // Lights key q (0..3) of the romaji of the entry at `position` of the unit list.
  std::function<void(const std::vector<UnitCell>& cells, int position, int q)> LightKey;
  // The character being read sits at (x, y): where its glyph cursor would be.
  std::function<void(int x, int y)> MarkReading;
  // The last entry has been read; the board may settle.
  std::function<void()> ReadingDone;
  // Per frame once the reading is over (the heroine's idle chatter).
  std::function<void()> IdleChatter;

  // ---- voice speed ----
  // Clamps v to -30..30, stores and draws it; false when it had to be clamped.
  bool SetVoiceSpeed(int v);
  void DrawSpeedSlider();
  // A press on the slider sets the speed from x and starts a drag; the drag
  // moves the speed by the pointer's movement since the press.
  void SliderPressed(int x);
  void SliderDragged(int x);

  // ---- music ----
  int CurrentPiece() const { return piece_; }
  // Start-up: piece 1 becomes current and the playing flag follows MusicOn. The
  // file is opened when the piece first plays (opening reloads the synthesiser,
  // far too slow for the start-up path).
  void PrepareMusic();
  // Makes piece n current and, when it differs and music plays, starts it.
  void SelectMusic(int n);
  // Makes piece n current and plays it from its beginning, if its file exists.
  void StartMusic(int n);
  // The player reports that the piece ended: play it again (endless loop).
  void MusicEnded();
  // Minimise and restore.
  void PauseMusic();
  void ResumeMusic();
  // The music switch has been set to `on` (the playing flag follows it).
  void MusicSwitched(bool on);

 private:
  void After(int frames, std::function<void()> then);
  void ReadEntry(int position);
  std::pair<int, int> KanaCellSpot(int position, bool secondHalf) const;

  Platform& plat_;
  PatternList& patterns_;
  Settings& config_;
  const int& screenMode_;
  bool& musicPlaying_;
  Compositor* screen_;
  std::array<const EmbeddedResource*, kHighestEffect + 1> effects_{};

  // Question voice.
  std::vector<UnitCell> cells_;
  std::vector<std::pair<int, int>> kanaCells_;
  std::vector<int> kanaIndex_;  // per unit-list position, its kana cell or -1
  int position_ = kReadingIdle;
  int counter_ = 0;
  int generation_ = 0;  // one per problem read, so late key lights of the last one drop

  // Slider drag.
  int pressX_ = 0;
  int speedAtPress_ = 0;

  // Music.
  int piece_ = 0;
  int openedPiece_ = 0;  // the piece the player holds, 0 for none
  uint32_t startTick_ = 0;
};

}  // namespace quill
