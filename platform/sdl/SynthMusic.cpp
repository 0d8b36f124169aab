#include "platform/sdl/SynthMusic.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <cstring>

namespace quill {
namespace {

// The synthesiser loads a soundfont's samples in an OpenMP region: left alone,
// that starts one thread per core, and they live on for the whole run.
void LoadSamplesOnThisThreadOnly() {
  using SetThreads = void (*)(int);
  if (auto* set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

// The gain the mixer gave the synthesiser at full music volume; FluidSynth's own
// default (0.2) would play the pieces far quieter than they were made for.
constexpr float kGain = 1.0f;

}  // namespace

SynthMusic::SynthMusic(int sampleRate, void (*onEnd)()) : sampleRate_(sampleRate), onEnd_(onEnd) {
  // Its chatter about every instrument loaded is no news; warnings stay.
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
}

SynthMusic::~SynthMusic() {
  if (player_ != nullptr) delete_fluid_player(player_);
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

bool SynthMusic::Open(const std::string& soundfont, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (synth_ == nullptr) {
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
    // Only the instruments a piece plays are read from the soundfont.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) return false;
    fluid_synth_set_gain(synth_, kGain);
  }
  if (!soundfontLoaded_) {
    LoadSamplesOnThisThreadOnly();
    soundfontLoaded_ = fluid_synth_sfload(synth_, soundfont.c_str(), 1) != FLUID_FAILED;
    if (!soundfontLoaded_) return false;
  }
  playing_ = paused_ = tail_ = false;
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  // A new piece starts as on a fresh synthesiser: no notes, programs or
  // controllers left over from the last one.
  fluid_synth_system_reset(synth_);
  player_ = new_fluid_player(synth_);
  if (player_ == nullptr) return false;
  if (fluid_player_add_mem(player_, bytes.data(), bytes.size()) != FLUID_OK) {
    delete_fluid_player(player_);
    player_ = nullptr;
    return false;
  }
  return true;
}

void SynthMusic::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (player_ == nullptr) return;
  fluid_player_stop(player_);
  fluid_synth_all_sounds_off(synth_, -1);
  fluid_player_seek(player_, 0);
  fluid_player_set_loop(player_, 1);
  playing_ = fluid_player_play(player_) == FLUID_OK;
  paused_ = tail_ = false;
}

void SynthMusic::Resume() {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = false;
}

void SynthMusic::Pause() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (playing_) paused_ = true;
}

void SynthMusic::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (player_ != nullptr) fluid_player_stop(player_);
  if (synth_ != nullptr) fluid_synth_all_sounds_off(synth_, -1);
  playing_ = paused_ = tail_ = false;
}

bool SynthMusic::Playing() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return playing_;
}

bool SynthMusic::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}

void SynthMusic::Fill(void* self, uint8_t* stream, int len) {
  auto* music = static_cast<SynthMusic*>(self);
  std::memset(stream, 0, static_cast<size_t>(len));
  music->Render(reinterpret_cast<int16_t*>(stream), len / 4);
}

void SynthMusic::Render(int16_t* out, int frames) {
  bool ended = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Paused, the piece holds still; stopped or long over, nothing is rendered.
    if (synth_ == nullptr || paused_ || (!playing_ && !tail_)) return;
    fluid_synth_write_s16(synth_, frames, out, 0, 2, out, 1, 2);
    if (playing_ && fluid_player_get_status(player_) == FLUID_PLAYER_DONE) {
      playing_ = false;
      tail_ = true;
      ended = true;
    } else if (tail_ && fluid_synth_get_active_voice_count(synth_) == 0) {
      tail_ = false;
    }
  }
  if (ended && onEnd_ != nullptr) onEnd_();
}

}  // namespace quill
