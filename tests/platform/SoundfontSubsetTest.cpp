// The music's soundfont cut to the programs the pieces select: which programs a
// MIDI file selects, how the preset tables are cut, and that a piece played
// through the cut soundfont is the same signal as through the whole one.
#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/SoundfontSubset.h"
#include "platform/sdl/SynthMusic.h"

using namespace quill;

namespace {

// Most significant byte first, as MIDI files store chunk lengths, unlike the RIFF fields that Le
// writes.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// A format 1 MIDI file with 96 ticks to the quarter note. The literals with zero bytes carry
// explicit lengths, since a plain C string would stop at the first zero. The track count fills
// only the low byte of its field.
std::string Smf(const std::vector<std::string>& tracks) {
  std::string midi = "MThd" + Be32(6) + std::string("\x00\x01\x00", 3) +
                     static_cast<char>(tracks.size()) + std::string("\x00\x60", 2);
  for (const std::string& t : tracks) midi += "MTrk" + Be32(static_cast<uint32_t>(t.size())) + t;
  return midi;
}

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

ProgramSet Programs(std::initializer_list<int> p) {
  ProgramSet s;
  for (int v : p) s.set(static_cast<size_t>(v));
  return s;
}

TEST(ProgramsSelected, ReadsEveryProgramChangeOfEveryTrack) {
  // End of track: a delta of 0, then the meta event FF 2F with no data.
  const std::string end = Bytes({0, 0xFF, 0x2F, 0});
  // Events start with a delta time, which may take several bytes: 0x81 0x00 is 128 ticks. Program
  // 0 is in each successful result, even where another program is selected. In the running status
  // case, "0, 7, 100" reuses the status B0, and the 10 after D1 is channel pressure, not a
  // program. The byte F4 after an end of track would spoil the parse if it were read.
  struct Case {
    const char* what;
    std::string midi;
    std::optional<ProgramSet> want;
  } cases[] = {
      {"program 0 even without a change", Smf({Bytes({0, 0x90, 60, 64}) + end}), Programs({0})},
      {"changes on several channels and tracks",
       Smf({Bytes({0, 0xC0, 11, 0, 0xC3, 33}) + end, Bytes({0x81, 0x00, 0xC9, 25}) + end}),
       Programs({0, 11, 33, 25})},
      {"running status, meta and system exclusive in between",
       Smf({Bytes({0, 0xB0, 0, 1, 0, 7,    100, 0,    0xFF, 0x03, 2,    'h', 'i',
                   0, 0xF0, 3, 1, 2, 0xF7, 0,   0xC1, 48,   0,    0xD1, 10}) +
            end}),
       Programs({0, 48})},
      {"nothing after the end of a track is read",
       Smf({Bytes({0, 0xC0, 5}) + end + Bytes({0, 0xC0, 6, 0xF4})}), Programs({0, 5})},
      {"a track cut short", Smf({Bytes({0, 0xC0})}), std::nullopt},
      {"data without a status", Smf({Bytes({0, 60, 64}) + end}), std::nullopt},
      {"a system message", Smf({Bytes({0, 0xF2, 0, 0}) + end}), std::nullopt},
      {"a delta longer than four bytes", Smf({Bytes({0x81, 0x81, 0x81, 0x81, 0}) + end}),
       std::nullopt},
      {"a meta event longer than its track", Smf({Bytes({0, 0xFF, 0x01, 0x7F, 'x'})}),
       std::nullopt},
      {"no track at all", Smf({}), std::nullopt},
      {"no MIDI file", std::string(40, 'x'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramsSelected(c.midi), c.want) << c.what;

  const std::string smf = Smf({Bytes({0, 0xC0, 7}) + end});
  // The RIFF length covers the form name RMID (4), the data chunk's header (8) and the MIDI file
  // itself.
  const std::string rmid = "RIFF" + Le(static_cast<uint32_t>(4 + 8 + smf.size()), 4) + "RMID" +
                           "data" + Le(static_cast<uint32_t>(smf.size()), 4) + smf;
  EXPECT_EQ(ProgramsSelected(rmid), Programs({0, 7})) << "a RIFF-wrapped file";
}

// Preset tables of three presets: program 0 (bank 0), program 5 (bank 0, two
// zones) and program 5 (bank 128).
struct Tables {
  std::string pdta;
  // One 38-byte preset record: a name padded with zeros to 20 bytes, three 2-byte fields, and 12
  // bytes left zero. The field bag is the index of the preset's first zone; its zones run up to
  // the next record's first.
  static std::string Header(const char* name, int program, int bank, int bag) {
    std::string h(name);
    h.resize(20, '\0');
    return h + Le(program, 2) + Le(bank, 2) + Le(bag, 2) + std::string(12, '\0');
  }
  // Adds no padding byte, so bodies must have even length to form valid RIFF; those built here do.
  static std::string Chunk(const char* id, const std::string& body) {
    return std::string(id) + Le(static_cast<uint32_t>(body.size()), 4) + body;
  }
  Tables() {
    // First bags 0, 1, 3 and 4 give Piano bag 0, Five bags 1 and 2, and Kit bag 3. The EOP record
    // is no preset: its 4 only marks where Kit ends.
    const std::string phdr = Header("Piano", 0, 0, 0) + Header("Five", 5, 0, 1) +
                             Header("Kit", 5, 128, 3) + Header("EOP", 0, 0, 4);
    // Bags: (gen, mod) starts; the last one closes the list.
    const std::string pbag = Le(0, 2) + Le(0, 2) + Le(1, 2) + Le(0, 2) + Le(2, 2) + Le(1, 2) +
                             Le(4, 2) + Le(1, 2) + Le(5, 2) + Le(2, 2);
    std::string pgen;
    // The amounts differ, so after a cut they tell which of the original generators were kept.
    for (int g = 0; g < 5; ++g) pgen += Le(41, 2) + Le(100 + g, 2);  // instrument 100 + g
    pgen += Le(0, 4);
    std::string pmod;
    // A modulator record has 10 bytes; two real ones are followed by a closing record of zeros.
    for (int m = 0; m < 2; ++m) pmod += Le(0x100 + m, 2) + std::string(8, '\0');
    pmod += std::string(10, '\0');
    pdta = Chunk("phdr", phdr) + Chunk("pbag", pbag) + Chunk("pmod", pmod) + Chunk("pgen", pgen) +
           Chunk("inst", std::string(44, 'I'));
  }
};

struct Parsed {
  std::vector<std::pair<int, int>> presets;  // (program, first bag)
  std::vector<std::pair<int, int>> bags;
  std::vector<int> instruments;  // the generators' amounts
  std::string inst;
};

// Walks the chunks by their lengths and collects the fields the tests compare, closing records
// included. It checks nothing, so it suits only well-formed tables.
Parsed Parse(const std::string& pdta) {
  Parsed p;
  auto u16 = [](const std::string& s, size_t at) {
    // The casts to uint8_t keep bytes from 0x80 up from being sign-extended where char is signed.
    return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8);
  };
  for (size_t at = 0; at + 8 <= pdta.size();) {
    const std::string id = pdta.substr(at, 4);
    const size_t len = u16(pdta, at + 4) | (u16(pdta, at + 6) << 16);
    const std::string body = pdta.substr(at + 8, len);
    // The program is at offset 20 and the first bag at 24; the bank at 22 is left out, so Five and
    // Kit both show program 5.
    if (id == "phdr")
      for (size_t i = 0; i < len; i += 38)
        p.presets.emplace_back(u16(body, i + 20), u16(body, i + 24));
    if (id == "pbag")
      for (size_t i = 0; i < len; i += 4) p.bags.emplace_back(u16(body, i), u16(body, i + 2));
    if (id == "pgen")
      for (size_t i = 0; i < len; i += 4) p.instruments.push_back(u16(body, i + 2));
    if (id == "inst") p.inst = body;
    at += 8 + len;
  }
  return p;
}

TEST(CutPresetTables, KeepsThePresetsOfTheProgramsInEveryBankAndRenumbersTheirZones) {
  const Tables t;
  const std::optional<std::string> cut = CutPresetTables(t.pdta, Programs({5}));
  ASSERT_TRUE(cut.has_value());
  const Parsed p = Parse(*cut);
  // Program 5 in banks 0 and 128, then the closing record.
  EXPECT_EQ(p.presets, (std::vector<std::pair<int, int>>{{5, 0}, {5, 2}, {0, 3}}));
  // Bags 1 to 3 stay, with the closing one. They started at generators 1, 2, 4 and 5; without
  // generator 0 these become 0, 1, 3 and 4. The modulator starts 0, 1, 1 and 2 don't move, because
  // Piano's bag had no modulators.
  EXPECT_EQ(p.bags, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {3, 1}, {4, 2}}));
  EXPECT_EQ(p.instruments, (std::vector<int>{101, 102, 103, 104, 0}));
  EXPECT_EQ(p.inst, std::string(44, 'I')) << "instruments stay as they are";

  const Parsed all = Parse(*CutPresetTables(t.pdta, ProgramSet().set()));
  EXPECT_EQ(all.presets, Parse(t.pdta).presets) << "cut for every program, nothing goes";
  EXPECT_EQ(all.bags, Parse(t.pdta).bags);
}

TEST(CutPresetTables, RefusesTablesItCannotFollow) {
  const Tables t;
  std::string badBag = t.pdta;
  // Offset 8 skips the chunk header, 38 the first record, and 24 reaches the low byte of the
  // first-bag field. The list has only 5 bags, so 9 lies outside it.
  badBag[8 + 38 + 24] = 9;  // the second preset's zones start past the list
  std::string shortHeaders = t.pdta;
  // The low byte of the phdr length, which was 152 for four records of 38.
  shortHeaders[4] = 37;
  std::string twice = t.pdta + Tables::Chunk("pgen", Le(0, 4));
  struct Case {
    const char* what;
    std::string pdta;
    ProgramSet programs;
  } cases[] = {
      {"a preset's zones out of the bag list", badBag, Programs({5})},
      {"a header list that is no whole number of records", shortHeaders, Programs({5})},
      {"a table given twice", twice, Programs({5})},
      {"a chunk longer than the list", t.pdta.substr(0, 60), Programs({5})},
      {"no preset left", t.pdta, Programs({9})},
  };
  // Cut to 60 bytes, the tables keep 52 bytes of a phdr chunk that announces 152. Program 9
  // belongs to no preset, and that too counts as a refusal, not as an empty table.
  for (const Case& c : cases) EXPECT_FALSE(CutPresetTables(c.pdta, c.programs)) << c.what;
}

const char* const kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SoundfontSubset, ReadsAsASoundfontWithOnlyThosePresets) {
  if (!std::filesystem::exists(kSoundfont)) GTEST_SKIP() << "the GM soundfont is not installed";
  const std::optional<SoundfontSubset> cut = SoundfontSubset::Cut(kSoundfont, Programs({0, 48}));
  ASSERT_TRUE(cut.has_value());
  std::FILE* file = std::fopen(kSoundfont, "rb");
  ASSERT_NE(file, nullptr);
  // Size is the length of the cut soundfont as a reader sees it. Read fills any range of it, given
  // the original file to draw on.
  std::string bytes(cut->Size(), '\0');
  // Read in uneven pieces, across the places where file and memory meet.
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min<size_t>(bytes.size() - at, 7919);
    ASSERT_TRUE(cut->Read(file, at, bytes.data() + at, n)) << at;
    at += n;
  }
  // Starts on the last byte and asks for two, so the range runs over by one and must fail as a
  // whole.
  EXPECT_FALSE(cut->Read(file, bytes.size() - 1, bytes.data(), 2)) << "past the end";
  std::fclose(file);
  const std::string whole = ReadAll(kSoundfont);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  const size_t riff = static_cast<uint8_t>(bytes[4]) | (static_cast<uint8_t>(bytes[5]) << 8) |
                      (static_cast<uint8_t>(bytes[6]) << 16) |
                      (static_cast<uint8_t>(bytes[7]) << 24);
  EXPECT_EQ(riff + 8, bytes.size());
  const size_t tables = whole.find("pdta");
  ASSERT_NE(tables, std::string::npos);
  // Up to the preset tables' list header: information and samples unchanged.
  EXPECT_TRUE(bytes.compare(8, tables - 16, whole, 8, tables - 16) == 0);
  // Everything before the tables has kept its length, so the offset found in the whole file also
  // holds in the cut one. The 4 skips the list name pdta.
  const Parsed p = Parse(bytes.substr(tables + 4));
  ASSERT_GT(p.presets.size(), 2u);
  // Stops before the closing record, which is no preset.
  for (size_t i = 0; i + 1 < p.presets.size(); ++i)
    EXPECT_TRUE(p.presets[i].first == 0 || p.presets[i].first == 48) << p.presets[i].first;
  EXPECT_LT(p.presets.size(), Parse(whole.substr(tables + 4)).presets.size());
  EXPECT_FALSE(SoundfontSubset::Cut(QUILL_MUSIC_DIR "/Quillm1.mid", Programs({0})))
      << "no soundfont";
}

size_t HeapInUse() {
  // Large blocks that malloc maps separately are missing from uordblks and counted in hblkhd, so
  // both are needed.
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Renders `seconds` of a piece with a synthesiser of its own over the whole
// soundfont, as the music sounded before it was cut (samples loaded as
// instruments are selected, all voices the synthesiser offers).
std::vector<int16_t> RenderWhole(const std::string& midi, int rate, int seconds) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_synth_set_gain(synth, 1.0f);
  fluid_synth_sfload(synth, kSoundfont, 1);
  fluid_synth_system_reset(synth);
  fluid_player_t* player = new_fluid_player(synth);
  fluid_player_add_mem(player, midi.data(), midi.size());
  fluid_player_play(player);
  // Whole blocks of 1024 frames, as the mixer asks for them.
  std::vector<int16_t> out(static_cast<size_t>(rate * seconds / 1024) * 2048);
  // Left samples start at 0 and right ones at 1, both with a stride of 2, which interleaves them.
  // 12 s at 22050 Hz is 264600 frames, or 258 whole blocks; the remaining 408 frames are not
  // rendered.
  for (size_t at = 0; at < out.size(); at += 2048)
    fluid_synth_write_s16(synth, 1024, out.data() + at, 0, 2, out.data() + at, 1, 2);
  // Reverse order of creation: the player uses the synthesiser, which uses the settings.
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return out;
}

TEST(SynthMusic, APieceThroughTheCutSoundfontIsTheSameSignalInLessMemory) {
  if (!std::filesystem::exists(kSoundfont)) GTEST_SKIP() << "the GM soundfont is not installed";
  constexpr int kRate = 22050, kSeconds = 12;
  // Piece 2 is the densest (89 voices at once) and plays drums.
  const std::string second = ReadAll(QUILL_MUSIC_DIR "/Quillm2.mid");
  const std::string third = ReadAll(QUILL_MUSIC_DIR "/Quillm3.mid");
  ASSERT_FALSE(second.empty());
  const std::vector<int16_t> whole = RenderWhole(second, kRate, kSeconds);

  // Taken after the reference rendering, so that its buffer is already in the baseline and its
  // synthesiser already freed.
  const size_t before = HeapInUse();
  SynthMusic music(kRate, nullptr);
  ASSERT_TRUE(music.Open(kSoundfont, second));
  music.Start();
  std::vector<int16_t> cut(whole.size());
  // Fill takes its length in bytes: 4096 is 1024 stereo frames, the block size of RenderWhole,
  // while the index counts 2048 samples.
  for (size_t at = 0; at < cut.size(); at += 2048)
    SynthMusic::Fill(&music, reinterpret_cast<uint8_t*>(cut.data() + at), 4096);
  // The output buffer was allocated after the baseline, so its size is taken off to leave what the
  // music holds.
  [[maybe_unused]] const size_t held = HeapInUse() - before - cut.size() * sizeof(int16_t);
  EXPECT_TRUE(cut == whole) << "the cut soundfont changes the sound";
#ifndef __SANITIZE_ADDRESS__
  // The whole soundfont's presets alone take over 4 MB. (Under the address
  // sanitizer malloc's own figures count nothing.)
  EXPECT_LT(held, 5u << 20) << held;
#endif

  // A piece with programs the cut lacks loads the soundfont again, cut for
  // them too. (A synthesiser that has not sounded yet, so that nothing of an
  // earlier piece rings on into the comparison.)
  SynthMusic fresh(kRate, nullptr);
  const std::string end = Bytes({0, 0xFF, 0x2F, 0});
  // This piece selects only program 0: one note, released after 0x60 = 96 ticks. It is opened but
  // never started, so the next Open meets a synthesiser that is loaded yet silent.
  ASSERT_TRUE(fresh.Open(kSoundfont, Smf({Bytes({0, 0x90, 60, 64, 0x60, 0x80, 60, 0}) + end})));
  ASSERT_TRUE(fresh.Open(kSoundfont, third));
  fresh.Start();
  std::vector<int16_t> out(whole.size());
  for (size_t at = 0; at < out.size(); at += 2048)
    SynthMusic::Fill(&fresh, reinterpret_cast<uint8_t*>(out.data() + at), 4096);
  EXPECT_TRUE(out == RenderWhole(third, kRate, kSeconds)) << "the programs added later sound";
}

}  // namespace
