// The program's sound output on one SDL audio device: a single channel for
// effects and voices (a new sound cuts off the one playing) mixed over the
// music, which a callback renders straight into the device's stream.
#pragma once

#include <SDL2/SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// A sound in the device's format, ready to play.
struct SoundClip {
  std::vector<uint8_t> Bytes;
};

class SoundOut {
 public:
  using MusicFill = void (*)(void* self, uint8_t* stream, int len);

  SoundOut() = default;
  ~SoundOut() { Close(); }
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;

  // 16-bit stereo at `rate`; false without a device.
  bool Open(int rate);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  int Rate() const { return rate_; }

  // The WAV file's sound converted to the device's format; nothing when SDL
  // cannot read it.
  std::shared_ptr<const SoundClip> Load(const uint8_t* data, size_t size) const;
  // Plays `clip` from its start on the one channel, cutting off what plays.
  void Play(std::shared_ptr<const SoundClip> clip);
  void Halt();
  // The music's renderer, called on the audio thread before the channel is
  // mixed in; nullptr for none.
  void SetMusic(MusicFill fill, void* self);

 private:
  static void Callback(void* self, uint8_t* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 0;
  // Owned by the audio thread while it plays; changed under the device lock.
  std::shared_ptr<const SoundClip> playing_;
  size_t position_ = 0;
  MusicFill music_ = nullptr;
  void* musicSelf_ = nullptr;
};

}  // namespace quill
