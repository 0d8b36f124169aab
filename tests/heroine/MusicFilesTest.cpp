// The three pieces the build places beside the program: well-formed MIDI files
// whose parts all end together on a bar line, and the composing tool refusing a
// score whose bars do not add up.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "heroine/SoundFixture.h"

namespace quill {
namespace {

// Ok turns true only after each track has been read through its end-of-track event. On an early
// return the other fields keep whatever was read so far, so check Ok first.
struct Midi {
  int Format = -1;
  int Division = 0;
  uint32_t Tempo = 0;  // microseconds per quarter note
  int BeatsPerBar = 0;
  std::vector<uint32_t> TrackEnds;  // tick of each end-of-track
  int Notes = 0;
  int UnmatchedNotes = 0;  // note-ons without a note-off before the track ends
  std::set<int> Channels;
  bool Ok = false;
};

// Most significant byte first, so 00 00 03 C0 gives 960. The cast stops bytes above 0x7F from
// being sign-extended into the result. The caller must make sure n bytes exist at that offset.
uint32_t Big(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
  return v;
}

// A small reader of standard MIDI files: enough to check what the tool writes.
Midi ReadMidi(const std::string& b) {
  Midi m;
  if (b.size() < 14 || b.compare(0, 4, "MThd") != 0 || Big(b, 4, 4) != 6) return m;
  m.Format = static_cast<int>(Big(b, 8, 2));
  const uint32_t tracks = Big(b, 10, 2);
  m.Division = static_cast<int>(Big(b, 12, 2));
  size_t at = 14;
  for (uint32_t t = 0; t < tracks; ++t) {
    if (at + 8 > b.size() || b.compare(at, 4, "MTrk") != 0) return m;
    const size_t end = at + 8 + Big(b, at + 4, 4);
    if (end > b.size()) return m;
    at += 8;
    uint32_t tick = 0;
    int status = 0;
    bool ended = false;
    // Kept per track, so a note has to be released in the track that started it.
    std::map<int, int> sounding;  // channel * 128 + key -> count
    while (at < end && !ended) {
      uint32_t delta = 0;
      uint8_t c;
      // Delta times carry seven bits a byte, and a set high bit means another byte follows: 87 40
      // gives 7 * 128 + 64 = 960.
      do {
        c = static_cast<uint8_t>(b[at++]);
        delta = delta << 7 | (c & 0x7F);
      } while ((c & 0x80) && at < end);
      tick += delta;
      // Running status: a byte without the high bit is already data, so the previous status stays
      // in force and the position does not move.
      if (static_cast<uint8_t>(b[at]) & 0x80) status = static_cast<uint8_t>(b[at++]);
      if (status == 0xFF) {
        const int type = static_cast<uint8_t>(b[at++]);
        const uint32_t len = static_cast<uint8_t>(b[at++]);
        if (type == 0x51) m.Tempo = Big(b, at, 3);
        if (type == 0x58) m.BeatsPerBar = static_cast<uint8_t>(b[at]);
        if (type == 0x2F) ended = true;
        at += len;
        // Running status does not carry over a meta event.
        status = 0;
        continue;
      }
      const int kind = status & 0xF0;
      const int channel = status & 0x0F;
      // Program change and channel pressure have one data byte, where notes and controllers have
      // two.
      if (kind == 0xC0 || kind == 0xD0) {
        at += 1;
      } else {
        const int key = static_cast<uint8_t>(b[at]);
        const int velocity = static_cast<uint8_t>(b[at + 1]);
        at += 2;
        // A note-on with velocity 0 counts as a note-off, handled in the branch below.
        if (kind == 0x90 && velocity > 0) {
          ++sounding[channel * 128 + key];
          ++m.Notes;
          m.Channels.insert(channel);
        } else if (kind == 0x80 || kind == 0x90) {
          --sounding[channel * 128 + key];
        }
      }
    }
    if (!ended) return m;
    // Only positive counts are added, so a surplus note-off neither counts nor cancels another
    // key's hanging note.
    for (const auto& [k, n] : sounding) m.UnmatchedNotes += n > 0 ? n : 0;
    m.TrackEnds.push_back(tick);
    at = end;
  }
  m.Ok = true;
  return m;
}

TEST(MusicFilesTest, ThreePiecesEndingTogetherOnABarLine) {
  // Holds whole file contents, so two identical pieces would leave fewer than three entries.
  std::set<std::string> bodies;
  for (int n = 1; n <= 3; ++n) {
    const std::string name = std::string(QUILL_MUSIC_DIR) + "/" + MusicFileName(n);
    std::ifstream in(name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bodies.insert(bytes);
    const Midi m = ReadMidi(bytes);
    ASSERT_TRUE(m.Ok) << name;
    EXPECT_EQ(m.Format, 1);
    EXPECT_GT(m.Division, 0);
    ASSERT_GT(m.Tempo, 0u);
    ASSERT_GE(m.TrackEnds.size(), 3u) << "a conductor track and parts";
    EXPECT_EQ(std::set<uint32_t>(m.TrackEnds.begin(), m.TrackEnds.end()).size(), 1u)
        << name << ": every part ends where the piece ends";
    const uint32_t ticks = m.TrackEnds.front();
    // Zero would make the remainder below divide by zero, so the test stops here.
    ASSERT_GT(m.BeatsPerBar, 0);
    EXPECT_EQ(ticks % static_cast<uint32_t>(m.Division * m.BeatsPerBar), 0u) << name;
    EXPECT_EQ(m.UnmatchedNotes, 0) << name;
    EXPECT_GE(m.Notes, 200) << name;
    EXPECT_GE(m.Channels.size(), 3u) << name;
    // Ticks over division gives quarter notes: 76800 ticks at 960 per quarter and 500000
    // microseconds each last 40 seconds.
    const double seconds = ticks / static_cast<double>(m.Division) * m.Tempo / 1e6;
    EXPECT_GT(seconds, 20.0) << name;
    EXPECT_LT(seconds, 120.0) << name;
  }
  EXPECT_EQ(bodies.size(), 3u) << "three different pieces";
}

TEST(MusicFilesTest, TheToolRefusesBarsThatDoNotAddUp) {
  TestDir dir;
  // A note without a length takes the previous one, so "n42:2 n42" fills a bar of 4, while the
  // first bar of Short reaches only 3.
  const std::pair<const char*, bool> cases[] = {
      {"piece Good\ntrack a\ntrack b ch=9\na: c4:1 d4 e4 f4 | c4+e4+g4:4 |\nb: n42:2 n42 | r:4 |\n",
       true},
      {"piece Short\ntrack a\na: c4:1 d4 e4 | c4:4 |\n", false},
      {"piece Uneven\ntrack a\ntrack b\na: c4:4 | c4:4 |\nb: c4:4 |\n", false},
      {"piece Unknown\ntrack a\na: @nothing |\n", false},
      {"piece Open\ntrack a\na: c4:4 | c4:2\n", false},
      {"piece Range\ntrack a\na: c11:4 |\n", false},
  };
  for (const auto& [score, good] : cases) {
    dir.Write("score.txt", score);
    const std::string command = std::string(QUILL_PYTHON_EXE) + " " + QUILL_MUSIC_TOOL + " --out " +
                                dir.Path() + " " + dir.Path() + "score.txt >/dev/null 2>&1";
    // The tool reports refusal through a non-zero exit status.
    EXPECT_EQ(std::system(command.c_str()) == 0, good) << score;
  }
  std::ifstream in(dir.Path() + "Good.mid", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const Midi m = ReadMidi(bytes);
  ASSERT_TRUE(m.Ok);
  // Four single notes, a three-note chord and two in part b; the rest adds none.
  EXPECT_EQ(m.Notes, 4 + 3 + 2);
  // One end more than the score's two parts, for the conductor track. Two bars of 4 make 8 units,
  // so each unit is 480 ticks.
  EXPECT_EQ(m.TrackEnds, (std::vector<uint32_t>{960u * 4, 960u * 4, 960u * 4}));
}

}  // namespace
}  // namespace quill
