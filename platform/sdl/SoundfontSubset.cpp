/*
 * Cuts a soundfont's preset tables down to the programs a MIDI file uses, without writing a new
 * soundfont file. ProgramsSelected collects the program numbers, and Cut finds the soundfont's
 * pdta list and has CutPresetTables rebuild it in memory. Read then serves the result as one
 * continuous file: a new RIFF header, the original bytes before the tables, the rebuilt tables,
 * and the original bytes after them. Input that doesn't parse gives an empty result rather than a
 * partial one.
 */
#include "platform/sdl/SoundfontSubset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace quill {
namespace {

// Big-endian, as MIDI files store numbers. The caller checks that at + n lies within b; the same
// holds for Le.
uint32_t Be(std::string_view b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

uint32_t Le(std::string_view b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

void PutLe(std::string& out, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A MIDI variable-length number: at most four bytes.
bool VarLen(std::string_view t, size_t& i, uint32_t& v) {
  // Each byte gives seven bits, and a set top bit means more follow: 0x81 0x48 is 1 * 128 + 72 =
  // 200. On return i stands after the bytes read.
  v = 0;
  for (int n = 0; n < 4; ++n) {
    if (i >= t.size()) return false;
    const auto b = static_cast<uint8_t>(t[i++]);
    v = (v << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) return true;
  }
  return false;
}

// Steps through one track's events and adds each program change to the set, whatever its channel.
// On false the set may already hold some programs, so the caller drops it.
bool ScanTrack(std::string_view t, ProgramSet& programs) {
  size_t i = 0;
  uint8_t running = 0;
  while (i < t.size()) {
    uint32_t delta = 0, len = 0;
    // The time itself doesn't matter here, but it has to be read to find the event after it.
    if (!VarLen(t, i, delta) || i >= t.size()) return false;
    const auto b = static_cast<uint8_t>(t[i]);
    if (b == 0xFF) {  // meta event; end of track ends the scan as it ends playing
      if (i + 2 > t.size()) return false;
      const auto type = static_cast<uint8_t>(t[i + 1]);
      i += 2;
      if (!VarLen(t, i, len) || len > t.size() - i) return false;
      i += len;
      if (type == 0x2F) return true;
      continue;
    }
    if (b == 0xF0 || b == 0xF7) {  // system exclusive
      ++i;
      if (!VarLen(t, i, len) || len > t.size() - i) return false;
      i += len;
      continue;
    }
    if (b > 0xF0) return false;  // no other system message belongs in a file
    // Running status: an event that starts with a data byte reuses the last channel status. Zero
    // means none has come yet, and then such a byte is an error.
    uint8_t status = running;
    if ((b & 0x80) != 0) {
      status = running = b;
      ++i;
    } else if (running == 0) {
      return false;
    }
    const int kind = status & 0xF0;
    // Program change and channel pressure carry one data byte, the other channel messages two. A
    // wrong length would put the scan out of step for the rest of the track.
    const size_t data = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
    if (data > t.size() - i) return false;
    // 0xC3 0x18 selects program 24; the channel, 3, is dropped.
    if (kind == 0xC0) programs.set(static_cast<uint8_t>(t[i]) & 0x7F);
    i += data;
  }
  return true;
}

// Both views point into the caller's table bytes, which must outlive them.
struct SubChunk {
  std::string_view Id;
  std::string_view Body;
};

}  // namespace

std::optional<ProgramSet> ProgramsSelected(std::string_view midi) {
  // A RIFF wrapper may hold the MIDI file in its data chunk. If there is none, inner stays empty
  // and the length test below fails.
  if (midi.size() >= 12 && midi.substr(0, 4) == "RIFF" && midi.substr(8, 4) == "RMID") {
    std::string_view inner;
    for (size_t at = 12; at + 8 <= midi.size();) {
      const uint32_t len = Le(midi, at + 4, 4);
      if (len > midi.size() - at - 8) return std::nullopt;
      if (midi.substr(at, 4) == "data") {
        inner = midi.substr(at + 8, len);
        break;
      }
      // RIFF chunks are padded to an even length: a 5-byte body advances by 8 + 5 + 1 = 14.
      at += 8 + len + (len & 1);
    }
    midi = inner;
  }
  if (midi.size() < 14 || midi.substr(0, 4) != "MThd") return std::nullopt;
  const uint32_t headerLen = Be(midi, 4, 4);
  if (headerLen < 6 || headerLen > midi.size() - 8) return std::nullopt;
  ProgramSet programs;
  // Program 0 is kept in any case, for channels that play notes without selecting a program.
  programs.set(0);
  int tracks = 0;
  for (size_t at = 8 + headerLen; at + 8 <= midi.size();) {
    const uint32_t len = Be(midi, at + 4, 4);
    if (len > midi.size() - at - 8) return std::nullopt;
    if (midi.substr(at, 4) == "MTrk") {
      if (!ScanTrack(midi.substr(at + 8, len), programs)) return std::nullopt;
      ++tracks;
    }
    // MIDI chunks have no padding byte, unlike the RIFF ones above.
    at += 8 + len;
  }
  if (tracks == 0) return std::nullopt;
  return programs;
}

// Works on the body of the pdta list, after its type. A preset header points to its first bag and
// a bag to its first generator and modulator; each range ends where the next record's begins.
// Dropping presets therefore means renumbering all three levels. The instrument tables pass
// through unchanged, so the instrument numbers in the copied generators stay right.
std::optional<std::string> CutPresetTables(std::string_view pdta, const ProgramSet& programs) {
  std::vector<SubChunk> chunks;
  for (size_t at = 0; at + 8 <= pdta.size();) {
    const uint32_t len = Le(pdta, at + 4, 4);
    if (len > pdta.size() - at - 8) return std::nullopt;
    chunks.push_back({pdta.substr(at, 4), pdta.substr(at + 8, len)});
    at += 8 + len + (len & 1);
  }
  auto find = [&chunks](std::string_view id) -> const SubChunk* {
    const SubChunk* found = nullptr;
    for (const SubChunk& c : chunks) {
      if (c.Id != id) continue;
      if (found != nullptr) return nullptr;  // twice: not a table this can read
      found = &c;
    }
    return found;
  };
  const SubChunk* phdr = find("phdr");
  const SubChunk* pbag = find("pbag");
  const SubChunk* pmod = find("pmod");
  const SubChunk* pgen = find("pgen");
  if (phdr == nullptr || pbag == nullptr || pmod == nullptr || pgen == nullptr) return std::nullopt;
  constexpr size_t kHeader = 38, kBag = 4, kMod = 10, kGen = 4;
  if (phdr->Body.size() % kHeader != 0 || pbag->Body.size() % kBag != 0 ||
      pmod->Body.size() % kMod != 0 || pgen->Body.size() % kGen != 0)
    return std::nullopt;
  const size_t presets = phdr->Body.size() / kHeader;
  const size_t bags = pbag->Body.size() / kBag;
  const size_t mods = pmod->Body.size() / kMod;
  const size_t gens = pgen->Body.size() / kGen;
  // The last header is a closing record, so one real preset needs two.
  if (presets < 2 || bags < 1) return std::nullopt;

  auto bagOf = [&](size_t preset) { return Le(phdr->Body, preset * kHeader + 24, 2); };
  std::string newHeaders, newBags, newMods, newGens;
  size_t kept = 0;
  for (size_t p = 0; p + 1 < presets; ++p) {
    const uint32_t firstBag = bagOf(p), endBag = bagOf(p + 1);
    // Checked for skipped presets too. endBag must itself be a valid record, because the last
    // bag's ranges end at the values stored there.
    if (firstBag > endBag || endBag >= bags) return std::nullopt;
    const uint32_t program = Le(phdr->Body, p * kHeader + 20, 2);
    // The bank isn't looked at: a program in the set is kept in every bank that has it.
    if (program >= programs.size() || !programs.test(program)) continue;
    std::string header(phdr->Body.substr(p * kHeader, kHeader));
    // The bag index is stored low byte first: 300 becomes 0x2C, 0x01. It still fits 16 bits, as
    // the presets' bag ranges don't overlap and the new count can't exceed the old.
    header[24] = static_cast<char>(newBags.size() / kBag & 0xFF);
    header[25] = static_cast<char>(newBags.size() / kBag >> 8);
    newHeaders += header;
    for (uint32_t b = firstBag; b < endBag; ++b) {
      const uint32_t gen0 = Le(pbag->Body, b * kBag, 2), mod0 = Le(pbag->Body, b * kBag + 2, 2);
      const uint32_t gen1 = Le(pbag->Body, (b + 1) * kBag, 2);
      const uint32_t mod1 = Le(pbag->Body, (b + 1) * kBag + 2, 2);
      if (gen0 > gen1 || gen1 > gens || mod0 > mod1 || mod1 > mods) return std::nullopt;
      // Written before the records are appended, so it names where they will start. With 12
      // generators copied so far, a bag using old ones 40 to 42 gets index 12, and the next bag
      // starts at 15.
      PutLe(newBags, static_cast<uint32_t>(newGens.size() / kGen), 2);
      PutLe(newBags, static_cast<uint32_t>(newMods.size() / kMod), 2);
      newGens += pgen->Body.substr(gen0 * kGen, (gen1 - gen0) * kGen);
      newMods += pmod->Body.substr(mod0 * kMod, (mod1 - mod0) * kMod);
    }
    ++kept;
  }
  if (kept == 0) return std::nullopt;
  // The closing records: the last header names where the bags end, the last
  // bag where the generators and modulators end.
  std::string last(phdr->Body.substr((presets - 1) * kHeader, kHeader));
  last[24] = static_cast<char>(newBags.size() / kBag & 0xFF);
  last[25] = static_cast<char>(newBags.size() / kBag >> 8);
  newHeaders += last;
  PutLe(newBags, static_cast<uint32_t>(newGens.size() / kGen), 2);
  PutLe(newBags, static_cast<uint32_t>(newMods.size() / kMod), 2);
  // Each of these two tables ends in a zeroed record that belongs to no bag.
  newGens.append(kGen, '\0');
  newMods.append(kMod, '\0');

  std::string out;
  for (const SubChunk& c : chunks) {
    std::string_view body = c.Body;
    // Compared by address, since find returned pointers into chunks; the vector must not change in
    // between. Subchunks keep their order.
    if (&c == phdr) body = newHeaders;
    if (&c == pbag) body = newBags;
    if (&c == pmod) body = newMods;
    if (&c == pgen) body = newGens;
    out += c.Id;
    PutLe(out, static_cast<uint32_t>(body.size()), 4);
    out += body;
    // The padding byte isn't counted in the size written above.
    if (body.size() % 2 != 0) out.push_back('\0');
  }
  return out;
}

std::optional<SoundfontSubset> SoundfontSubset::Cut(const std::string& path,
                                                    const ProgramSet& programs) {
  // The preset tables of a GM soundfont are a few hundred kilobytes; a bound
  // keeps a damaged size field from asking for gigabytes.
  constexpr uint64_t kMaxTableBytes = 16u << 20;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  // Stays empty unless every step succeeds, and each failed test falls through to the fclose
  // below.
  std::optional<SoundfontSubset> result;
  auto readAt = [file](uint64_t at, char* out, size_t n) {
    return fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(out, 1, n, file) == n;
  };
  std::array<char, 12> head{};
  if (fseeko(file, 0, SEEK_END) == 0) {
    const auto fileSize = static_cast<uint64_t>(ftello(file));
    if (readAt(0, head.data(), head.size()) && std::memcmp(head.data(), "RIFF", 4) == 0 &&
        std::memcmp(head.data() + 8, "sfbk", 4) == 0) {
      const std::string_view h(head.data(), head.size());
      const uint64_t riffEnd = std::min<uint64_t>(8 + Le(h, 4, 4), fileSize);
      uint64_t tablesAt = 0, tablesLen = 0;
      // Chunks start after the 12-byte RIFF header. The 12 bytes read for each cover its id, its
      // size and, for a LIST, the list type.
      for (uint64_t at = 12; at + 12 <= riffEnd;) {
        std::array<char, 12> c{};
        if (!readAt(at, c.data(), c.size())) break;
        const std::string_view cv(c.data(), c.size());
        const uint32_t len = Le(cv, 4, 4);
        if (cv.substr(0, 4) == "LIST" && cv.substr(8, 4) == "pdta" && len >= 4 &&
            at + 8 + len <= riffEnd) {
          tablesAt = at;
          tablesLen = len;
          break;
        }
        at += 8 + static_cast<uint64_t>(len) + (len & 1);
      }
      if (tablesAt != 0 && tablesLen <= kMaxTableBytes) {
        // The list's length includes the four bytes of its type, which CutPresetTables doesn't
        // want.
        std::string body(tablesLen - 4, '\0');
        if (readAt(tablesAt + 12, body.data(), body.size())) {
          if (std::optional<std::string> cut = CutPresetTables(body, programs)) {
            SoundfontSubset s;
            s.path_ = path;
            s.headEnd_ = tablesAt;
            // A list at 1000 with length 501 has its tail at 1000 + 8 + 501 + 1 = 1510; the bound
            // covers a last chunk without its padding byte.
            s.tailStart_ = std::min(tablesAt + 8 + tablesLen + (tablesLen & 1), riffEnd);
            s.tailEnd_ = riffEnd;
            s.tables_ = "LIST";
            // The 4 is for the type. CutPresetTables pads each subchunk to an even length, so the
            // list needs no padding of its own.
            PutLe(s.tables_, static_cast<uint32_t>(4 + cut->size()), 4);
            s.tables_ += "pdta";
            s.tables_ += *cut;
            // A RIFF size leaves out the 8 bytes of id and size.
            s.riffSize_ = static_cast<uint32_t>(s.Size() - 8);
            result = std::move(s);
          }
        }
      }
    }
  }
  std::fclose(file);
  return result;
}

// Fills out completely or returns false, perhaps with part of it written. It seeks before each
// file read, so the position file arrives with doesn't matter.
bool SoundfontSubset::Read(std::FILE* file, uint64_t offset, void* out, size_t n) const {
  if (offset > Size() || n > Size() - offset) return false;
  auto* to = static_cast<char*>(out);
  auto fromFile = [&](uint64_t at, size_t len) {
    return fseeko(file, static_cast<off_t>(at), SEEK_SET) == 0 &&
           std::fread(to, 1, len, file) == len;
  };
  // Each pass serves the part that lies in one range, so a read may cross from one range into the
  // next.
  while (n > 0) {
    size_t len = 0;
    if (offset < 8) {  // the RIFF header carries the cut file's size
      std::string riff = "RIFF";
      PutLe(riff, riffSize_, 4);
      len = std::min<size_t>(n, 8 - offset);
      std::memcpy(to, riff.data() + offset, len);
    } else if (offset < headEnd_) {
      len = static_cast<size_t>(std::min<uint64_t>(n, headEnd_ - offset));
      if (!fromFile(offset, len)) return false;
    } else if (offset < headEnd_ + tables_.size()) {
      const auto at = static_cast<size_t>(offset - headEnd_);
      len = std::min(n, tables_.size() - at);
      std::memcpy(to, tables_.data() + at, len);
    } else {
      // Maps an offset back to the original file: with headEnd_ 1000, 200 bytes of tables and
      // tailStart_ 1510, offset 1250 is file position 1560.
      const uint64_t at = offset - headEnd_ - tables_.size() + tailStart_;
      len = static_cast<size_t>(std::min<uint64_t>(n, tailEnd_ - at));
      if (!fromFile(at, len)) return false;
    }
    to += len;
    offset += len;
    n -= len;
  }
  return true;
}

}  // namespace quill
