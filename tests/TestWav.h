// Small WAV files for the sound tests.
#pragma once

#include <cstdint>
#include <string>

namespace quill {

// A mono 16-bit PCM WAV of n silent samples at 22 050 Hz; `claimedDataBytes`
// lets the header promise more than the file holds.
inline std::string TestWav(uint32_t samples, uint32_t claimedDataBytes = 0) {
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto le16 = [](uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  const uint32_t data = samples * 2;
  const uint32_t claimed = claimedDataBytes ? claimedDataBytes : data;
  return "RIFF" + le32(36 + claimed) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
         le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(claimed) +
         std::string(data, '\0');
}

}  // namespace quill
