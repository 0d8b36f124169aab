#include "platform/sdl/SynthMusic.h"

#include <fluidsynth.h>

#include <cstring>
#include <map>
#include <memory>

namespace quill {

namespace {

// The gain the pieces were made for (the one SDL_mixer gave the synthesiser at
// full music volume); FluidSynth's own default (0.2) plays them far quieter.
constexpr float kGain = 1.0f;

// Voices the synthesiser can sound at once. Each costs about 11 KB, and its
// event queue grows with them (4.5 KB a voice). The densest piece sounds 89 at
// once and renders the same with 96 as with 256; in a piece that asks for
// more, the synthesiser gives up its least audible notes first.
constexpr int kPolyphony = 96;

// The synthesiser reads soundfonts through these callbacks: a name registered
// here is a cut soundfont, any other name a plain file.
std::mutex g_cuts_mutex;
std::map<std::string, std::shared_ptr<const SoundfontSubset>, std::less<>> g_cuts;

struct SoundfontFile {
  std::FILE* File = nullptr;
  std::shared_ptr<const SoundfontSubset> Cut;  // empty for a plain file
  uint64_t Position = 0;
};

void* OpenSoundfont(const char* name) {
  std::shared_ptr<const SoundfontSubset> cut;
  {
    std::lock_guard<std::mutex> lock(g_cuts_mutex);
    if (auto it = g_cuts.find(name); it != g_cuts.end()) cut = it->second;
  }
  std::FILE* file = std::fopen(cut ? cut->Path().c_str() : name, "rb");
  if (file == nullptr) return nullptr;
  return new SoundfontFile{file, std::move(cut), 0};
}

int ReadSoundfont(void* buf, fluid_long_long_t count, void* handle) {
  auto* f = static_cast<SoundfontFile*>(handle);
  if (count < 0) return FLUID_FAILED;
  const auto n = static_cast<size_t>(count);
  if (f->Cut) {
    if (!f->Cut->Read(f->File, f->Position, buf, n)) return FLUID_FAILED;
  } else if (fseeko(f->File, static_cast<off_t>(f->Position), SEEK_SET) != 0 ||
             std::fread(buf, 1, n, f->File) != n) {
    return FLUID_FAILED;
  }
  f->Position += n;
  return FLUID_OK;
}

int SeekSoundfont(void* handle, fluid_long_long_t offset, int origin) {
  auto* f = static_cast<SoundfontFile*>(handle);
  int64_t size = 0;
  if (f->Cut) {
    size = static_cast<int64_t>(f->Cut->Size());
  } else if (fseeko(f->File, 0, SEEK_END) == 0) {
    size = ftello(f->File);
  }
  const int64_t base = origin == SEEK_SET   ? 0
                       : origin == SEEK_CUR ? static_cast<int64_t>(f->Position)
                                            : size;
  const int64_t to = base + offset;
  if (to < 0 || to > size) return FLUID_FAILED;
  f->Position = static_cast<uint64_t>(to);
  return FLUID_OK;
}

fluid_long_long_t TellSoundfont(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<SoundfontFile*>(handle)->Position);
}

int CloseSoundfont(void* handle) {
  auto* f = static_cast<SoundfontFile*>(handle);
  std::fclose(f->File);
  delete f;
  return FLUID_OK;
}

}  // namespace

SynthMusic::SynthMusic(int sampleRate, void (*onEnd)()) : sampleRate_(sampleRate), onEnd_(onEnd) {}

SynthMusic::~SynthMusic() {
  if (player_ != nullptr) delete_fluid_player(player_);
  if (synth_ != nullptr) delete_fluid_synth(synth_);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
  std::lock_guard<std::mutex> lock(g_cuts_mutex);
  for (const std::string& name : cutNames_) g_cuts.erase(name);
}

int SynthMusic::LoadSoundfont(const std::string& soundfont, const ProgramSet& programs) {
  if (!programs.all()) {
    if (std::optional<SoundfontSubset> cut = SoundfontSubset::Cut(soundfont, programs)) {
      static int cuts = 0;
      std::string name = "quill-cut-" + std::to_string(++cuts) + ":" + soundfont;
      {
        std::lock_guard<std::mutex> lock(g_cuts_mutex);
        g_cuts.emplace(name, std::make_shared<const SoundfontSubset>(std::move(*cut)));
      }
      cutNames_.push_back(name);
      const int id = fluid_synth_sfload(synth_, name.c_str(), 1);
      if (id != FLUID_FAILED) return id;
    }
  }
  return fluid_synth_sfload(synth_, soundfont.c_str(), 1);
}

bool SynthMusic::Open(const std::string& soundfont, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (synth_ == nullptr) {
    // Its chatter about every instrument loaded is no news; warnings stay.
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) return false;
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate_);
    // Only the instruments a piece plays are read from the soundfont.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings_, "synth.polyphony", kPolyphony);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) return false;
    fluid_synth_set_gain(synth_, kGain);
    if (fluid_sfloader_t* loader = new_fluid_defsfloader(settings_)) {
      fluid_sfloader_set_callbacks(loader, OpenSoundfont, ReadSoundfont, SeekSoundfont,
                                   TellSoundfont, CloseSoundfont);
      fluid_synth_add_sfloader(synth_, loader);
    }
  }
  // Only the presets of the programs the pieces select are loaded; a piece
  // that needs one more loads the soundfont again, cut for all of them. A
  // piece the scanner cannot read gets the whole soundfont.
  const ProgramSet wanted = ProgramsSelected(bytes).value_or(ProgramSet().set());
  if (soundfontId_ == FLUID_FAILED || (wanted & ~programs_).any()) {
    const ProgramSet programs = programs_ | wanted;
    const int id = LoadSoundfont(soundfont, programs);
    if (id == FLUID_FAILED) return false;
    if (soundfontId_ != FLUID_FAILED) fluid_synth_sfunload(synth_, soundfontId_, 1);
    soundfontId_ = id;
    programs_ = programs;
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
