// A soundfont cut down to the presets a set of pieces can select. FluidSynth
// builds every preset's zones when it loads a soundfont, about 4 MB for a GM
// set, while the program's pieces play a handful of programs. The cut keeps
// the instruments and samples as they are and drops only presets, so a piece
// sounds exactly as it does with the whole soundfont.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

using ProgramSet = std::bitset<128>;

// The program numbers a standard MIDI file (bare or wrapped as RIFF RMID) can
// select. Program 0 is always among them: every channel starts on it. Nothing
// when the bytes are no MIDI file this scanner reads to its end.
std::optional<ProgramSet> ProgramsSelected(std::string_view midi);

// The body of a soundfont's "pdta" list (after its type) with only the presets
// whose program number is in `programs`, in any bank. Nothing when the tables
// are malformed, or when no preset would stay.
std::optional<std::string> CutPresetTables(std::string_view pdta, const ProgramSet& programs);

// The cut soundfont as a file: the original file's bytes up to its preset
// tables, read from the file when asked for, and the cut tables in memory.
class SoundfontSubset {
 public:
  // Nothing when `path` is no soundfont that can be cut (the caller then loads
  // the whole file).
  static std::optional<SoundfontSubset> Cut(const std::string& path, const ProgramSet& programs);

  const std::string& Path() const { return path_; }
  uint64_t Size() const { return headEnd_ + tables_.size() + (tailEnd_ - tailStart_); }
  // Copies `n` bytes at `offset` of the cut file; false when they are not all
  // there. `file` is the original, opened by the caller.
  bool Read(std::FILE* file, uint64_t offset, void* out, size_t n) const;

 private:
  std::string path_;
  uint64_t headEnd_ = 0;    // the original's bytes [0, headEnd_) come first
  uint64_t tailStart_ = 0;  // then the cut tables, then the original's [tailStart_, tailEnd_)
  uint64_t tailEnd_ = 0;
  uint32_t riffSize_ = 0;  // the RIFF header's size field of the cut file
  std::string tables_;     // the cut "pdta" list, header included
};

}  // namespace quill
