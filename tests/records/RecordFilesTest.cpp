/*
 * Checks that the record files carry the global tables and the RecordFileState to disk and back,
 * and that trouble with one file stays within that file's data. A test usually fills or loads the
 * tables, takes a Snapshot, saves or damages files, loads again and compares the snapshots part by
 * part through kParts. The tables are globals, so they are reset before a second load; otherwise
 * old values could pass for loaded ones. The later suites cover the key sentence lines, the number
 * reader under the files, and the sequence at exit, which writes the settings before the records.
 */
#include "records/RecordFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "RecordsTestSupport.h"
#include "records/RankingText.h"

namespace quill {
namespace {

using quill::testing::ProgramDirTest;

// This path goes into the ranking text, so it has to agree with the one in the fixtures that are
// compared byte for byte.
const char* const kExe = "/opt/quill/quill";

// Everything the record files carry, taken at one moment.
struct Snapshot {
  UnitRecordTable Units;
  FingerRecordTable Fingers;
  StageRecordTable Table;
  StageRecordTable Best;
  std::array<int32_t, kStageSlots> Dates;
  // Each stage has two lists, EXACT at 0 and SPEED at 1. Each list is split between two files at
  // kLastResultsBegin.
  GrowthTable Growth;
  std::string Handle;
  std::array<int8_t, kUnitCount> Forms;
  uint8_t NN;
  KeySentenceSet Sentences;
};

// Mixes the global tables with the state that is passed in, so both have to belong to the same
// moment. The values are listed in the order of the fields in Snapshot, and a new field needs its
// place in both.
Snapshot Take(const RecordFileState& s) {
  return Snapshot{UnitRecords,       FingerRecords, StageTable, BestTable,
                  FirstPracticeDate, GrowthHistory, HandleName, s.Habits.PreferredForm,
                  s.Habits.NNFlag,   s.KeySentences};
}

// One UnitRecord is stored in two files, speeds in SP and outcomes in SE, so each half has its own
// comparison. The ring position belongs to its half: the same values at another position are a
// different history.
bool SameUnitSpeeds(const UnitRecordTable& a, const UnitRecordTable& b) {
  for (int u = 0; u < kUnitCount; ++u)
    if (a[u].Speeds != b[u].Speeds || a[u].SpeedPos != b[u].SpeedPos) return false;
  return true;
}
bool SameUnitOutcomes(const UnitRecordTable& a, const UnitRecordTable& b) {
  for (int u = 0; u < kUnitCount; ++u)
    if (a[u].Outcomes != b[u].Outcomes || a[u].OutcomePos != b[u].OutcomePos) return false;
  return true;
}
// The finger records are split in the same way, intervals in SA and outcomes in SB.
bool SameFingerIntervals(const FingerRecordTable& a, const FingerRecordTable& b) {
  for (int f = 0; f < kFingerCount; ++f)
    if (a[f].Intervals != b[f].Intervals || a[f].IntervalPos != b[f].IntervalPos) return false;
  return true;
}
bool SameFingerOutcomes(const FingerRecordTable& a, const FingerRecordTable& b) {
  for (int f = 0; f < kFingerCount; ++f)
    if (a[f].Outcomes != b[f].Outcomes || a[f].OutcomePos != b[f].OutcomePos) return false;
  return true;
}
// Compares the slots below kLastResultsBegin, the half kept in SR. SameLastResults takes the rest,
// which is kept in SS.
bool SameFirstAndLastRecords(const GrowthTable& a, const GrowthTable& b) {
  for (int s = 0; s < kStageSlots; ++s)
    for (int k = 0; k < 2; ++k)
      if (!std::equal(a[s][k].begin(), a[s][k].begin() + kLastResultsBegin, b[s][k].begin()))
        return false;
  return true;
}
bool SameLastResults(const GrowthTable& a, const GrowthTable& b) {
  for (int s = 0; s < kStageSlots; ++s)
    for (int k = 0; k < 2; ++k)
      if (!std::equal(a[s][k].begin() + kLastResultsBegin, a[s][k].end(),
                      b[s][k].begin() + kLastResultsBegin))
        return false;
  return true;
}

// The parts of a snapshot, one per record file, so that a test can say which
// file's data must have changed and which must not.
struct Part {
  RecordFile File;
  // Compares only what its file carries, so a difference in one part points to one file.
  std::function<bool(const Snapshot&, const Snapshot&)> Same;
};
// The key sentence files have no part here. Tests that need them compare Sentences or the files
// themselves.
const Part kParts[] = {
    {RecordFile::SA, [](auto& a, auto& b) { return SameFingerIntervals(a.Fingers, b.Fingers); }},
    {RecordFile::SB, [](auto& a, auto& b) { return SameFingerOutcomes(a.Fingers, b.Fingers); }},
    {RecordFile::SP, [](auto& a, auto& b) { return SameUnitSpeeds(a.Units, b.Units); }},
    {RecordFile::SE, [](auto& a, auto& b) { return SameUnitOutcomes(a.Units, b.Units); }},
    {RecordFile::RC,
     [](auto& a, auto& b) {
       // The handle belongs to this part because it is stored in the ranking text together with
       // the scores.
       return a.Table == b.Table && a.Best == b.Best && a.Handle == b.Handle;
     }},
    {RecordFile::SR,
     [](auto& a, auto& b) {
       return a.Dates == b.Dates && SameFirstAndLastRecords(a.Growth, b.Growth);
     }},
    {RecordFile::SS, [](auto& a, auto& b) { return SameLastResults(a.Growth, b.Growth); }},
    {RecordFile::SZ, [](auto& a, auto& b) { return a.Forms == b.Forms && a.NN == b.NN; }},
};

// Passed to every Load of the fixture as the lists to use when the key sentence files are not
// there.
KeySentenceSet Defaults() {
  return {KeySentenceList{u"ありがとう。"}, KeySentenceList{u"すき。", u"ＬＯＶＥ"},
          KeySentenceList{u"ちがうよ。"}, KeySentenceList{u"つまんない。"}};
}

// The base class supplies the program directory dir_ and the platform_ on which the files are read
// and written. Load and Save work on state_ and on the global tables together.
class RecordFiles : public ProgramDirTest {
 protected:
  LoadOutcome Load() { return LoadRecords(*platform_, state_, Defaults()); }
  SaveOutcome Save() { return SaveRecords(*platform_, state_, settings_); }

  RecordFileState state_;
  Settings settings_;
};

// Fills every table with values spread over their whole ranges.
void FillVaried(RecordFileState& state, uint32_t seed) {
  // A fixed seed gives the same values on every run, so a failure can be repeated, and different
  // seeds give tables that differ from each other.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (auto& u : UnitRecords) {
    // 73 is the largest outcome a file may hold; 74 is refused on loading.
    for (auto& o : u.Outcomes) o = static_cast<uint8_t>(pick(0, 73));
    for (auto& s : u.Speeds) s = static_cast<uint16_t>(pick(0, 9999));
    u.OutcomePos = pick(0, 255);
    u.SpeedPos = pick(0, 63);
  }
  for (auto& f : FingerRecords) {
    for (auto& i : f.Intervals) i = pick(0, 9999);
    for (auto& o : f.Outcomes) o = static_cast<uint8_t>(pick(0, 2));
    f.IntervalPos = pick(0, 63);
    f.OutcomePos = pick(0, 127);
  }
  for (int s = 0; s < kStageCount; ++s) {
    // The last two digits of the third value stay within 0 to 59, as seconds after minutes do.
    StageTable[s] = StageRecord{pick(0, 9999), pick(1, 9999), pick(0, 9999) * 100 + pick(0, 59)};
    // The largest sum is 20200101 + 61130 = 20261231. Numbers between that are no calendar dates
    // also occur, and 0 stands for a stage not practised yet.
    FirstPracticeDate[s] = pick(0, 1) ? 20200101 + pick(0, 61130) : 0;
    for (auto& list : GrowthHistory[s])
      for (auto& e : list) e = pick(0, 10000);
  }
  // The loop above fills only the stages, so the total slot is worked out from them here.
  ComputeTotals();
  BestTable = StageTable;  // what a load leaves, so the save's merge changes nothing
  HandleName = "タイパー☆ふぇん 2号";
  for (auto& f : state.Habits.PreferredForm) f = static_cast<int8_t>(pick(0, 2));
  state.Habits.NNFlag = 1;
  // An empty list and empty lines at the start and end of a list are the forms a line-based file
  // could most easily lose.
  state.KeySentences = {KeySentenceList{u"すごい！", u"ＡＢＣ＠１２３"}, KeySentenceList{},
                        KeySentenceList{u"", u"ちがうよ～", u""}, KeySentenceList{u"ｘ"}};
  // Without this flag a save leaves the key sentence files unwritten.
  state.KeySentencesModified = true;
  state.ExecutablePath = kExe;
}

TEST_F(RecordFiles, SaveThenLoadGivesBackEveryValue) {
  FillVaried(state_, 7);
  const Snapshot before = Take(state_);
  const SaveOutcome saved = Save();
  ASSERT_TRUE(saved.Complete) << ::testing::PrintToString(saved.FailedFiles);

  // Both the globals and the state are emptied, so every value found afterwards must have come
  // from the files.
  quill::testing::ResetRecordTables();
  state_ = RecordFileState{};
  const LoadOutcome loaded = Load();
  EXPECT_TRUE(loaded.AllLoaded());
  const Snapshot after = Take(state_);
  for (const Part& p : kParts) EXPECT_TRUE(p.Same(before, after)) << RecordFileName(p.File);
  EXPECT_EQ(after.Sentences, before.Sentences);
  // Loaded sentences count as unedited, although the flag was set when they were saved.
  EXPECT_FALSE(state_.KeySentencesModified);
}

TEST_F(RecordFiles, HandWrittenFilesLoadIntoTheirValues) {
  CopyFixture("handmade");
  const LoadOutcome loaded = Load();
  EXPECT_TRUE(loaded.AllLoaded());
  // SA: finger 2, position 23, slot 3 = 2000 + 111 + 1; slot 3 of finger 2 is empty (5 | 3+2).
  EXPECT_EQ(FingerRecords[2].IntervalPos, 23);
  // An empty slot is read as 0.
  EXPECT_EQ(FingerRecords[2].Intervals[3], 0);
  EXPECT_EQ(FingerRecords[2].Intervals[4], 2149);
  // SB: finger 7, position 2 (130 mod 128), slot 5 = (15 + 7) mod 3.
  EXPECT_EQ(FingerRecords[7].OutcomePos, 2);
  EXPECT_EQ(FingerRecords[7].Outcomes[5], 1);
  // SP: unit 271, position 11 (1355 mod 64); slot 63 = (8401 + 6363) mod 9999 + 1.
  EXPECT_EQ(UnitRecords[271].SpeedPos, 11);
  EXPECT_EQ(UnitRecords[271].Speeds[63], 4766);
  EXPECT_EQ(UnitRecords[1].Speeds[6], 0);
  // SE: unit 100, position 45 (301 mod 256); slot 2 = 114 mod 74.
  EXPECT_EQ(UnitRecords[100].OutcomePos, 45);
  EXPECT_EQ(UnitRecords[100].Outcomes[2], 40);
  // RC: stage 14 and the total; the best table is a copy.
  EXPECT_EQ(StageTable[14], (StageRecord{9854, 538, 1419}));
  EXPECT_EQ(StageTable[kTotalSlot], (StageRecord{94270, 4190, 10800}));
  EXPECT_EQ(BestTable, StageTable);
  EXPECT_EQ(HandleName, "ふぇんにか☆ファン");
  // SR: stage 3 practised on 2025-01-04, 8 first records; SPEED last record 39.
  EXPECT_EQ(FirstPracticeDate[3], 20250104);
  EXPECT_EQ(FirstPracticeDate[12], 0);
  EXPECT_EQ(GrowthHistory[3][0][7], 5052);
  // Eight first records fill slots 0 to 7, so slot 8 is the first empty one.
  EXPECT_EQ(GrowthHistory[3][0][8], 0);
  EXPECT_EQ(GrowthHistory[3][1][39], 800 - 30 - 49 + 1);
  // SS: stage 11 has 20 last results (EXACT newest 4000 + 143 + 95 + 1).
  EXPECT_EQ(GrowthHistory[11][0][59], 4239);
  // The newest result is in slot 59, so twenty results begin at slot 40. That is the slot right
  // after the last records, whose newest is in slot 39.
  EXPECT_EQ(GrowthHistory[11][1][40], 1200 - 143 + 1);
  // SZ: unit u holds 7u mod 3; the flag was written as 1.
  EXPECT_EQ(state_.Habits.PreferredForm[0], 0);
  EXPECT_EQ(state_.Habits.PreferredForm[1], 1);
  // 7 * 271 = 1897, and 1897 mod 3 is 1.
  EXPECT_EQ(state_.Habits.PreferredForm[271], 1);
  EXPECT_EQ(state_.Habits.NNFlag, 1);
  // The key sentences, an empty file and an empty line included.
  EXPECT_EQ(state_.KeySentences[0], (KeySentenceList{u"すごいね。", u"ＦＥＮＮＩＫＡ"}));
  EXPECT_EQ(state_.KeySentences[2], KeySentenceList{});
  EXPECT_EQ(state_.KeySentences[3], (KeySentenceList{u"つまらない。", u"", u"ねむい。"}));
}

TEST_F(RecordFiles, WrittenFilesMatchTheLayoutByteForByte) {
  CopyFixture("handmade");
  ASSERT_TRUE(Load().AllLoaded());
  state_.ExecutablePath = kExe;
  // The sentences were only loaded, so without this T0 to T3 would be missing from the comparison
  // below.
  state_.KeySentencesModified = true;
  // With the fixture's copies gone, the files compared below can only be those that Save wrote.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e.path());
  ASSERT_TRUE(Save().Complete);
  for (int i = 0; i <= static_cast<int>(RecordFile::T3); ++i) {
    const std::string name = RecordFileName(static_cast<RecordFile>(i));
    EXPECT_EQ(File(name), quill::testing::ReadBytes(quill::testing::FixtureDir("handmade") / name))
        << name;
  }
}

TEST_F(RecordFiles, EmptyDirectoryGivesDefaultsAndWritesTheFreshFiles) {
  const LoadOutcome loaded = Load();
  // A missing file counts as not loaded, but the load still goes through and leaves defaults.
  for (bool ok : loaded.Loaded) EXPECT_FALSE(ok);
  for (int s = 0; s < kStageCount; ++s) EXPECT_EQ(StageTable[s], (StageRecord{0, 9999, 0}));
  EXPECT_EQ(StageTable[kTotalSlot], (StageRecord{0, 99990, 0}));
  EXPECT_EQ(BestTable, StageTable);
  EXPECT_EQ(HandleName, kDefaultHandleName);
  // With no sentence files, the lists handed to the load are used.
  EXPECT_EQ(state_.KeySentences, Defaults());
  EXPECT_EQ(state_.Habits.NNFlag, 0);

  state_.ExecutablePath = kExe;
  // The defaults left by the failed load are what gets written here and compared with the fresh
  // fixture.
  ASSERT_TRUE(Save().Complete);
  for (int i = 0; i < kRecordFileCount; ++i) {
    const std::string name = RecordFileName(static_cast<RecordFile>(i));
    EXPECT_EQ(File(name), quill::testing::ReadBytes(quill::testing::FixtureDir("fresh") / name))
        << name;
  }
  // Unedited key sentences are not written.
  EXPECT_FALSE(Exists("QuillT0.dat"));
}

// Replaces the n-th whitespace-separated token of the text.
std::string ReplaceToken(std::string text, int n, const std::string& with) {
  size_t i = 0;
  // Tokens count from 0. A number past the last token would add the new text at the end.
  for (int t = 0;; ++t) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    // The cast matters for Shift_JIS text: where char is signed, bytes from 0x80 up are negative
    // and would count as blanks.
    size_t end = i;
    while (end < text.size() && static_cast<unsigned char>(text[end]) > ' ') ++end;
    if (t == n) return text.replace(i, end - i, with);
    i = end;
  }
}

// For each case one file of a good set is damaged. The load must report that file alone as failed,
// clear its data, and still bring in the other files.
TEST_F(RecordFiles, DamageClearsOnlyTheDataOfThatFile) {
  // The token numbers follow the layout, a position and then its ring. An SB finger has 1 + 128
  // tokens, so token 129 is the position of the second finger. An SP unit has 1 + 64, so token 65
  // is the position of the second unit, and for SE that is token 257. SZ has 272 forms, so token
  // 272 is the flag.
  struct Case {
    const char* what;
    RecordFile file;
    std::function<std::string(const std::string&)> damage;  // "" deletes the file
  } cases[] = {
      {"SE deleted", RecordFile::SE, [](auto&) { return std::string(); }},
      {"SA word of letters", RecordFile::SA, [](auto& t) { return ReplaceToken(t, 200, "abc"); }},
      {"SA number with letters", RecordFile::SA, [](auto& t) { return ReplaceToken(t, 3, "12x"); }},
      {"SB outcome 3", RecordFile::SB, [](auto& t) { return ReplaceToken(t, 400, "3"); }},
      {"SB position 128", RecordFile::SB, [](auto& t) { return ReplaceToken(t, 129, "128"); }},
      {"SP position 64", RecordFile::SP, [](auto& t) { return ReplaceToken(t, 0, "64"); }},
      {"SP speed 10000", RecordFile::SP, [](auto& t) { return ReplaceToken(t, 5000, "10000"); }},
      {"SP negative position", RecordFile::SP, [](auto& t) { return ReplaceToken(t, 65, "-1"); }},
      {"SE byte 74", RecordFile::SE, [](auto& t) { return ReplaceToken(t, 60000, "74"); }},
      {"SE position 256", RecordFile::SE, [](auto& t) { return ReplaceToken(t, 257, "256"); }},
      {"SE cut short", RecordFile::SE, [](auto& t) { return t.substr(0, t.size() / 2); }},
      {"SE number too big", RecordFile::SE,
       [](auto& t) { return ReplaceToken(t, 9, "99999999999"); }},
      {"RC letters in the table", RecordFile::RC,
       [](auto& t) { return ReplaceToken(t, 8, "abc"); }},
      {"SR growth 10001", RecordFile::SR, [](auto& t) { return ReplaceToken(t, 90, "10001"); }},
      {"SR date of letters", RecordFile::SR, [](auto& t) { return ReplaceToken(t, 81, "X"); }},
      {"SS word of letters", RecordFile::SS, [](auto& t) { return ReplaceToken(t, 639, "z"); }},
      {"SZ form 3", RecordFile::SZ, [](auto& t) { return ReplaceToken(t, 100, "3"); }},
      {"SZ NN flag 2", RecordFile::SZ, [](auto& t) { return ReplaceToken(t, 272, "2"); }},
      {"SZ flag missing", RecordFile::SZ, [](auto& t) { return t.substr(0, t.size() - 1); }},
      // Another encoding: every digit has a NUL beside it.
      {"SE in UTF-16", RecordFile::SE, [](auto& t) { return quill::testing::Utf16Le(t, false); }},
      {"SZ in UTF-16 with its mark", RecordFile::SZ,
       [](auto& t) { return quill::testing::Utf16Le(t, true); }},
      // Good numbers, but far more bytes than any record file of ours.
      {"SA past its bound", RecordFile::SA,
       [](auto& t) { return t + std::string(kMaxRecordFileBytes, ' '); }},
  };
  CopyFixture("handmade");
  // The good state is taken once. If the fixture itself did not load, no case below would mean
  // anything.
  ASSERT_TRUE(Load().AllLoaded());
  const Snapshot good = Take(state_);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Brings back the file that the case before damaged or removed.
    CopyFixture("handmade");
    const std::string name = RecordFileName(c.file);
    const std::string damaged = c.damage(File(name));
    if (damaged.empty()) {
      std::filesystem::remove(dir_ / name);
    } else {
      // Guards against a damage function that missed its token and left the file as it was.
      ASSERT_NE(damaged, File(name));
      PutFile(name, damaged);
    }
    quill::testing::ResetRecordTables();
    FillVaried(state_, 99);  // whatever was there before loading must not survive
    const LoadOutcome loaded = Load();
    const Snapshot now = Take(state_);

    // A cleared copy of the good state shows what the file's data must become.
    Snapshot cleared = good;
    switch (c.file) {
      case RecordFile::SA:
        // Only the intervals and their position go. The outcomes of the same fingers come from SB
        // and have to stay.
        for (auto& f : cleared.Fingers) f.Intervals.fill(0), f.IntervalPos = 0;
        break;
      case RecordFile::SB:
        for (auto& f : cleared.Fingers) f.Outcomes.fill(0), f.OutcomePos = 0;
        break;
      case RecordFile::SP:
        for (auto& u : cleared.Units) u.Speeds.fill(0), u.SpeedPos = 0;
        break;
      case RecordFile::SE:
        for (auto& u : cleared.Units) u.Outcomes.fill(0), u.OutcomePos = 0;
        break;
      case RecordFile::RC:
        // A cleared stage is not all zero: its SPEED is 9999, the slowest value.
        for (int s = 0; s < kStageCount; ++s) cleared.Table[s] = StageRecord{0, 9999, 0};
        cleared.Table[kTotalSlot] = StageRecord{0, 99990, 0};
        cleared.Best = cleared.Table;
        // Letters make the text unreadable, which drops the handle too. A mere mismatch of the
        // integrity numbers would have kept it.
        cleared.Handle = kDefaultHandleName;
        break;
      case RecordFile::SR:
        // SR carries the dates as well as the first and last records, so both go together.
        cleared.Dates.fill(0);
        for (auto& st : cleared.Growth)
          for (auto& l : st) std::fill(l.begin(), l.begin() + kLastResultsBegin, 0);
        break;
      case RecordFile::SS:
        for (auto& st : cleared.Growth)
          for (auto& l : st) std::fill(l.begin() + kLastResultsBegin, l.end(), 0);
        break;
      case RecordFile::SZ:
        cleared.Forms.fill(0);
        cleared.NN = 0;
        break;
      default:
        break;
    }
    for (const Part& p : kParts) {
      const bool damagedFile = p.File == c.file;
      EXPECT_EQ(loaded.Loaded[static_cast<int>(p.File)], !damagedFile) << RecordFileName(p.File);
      // This runs for the damaged part and for the others. The others have to equal the good
      // state, not the varied values that were in memory before the load.
      EXPECT_TRUE(p.Same(now, cleared)) << RecordFileName(p.File);
    }
  }
}

TEST_F(RecordFiles, ReaderSkipsTheRestOfALineAndAcceptsOtherSpacing) {
  // Extra values at a line's end are skipped; tabs and single spaces read alike.
  std::string sa;
  for (int f = 0; f < kFingerCount; ++f) {
    // A line begins with the ring position, followed by the 64 intervals.
    sa += std::to_string(f) + "\t";
    for (int i = 0; i < 64; ++i) sa += std::to_string(f * 100 + i) + " ";
    // If the rest of the line were not skipped, 77 would be taken as the position of the next
    // finger and 88 as its first interval.
    sa += "77 88\r\n";
  }
  FingerRecordTable t{};
  ASSERT_TRUE(ReadFingerIntervals(sa, t));
  EXPECT_EQ(t[5].IntervalPos, 5);
  EXPECT_EQ(t[5].Intervals[0], 500);
  // Finger 7, interval 63: 7 * 100 + 63.
  EXPECT_EQ(t[7].Intervals[63], 763);
}

TEST_F(RecordFiles, AFileThatCannotBeWrittenLosesOnlyItsOwnNewData) {
  // A directory in the place of a file: its save fails however often it is tried.
  // The growth history's two halves are replaced both or neither.
  struct Case {
    // The file whose name is taken by a directory.
    RecordFile Blocked;
    // The files that must still have their old content or count as failed. SR and SS appear
    // together because one without the other would give a growth history mixed from two runs.
    std::vector<RecordFile> KeepOld;
  } cases[] = {
      {RecordFile::SA, {RecordFile::SA}},
      {RecordFile::SE, {RecordFile::SE}},
      {RecordFile::RC, {RecordFile::RC}},
      {RecordFile::SR, {RecordFile::SR, RecordFile::SS}},
      {RecordFile::SS, {RecordFile::SR, RecordFile::SS}},
      {RecordFile::SZ, {RecordFile::SZ}},
      {RecordFile::T1, {RecordFile::T1}},
  };
  for (const Case& c : cases) {
    const std::string blocked = RecordFileName(c.Blocked);
    SCOPED_TRACE(blocked);
    // The case before left a directory under a record file's name, and remove_all clears that
    // whatever it holds.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove_all(e.path());
    CopyFixture("handmade");
    quill::testing::ResetRecordTables();
    state_ = RecordFileState{};
    ASSERT_TRUE(Load().AllLoaded());
    const Snapshot old = Take(state_);
    // The bytes of every file before the save, to tell a kept file from a rewritten one.
    std::map<std::string, std::string> before;
    for (int i = 0; i <= static_cast<int>(RecordFile::T3); ++i) {
      const std::string name = RecordFileName(static_cast<RecordFile>(i));
      before[name] = File(name);
    }
    // These values differ from the fixture, so a file that was written again cannot have its old
    // bytes.
    FillVaried(state_, 3);
    const Snapshot fresh = Take(state_);
    std::filesystem::remove(dir_ / blocked);
    std::filesystem::create_directory(dir_ / blocked);

    const SaveOutcome saved = Save();
    EXPECT_FALSE(saved.Complete);
    std::vector<std::string> expectFailed;
    for (RecordFile f : c.KeepOld) expectFailed.push_back(RecordFileName(f));
    // The order counts too: the failed files are listed as in KeepOld, SR before SS.
    EXPECT_EQ(saved.FailedFiles, expectFailed);
    // Reported apart from Complete, so a failure in another file does not hide that the ranking
    // text was written.
    EXPECT_EQ(saved.RankingTextSaved, c.Blocked != RecordFile::RC);
    auto keepsOld = [&](RecordFile f) {
      return std::find(c.KeepOld.begin(), c.KeepOld.end(), f) != c.KeepOld.end();
    };
    for (int i = 0; i <= static_cast<int>(RecordFile::T3); ++i) {
      const auto f = static_cast<RecordFile>(i);
      const std::string name = RecordFileName(f);
      // A directory has this name now, so there is no file content to compare.
      if (f == c.Blocked) continue;
      if (keepsOld(f))
        EXPECT_EQ(File(name), before[name]) << name << " keeps its earlier content";
      else
        EXPECT_NE(File(name), before[name]) << name << " holds this run's data";
    }
    // Files are replaced by way of a temporary one, and a failed save must not leave it behind.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();

    // Read back, every file but the blocked one gives this run's data or, for
    // the files that could not be saved, the earlier data.
    quill::testing::ResetRecordTables();
    state_ = RecordFileState{};
    // The result is not checked, because the blocked file cannot load.
    Load();
    const Snapshot now = Take(state_);
    for (const Part& p : kParts) {
      if (p.File == c.Blocked) continue;
      // When SR is blocked, SS is readable but has to give the old results, and the other way
      // round. With T1 blocked, every part has to be new.
      EXPECT_TRUE(p.Same(now, keepsOld(p.File) ? old : fresh)) << RecordFileName(p.File);
    }
  }
}

TEST_F(RecordFiles, AFailedKeySentenceWriteLeavesTheOtherListsSaved) {
  state_.KeySentences = Defaults();
  state_.KeySentencesModified = true;
  // FailWriteAt is compared with this count, so it has to start at 0 for the number below to fit.
  platform_->WriteCount = 0;
  platform_->FailWriteAt = 11;  // SA, SB, SP, SE, RC, SR with SS, SZ are 8 writes; T0, T1, T2
  const SaveOutcome saved = Save();
  EXPECT_FALSE(saved.Complete);
  EXPECT_EQ(saved.FailedFiles, std::vector<std::string>{"QuillT2.dat"});
  // T1 was written before the failure and T3 comes after it, so a failed list stops neither.
  EXPECT_TRUE(Exists("QuillT1.dat"));
  EXPECT_FALSE(Exists("QuillT2.dat"));
  EXPECT_TRUE(Exists("QuillT3.dat"));
  ASSERT_FALSE(platform_->LogLines.empty());
  // The failure is also logged, and the last line names the file.
  EXPECT_NE(platform_->LogLines.back().find("QuillT2.dat"), std::string::npos);
}

TEST_F(RecordFiles, EditedKeySentencesWriteAllFourLists) {
  state_.KeySentences = Defaults();
  // Only one list is changed, yet the save writes all four.
  state_.KeySentences[2] = {u"ちがうもん。"};
  state_.KeySentencesModified = true;
  ASSERT_TRUE(Save().Complete);
  // Shift_JIS of "ちがうもん。" and of "すき。", "ＬＯＶＥ", each line with CR LF.
  EXPECT_EQ(File("QuillT2.dat"), "\x82\xbf\x82\xaa\x82\xa4\x82\xe0\x82\xf1\x81\x42\r\n");
  EXPECT_EQ(File("QuillT1.dat"),
            "\x82\xb7\x82\xab\x81\x42\r\n\x82\x6b\x82\x6e\x82\x75\x82\x64\r\n");
  EXPECT_TRUE(Exists("QuillT0.dat"));
  EXPECT_TRUE(Exists("QuillT3.dat"));
}

TEST_F(RecordFiles, RankingTextOpensOnlyFromTheScoreScreenOnceItIsSaved) {
  const SaveOutcome saved = Save();
  ASSERT_TRUE(saved.Complete);
  // Either condition alone opens nothing. Only the call with both set to true leaves a document.
  OpenRankingText(*platform_, false, true);
  OpenRankingText(*platform_, true, false);
  EXPECT_TRUE(platform_->OpenedDocuments.empty());
  OpenRankingText(*platform_, true, true);
  ASSERT_EQ(platform_->OpenedDocuments.size(), 1u);
  EXPECT_EQ(platform_->OpenedDocuments[0], dir_.string() + "/QuillRC.txt");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// A line end closes the line before it, so "a\r\nb\r\n" is two lines and not three, while "\r\n"
// alone is one empty line. "\r\n" counts as one end, but "\n\r" is two with an empty line between
// them.
TEST(KeySentenceFile, EveryKindOfLineEndSplitsLinesAndAFinalOneAddsNone) {
  struct Case {
    const char* bytes;
    KeySentenceList lines;
  } cases[] = {
      {"", {}},
      {"\r\n", {u""}},
      {"a", {u"a"}},
      {"a\r\nb\r\n", {u"a", u"b"}},
      {"a\nb", {u"a", u"b"}},
      {"a\rb\r", {u"a", u"b"}},
      {"a\r\n\r\nb", {u"a", u"", u"b"}},
      {"a\n\rb", {u"a", u"", u"b"}},
      {"\x82\xa0\x82\xa2\r\n", {u"あい"}},
      {"\x82", {u"?"}},  // a lead byte without its second byte
  };
  // The bytes are passed as a C string that ends at the first NUL, so no case here can contain
  // one.
  for (const Case& c : cases) EXPECT_EQ(ReadKeySentences(c.bytes), c.lines) << c.bytes;
}

}  // namespace
}  // namespace quill

#include "records/TextReader.h"

namespace quill {
namespace {

TEST(TextReader, TakesOnlyWholeDecimalIntegersOf32Bits) {
  struct Case {
    const char* text;
    bool ok;
    // Means something only when ok is true. In the other rows it is a filler and is not compared.
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"  \r\n\t 42 ", true, 42},
      {"-17", true, -17},
      {"+5", true, 5},
      {"0000000000009999", true, 9999},  // leading zeros are no overflow
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"2147483648", false, 0},
      {"99999999999", false, 0},
      {"12x", false, 0},
      {"x12", false, 0},
      {"1.5", false, 0},
      {"-", false, 0},
      {"$10", false, 0},
      {"", false, 0},
      {" \r\n", false, 0},  // the file ended before the value
  };
  for (const Case& c : cases) {
    TextReader in(c.text);
    // A failed read may leave anything here, since the value is checked only after a success.
    int32_t v = 0;
    EXPECT_EQ(in.ReadInt(v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Adds nothing to the base class and only gives the exit test a suite name of its own.
class ExitSequence : public quill::testing::ProgramDirTest {};

// Runs the whole exit once for each case, with at most one failing write, and then loads
// everything as at the next start to see what survived.
TEST_F(ExitSequence, SavesSettingsAndRecordsAndOpensTheTextFromTheScoreScreen) {
  struct Case {
    bool fromScoreScreen;
    // The settings file is write 1, which shifts the records by one: SA is 2, SB 3, SP 4, SE 5 and
    // RC 6. 0 lets every write succeed.
    int failWrite;  // 1 the settings file, 4 the unit speeds, 6 the ranking text
    // Depends on the score screen and on the ranking text alone. A failed speed file does not keep
    // the text from opening.
    bool opened;
    // Covers the record files only, so a failed settings file leaves it true.
    bool recordsComplete;
  } cases[] = {
      {true, 0, true, true},   {false, 0, false, true}, {true, 1, true, true},
      {true, 4, true, false},  // the other files, the ranking text among them, are saved
      {true, 6, false, false},
  };
  for (const Case& c : cases) {
    // Gives each case its own number in a failure message: 104 is the score screen with write 4
    // failing, 0 the other screen with no failure.
    SCOPED_TRACE(c.fromScoreScreen * 100 + c.failWrite);
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      std::filesystem::remove(e.path());
    platform_->OpenedDocuments.clear();
    // The count goes on from case to case, so without this FailWriteAt would fit only the first
    // one.
    platform_->WriteCount = 0;
    platform_->FailWriteAt = c.failWrite;
    Settings settings;
    // Any value but the default 0 will do, since a lost settings file shows up below as 0.
    settings.VoiceSpeed = 4;
    RecordFileState state;
    const SaveOutcome out = SaveAtExit(*platform_, settings, state, c.fromScoreScreen);
    EXPECT_EQ(out.Complete, c.recordsComplete);
    EXPECT_EQ(platform_->OpenedDocuments.size(), c.opened ? 1u : 0u);
    EXPECT_EQ(Exists("Quill.ini"), c.failWrite != 1);
    EXPECT_EQ(Exists("QuillRC.txt"), c.failWrite != 6);
    // SZ is written after every write that fails in these cases, so finding it shows that the save
    // ran on.
    EXPECT_TRUE(Exists("QuillSZ.dat")) << "a failure does not stop the save";

    Settings loadedSettings;
    RecordFileState loaded;
    const LoadOutcome in = LoadAtStart(*platform_, loadedSettings, loaded, {});
    EXPECT_EQ(loadedSettings.VoiceSpeed, c.failWrite == 1 ? 0 : 4);
    // No sentences were edited, so no sentence files exist here, and AllLoaded is still true when
    // the other files are good.
    EXPECT_EQ(in.AllLoaded(), c.recordsComplete);
  }
}

}  // namespace
}  // namespace quill
