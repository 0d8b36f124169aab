/*
 * Mixes one sound channel over the music inside SDL's audio callback. Load turns WAV data into the
 * device's 16-bit stereo ahead of time, so the callback has just copying and adding to do. Play
 * and SetMusic swap what the callback reads while holding the device lock. Open comes first:
 * without a device Load returns nothing and the others do nothing.
 */
#include "platform/sdl/SoundOut.h"

#include <algorithm>
#include <cstring>

namespace quill {

bool SoundOut::Open(int rate) {
  Close();
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  rate_ = rate;
  // SDL opens a device paused; the callback starts running here, after rate_ is set.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SoundOut::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to finish
  device_ = 0;
  // No lock is needed from here on, since the callback can no longer run.
  playing_.reset();
  music_ = nullptr;
  musicSelf_ = nullptr;
}

std::shared_ptr<const SoundClip> SoundOut::Load(const uint8_t* data, size_t size) const {
  if (device_ == 0 || data == nullptr || size > static_cast<size_t>(INT32_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (rw == nullptr) return nullptr;
  SDL_AudioSpec format{};
  Uint8* pcm = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL free rw, on failure too.
  if (SDL_LoadWAV_RW(rw, 1, &format, &pcm, &length) == nullptr) return nullptr;
  SDL_AudioCVT cvt{};
  const int built =
      SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 2, rate_);
  auto clip = std::make_shared<SoundClip>();
  if (built < 0) {
    SDL_FreeWAV(pcm);
    return nullptr;
  }
  if (built == 0) {
    clip->Bytes.assign(pcm, pcm + length);
  } else {
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input.
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), pcm, length);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (SDL_ConvertAudio(&cvt) != 0) {
      SDL_FreeWAV(pcm);
      return nullptr;
    }
    work.resize(static_cast<size_t>(cvt.len_cvt));
    clip->Bytes = std::move(work);
  }
  SDL_FreeWAV(pcm);
  // A frame is two 16-bit samples, 4 bytes: 10 bytes become 8.
  clip->Bytes.resize(clip->Bytes.size() / 4 * 4);  // whole frames only
  return clip;
}

void SoundOut::Play(std::shared_ptr<const SoundClip> clip) {
  if (device_ == 0) return;
  std::shared_ptr<const SoundClip> old;
  SDL_LockAudioDevice(device_);
  old = std::move(playing_);
  playing_ = std::move(clip);
  position_ = 0;
  SDL_UnlockAudioDevice(device_);
  // `old` is freed here, outside the audio thread's lock.
}

void SoundOut::Halt() {
  Play(nullptr);
}

void SoundOut::SetMusic(MusicFill fill, void* self) {
  if (device_ == 0) return;
  // The lock keeps the callback from pairing a new function with the old self.
  SDL_LockAudioDevice(device_);
  music_ = fill;
  musicSelf_ = self;
  SDL_UnlockAudioDevice(device_);
}

void SoundOut::Callback(void* self, uint8_t* stream, int len) {
  auto* out = static_cast<SoundOut*>(self);
  if (out->music_ != nullptr)
    out->music_(out->musicSelf_, stream, len);
  else
    std::memset(stream, 0, static_cast<size_t>(len));
  const SoundClip* clip = out->playing_.get();
  if (clip == nullptr) return;
  // With 4096-byte requests a 10000-byte clip gives 4096, 4096 and 1808 bytes, then 0 on later
  // calls.
  const size_t left = clip->Bytes.size() - out->position_;
  const size_t n = std::min(left, static_cast<size_t>(len));
  // Added to the music at full volume, clipped.
  SDL_MixAudioFormat(stream, clip->Bytes.data() + out->position_, AUDIO_S16SYS,
                     static_cast<Uint32>(n), SDL_MIX_MAXVOLUME);
  out->position_ += n;
  // A finished clip stays until the next play or halt: the audio thread frees
  // nothing.
}

}  // namespace quill
