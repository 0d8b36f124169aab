#include "platform/sdl/SynthMusic.h"

#include <dlfcn.h>
#include <fluidsynth.h>

#include <cstring>
#include <map>
#include <memory>

namespace quill {

// FluidSynth is opened with the first piece: the library and the seventeen it
// brings (sound servers, codecs, glib) cost the start several milliseconds
// before the program's first line runs, and a run without music never needs
// them.
#define QUILL_FLUID_FUNCTIONS(X)                      \
  X(NewSettings, new_fluid_settings)                  \
  X(DeleteSettings, delete_fluid_settings)            \
  X(SettingsSetNum, fluid_settings_setnum)            \
  X(SettingsSetInt, fluid_settings_setint)            \
  X(NewSynth, new_fluid_synth)                        \
  X(DeleteSynth, delete_fluid_synth)                  \
  X(SetGain, fluid_synth_set_gain)                    \
  X(NewDefaultLoader, new_fluid_defsfloader)          \
  X(SetLoaderCallbacks, fluid_sfloader_set_callbacks) \
  X(AddLoader, fluid_synth_add_sfloader)              \
  X(SfLoad, fluid_synth_sfload)                       \
  X(SfUnload, fluid_synth_sfunload)                   \
  X(SystemReset, fluid_synth_system_reset)            \
  X(NewPlayer, new_fluid_player)                      \
  X(DeletePlayer, delete_fluid_player)                \
  X(PlayerAddMem, fluid_player_add_mem)               \
  X(PlayerStop, fluid_player_stop)                    \
  X(PlayerSeek, fluid_player_seek)                    \
  X(PlayerSetLoop, fluid_player_set_loop)             \
  X(PlayerPlay, fluid_player_play)                    \
  X(PlayerStatus, fluid_player_get_status)            \
  X(AllSoundsOff, fluid_synth_all_sounds_off)         \
  X(WriteS16, fluid_synth_write_s16)                  \
  X(ActiveVoices, fluid_synth_get_active_voice_count) \
  X(SetLogFunction, fluid_set_log_function)

struct FluidApi {
  void* Library = nullptr;
// NOLINTNEXTLINE(bugprone-macro-parentheses): a declaration, not an expression
#define QUILL_FLUID_MEMBER(name, function) decltype(&::function) name = nullptr;
  QUILL_FLUID_FUNCTIONS(QUILL_FLUID_MEMBER)
#undef QUILL_FLUID_MEMBER
};

namespace {

// Nothing when the library or one of its functions is missing.
const FluidApi* OpenFluidSynth() {
  static const FluidApi* const kApi = []() -> const FluidApi* {
    static FluidApi api;
    api.Library = dlopen(QUILL_FLUIDSYNTH_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (api.Library == nullptr) return nullptr;
    bool complete = true;
#define QUILL_FLUID_LOAD(name, function)                                             \
  api.name = reinterpret_cast<decltype(&::function)>(dlsym(api.Library, #function)); \
  complete = complete && api.name != nullptr;
    QUILL_FLUID_FUNCTIONS(QUILL_FLUID_LOAD)
#undef QUILL_FLUID_LOAD
    return complete ? &api : nullptr;
  }();
  return kApi;
}

// The synthesiser loads a soundfont's samples in an OpenMP region: left alone,
// that starts one thread per core, and they live on for the whole run.
void LoadSamplesOnThisThreadOnly(void* library) {
  using SetThreads = void (*)(int);
  if (auto* set = reinterpret_cast<SetThreads>(dlsym(library, "omp_set_num_threads"))) set(1);
}

// The gain the pieces were made for (the one SDL_mixer gave the synthesiser at
// full music volume); FluidSynth's own default (0.2) plays them far quieter.
constexpr float kGain = 1.0f;

// Voices the synthesiser can sound at once. Each costs about 10 KB; the
// densest piece uses 90, and a piece that asks for more loses its oldest
// notes first.
constexpr int kPolyphony = 128;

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
  if (player_ != nullptr) fluid_->DeletePlayer(player_);
  if (synth_ != nullptr) fluid_->DeleteSynth(synth_);
  if (settings_ != nullptr) fluid_->DeleteSettings(settings_);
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
      const int id = fluid_->SfLoad(synth_, name.c_str(), 1);
      if (id != FLUID_FAILED) return id;
    }
  }
  return fluid_->SfLoad(synth_, soundfont.c_str(), 1);
}

bool SynthMusic::Open(const std::string& soundfont, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fluid_ == nullptr) {
    fluid_ = OpenFluidSynth();
    if (fluid_ == nullptr) return false;
    // Its chatter about every instrument loaded is no news; warnings stay.
    fluid_->SetLogFunction(FLUID_INFO, nullptr, nullptr);
    fluid_->SetLogFunction(FLUID_DBG, nullptr, nullptr);
  }
  if (synth_ == nullptr) {
    settings_ = fluid_->NewSettings();
    if (settings_ == nullptr) return false;
    fluid_->SettingsSetNum(settings_, "synth.sample-rate", sampleRate_);
    // Only the instruments a piece plays are read from the soundfont.
    fluid_->SettingsSetInt(settings_, "synth.dynamic-sample-loading", 1);
    fluid_->SettingsSetInt(settings_, "synth.polyphony", kPolyphony);
    synth_ = fluid_->NewSynth(settings_);
    if (synth_ == nullptr) return false;
    fluid_->SetGain(synth_, kGain);
    if (fluid_sfloader_t* loader = fluid_->NewDefaultLoader(settings_)) {
      fluid_->SetLoaderCallbacks(loader, OpenSoundfont, ReadSoundfont, SeekSoundfont, TellSoundfont,
                                 CloseSoundfont);
      fluid_->AddLoader(synth_, loader);
    }
  }
  // Only the presets of the programs the pieces select are loaded; a piece
  // that needs one more loads the soundfont again, cut for all of them. A
  // piece the scanner cannot read gets the whole soundfont.
  const ProgramSet wanted = ProgramsSelected(bytes).value_or(ProgramSet().set());
  if (soundfontId_ == FLUID_FAILED || (wanted & ~programs_).any()) {
    LoadSamplesOnThisThreadOnly(fluid_->Library);
    const ProgramSet programs = programs_ | wanted;
    const int id = LoadSoundfont(soundfont, programs);
    if (id == FLUID_FAILED) return false;
    if (soundfontId_ != FLUID_FAILED) fluid_->SfUnload(synth_, soundfontId_, 1);
    soundfontId_ = id;
    programs_ = programs;
  }
  playing_ = paused_ = tail_ = false;
  if (player_ != nullptr) {
    fluid_->PlayerStop(player_);
    fluid_->DeletePlayer(player_);
    player_ = nullptr;
  }
  // A new piece starts as on a fresh synthesiser: no notes, programs or
  // controllers left over from the last one.
  fluid_->SystemReset(synth_);
  player_ = fluid_->NewPlayer(synth_);
  if (player_ == nullptr) return false;
  if (fluid_->PlayerAddMem(player_, bytes.data(), bytes.size()) != FLUID_OK) {
    fluid_->DeletePlayer(player_);
    player_ = nullptr;
    return false;
  }
  return true;
}

void SynthMusic::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (player_ == nullptr) return;
  fluid_->PlayerStop(player_);
  fluid_->AllSoundsOff(synth_, -1);
  fluid_->PlayerSeek(player_, 0);
  fluid_->PlayerSetLoop(player_, 1);
  playing_ = fluid_->PlayerPlay(player_) == FLUID_OK;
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
  if (player_ != nullptr) fluid_->PlayerStop(player_);
  if (synth_ != nullptr) fluid_->AllSoundsOff(synth_, -1);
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
    fluid_->WriteS16(synth_, frames, out, 0, 2, out, 1, 2);
    if (playing_ && fluid_->PlayerStatus(player_) == FLUID_PLAYER_DONE) {
      playing_ = false;
      tail_ = true;
      ended = true;
    } else if (tail_ && fluid_->ActiveVoices(synth_) == 0) {
      tail_ = false;
    }
  }
  if (ended && onEnd_ != nullptr) onEnd_();
}

}  // namespace quill
