// MIDI music rendered by one FluidSynth synthesiser for the whole run, straight
// into the audio device's stream. The soundfont is loaded cut to the presets
// the pieces select, and only the samples of the instruments playing are kept.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sdl/SoundfontSubset.h"

struct _fluid_hashtable_t;  // NOLINT(bugprone-reserved-identifier)
struct _fluid_synth_t;      // NOLINT(bugprone-reserved-identifier)
struct _fluid_player_t;     // NOLINT(bugprone-reserved-identifier)

namespace quill {

class SynthMusic {
 public:
  // `onEnd` runs on the audio thread when a piece has played to its end: it may
  // only post an event.
  SynthMusic(int sampleRate, void (*onEnd)());
  ~SynthMusic();
  SynthMusic(const SynthMusic&) = delete;
  SynthMusic& operator=(const SynthMusic&) = delete;

  // Takes a standard MIDI file's bytes as the current piece, stopped. False when
  // the soundfont cannot be loaded or the synthesiser refuses the bytes.
  bool Open(const std::string& soundfont, const std::string& bytes);
  void Start();   // from the beginning
  void Resume();  // from where Pause left it
  void Pause();
  void Stop();  // silent at once, no end reported
  bool Playing() const;
  bool Paused() const;

  // The sound output's music fill: `len` bytes of 16-bit interleaved stereo.
  static void Fill(void* self, uint8_t* stream, int len);

 private:
  void Render(int16_t* out, int frames);
  // The soundfont's id in the synthesiser, cut to `programs` where it can be.
  int LoadSoundfont(const std::string& soundfont, const ProgramSet& programs);

  int sampleRate_;
  void (*onEnd_)();
  _fluid_hashtable_t* settings_ = nullptr;
  _fluid_synth_t* synth_ = nullptr;
  _fluid_player_t* player_ = nullptr;
  int soundfontId_ = -1;  // none loaded
  ProgramSet programs_;   // the programs the loaded soundfont keeps
  std::vector<std::string> cutNames_;
  bool playing_ = false;  // started and neither stopped nor at its end
  bool paused_ = false;
  bool tail_ = false;  // the piece ended: its last notes still ring out
  mutable std::mutex mutex_;
};

}  // namespace quill
