/*
 * Turns the program-wide record tables into text files and back, with a matching reader and writer
 * per table file. LoadRecords passes each file's bytes to its reader and notes the result in
 * LoadOutcome; SaveRecords formats the tables again and lists in SaveOutcome what could not be
 * written. The numeric files carry no keys: a value is known only by its place, so a reader and
 * its writer must agree on order and counts. The finger, unit and growth tables are each filled
 * from two files, so a reader must leave the other file's half alone, even when it fails.
 * LoadAtStart and SaveAtExit put the settings file before the records.
 */
#include "records/RecordFiles.h"

#include "records/RankingText.h"
#include "records/ShiftJis.h"
#include "records/TextReader.h"

namespace quill {

namespace {

// Indexed by the value of RecordFile, so the names must stay in the order of its enumerators, SA
// to T3.
constexpr const char* kNames[] = {"QuillSA.dat", "QuillSB.dat", "QuillSP.dat", "QuillSE.dat",
                                  "QuillRC.txt", "QuillSR.dat", "QuillSS.dat", "QuillSZ.dat",
                                  "QuillT0.dat", "QuillT1.dat", "QuillT2.dat", "QuillT3.dat"};

// Reader and writer of SZ both break the line after this many forms; changing it in one place only
// would make SkipLine drop forms.
constexpr int kFormsPerLine = 41;
constexpr int32_t kGrowthStoredMax = 10000;  // value + 1 of the best EXACT or worst SPEED

// Reads a ring position, then the ring's entries, each within lo..hi.
template <typename Ring>
bool ReadRing(TextReader& in, int32_t& pos, Ring& ring, int32_t hi) {
  // Each number is range-checked as an int32_t before it is cast to the slot type, which may be
  // narrower.
  int32_t v = 0;
  // The position must be a valid index: a ring of 10 slots takes 0 to 9 and refuses 10.
  if (!in.ReadInt(v, 0, static_cast<int32_t>(ring.size()) - 1)) return false;
  pos = v;
  for (auto& slot : ring) {
    if (!in.ReadInt(v, 0, hi)) return false;
    slot = static_cast<typename Ring::value_type>(v);
  }
  in.SkipLine();
  return true;
}

// Writes the slots in storage order, not from the oldest entry, which is why the position has to
// go with them. Position 2 with slots 5, 7, 9 gives "2 5 7 9".
template <typename Ring>
void WriteRing(std::string& out, int32_t pos, const Ring& ring) {
  out += std::to_string(pos);
  for (auto v : ring) {
    out += ' ';
    out += std::to_string(static_cast<int32_t>(v));
  }
  out += "\r\n";
}

// Runs read(copy) on a copy of the table; keeps it when the whole file was
// good, else clears the file's fields in the real table.
template <typename Table, typename Read, typename Clear>
bool ReadWhole(Table& table, Read read, Clear clear) {
  // The copy starts from the current table, not from an empty one, so the fields that the other
  // file carries survive the assignment back.
  Table copy = table;
  if (read(copy)) {
    table = copy;
    return true;
  }
  // The half-filled copy is dropped and the real table is cleared, so no value from before the
  // load stays either.
  clear(table);
  return false;
}

// Appends kGrowthListLength entries starting at offset begin. Each value brings its own leading
// blank, so calls can follow one another without a separator.
void AppendValues(std::string& out, const GrowthList& list, int begin) {
  for (int i = begin; i < begin + kGrowthListLength; ++i) {
    out += ' ';
    out += std::to_string(list[i]);
  }
}

// Stores straight into the list and may stop halfway, so callers pass a copy and commit it only
// when all reads succeeded.
bool ReadValues(TextReader& in, GrowthList& list, int begin) {
  for (int i = begin; i < begin + kGrowthListLength; ++i)
    if (!in.ReadInt(list[i], 0, kGrowthStoredMax)) return false;
  return true;
}

}  // namespace

const char* RecordFileName(RecordFile file) {
  return kNames[static_cast<int>(file)];
}

// A ranking text with wrong integrity numbers still counts as loaded in Loaded, so the tampered
// flag has to be tested as well. The key-sentence files have no entry here.
bool LoadOutcome::AllLoaded() const {
  for (bool ok : Loaded)
    if (!ok) return false;
  return !ScoresTampered;
}

// --- SA / SB: fingers ---------------------------------------------------------

bool ReadFingerIntervals(std::string_view bytes, FingerRecordTable& fingers) {
  // The first bad ring ends the read, and the intervals of all fingers are then cleared, not just
  // those of the bad line. Outcomes in the same table belong to SB and stay.
  return ReadWhole(
      fingers,
      [&](FingerRecordTable& t) {
        TextReader in(bytes);
        for (auto& f : t)
          if (!ReadRing(in, f.IntervalPos, f.Intervals, kSampleMax)) return false;
        return true;
      },
      [](FingerRecordTable& t) {
        for (auto& f : t) {
          f.Intervals.fill(0);
          f.IntervalPos = 0;
        }
      });
}

bool ReadFingerOutcomes(std::string_view bytes, FingerRecordTable& fingers) {
  // The counterpart for SB: same table and line layout, but entries are limited by
  // kFingerOutcomeMax, and clearing leaves the intervals alone.
  return ReadWhole(
      fingers,
      [&](FingerRecordTable& t) {
        TextReader in(bytes);
        for (auto& f : t)
          if (!ReadRing(in, f.OutcomePos, f.Outcomes, kFingerOutcomeMax)) return false;
        return true;
      },
      [](FingerRecordTable& t) {
        for (auto& f : t) {
          f.Outcomes.fill(0);
          f.OutcomePos = 0;
        }
      });
}

std::string FormatFingerIntervals(const FingerRecordTable& fingers) {
  std::string out;
  // One line per finger in table order; nothing on the line names the finger, so its line number
  // identifies it.
  for (const auto& f : fingers) WriteRing(out, f.IntervalPos, f.Intervals);
  return out;
}

std::string FormatFingerOutcomes(const FingerRecordTable& fingers) {
  std::string out;
  for (const auto& f : fingers) WriteRing(out, f.OutcomePos, f.Outcomes);
  return out;
}

// --- SP / SE: units -------------------------------------------------------------

bool ReadUnitSpeeds(std::string_view bytes, UnitRecordTable& units) {
  // Works as the finger readers do, with one line per unit; only the speeds and their position are
  // replaced or cleared.
  return ReadWhole(
      units,
      [&](UnitRecordTable& t) {
        TextReader in(bytes);
        for (auto& u : t)
          if (!ReadRing(in, u.SpeedPos, u.Speeds, kSampleMax)) return false;
        return true;
      },
      [](UnitRecordTable& t) {
        for (auto& u : t) {
          u.Speeds.fill(0);
          u.SpeedPos = 0;
        }
      });
}

bool ReadUnitOutcomes(std::string_view bytes, UnitRecordTable& units) {
  return ReadWhole(
      units,
      [&](UnitRecordTable& t) {
        TextReader in(bytes);
        for (auto& u : t)
          if (!ReadRing(in, u.OutcomePos, u.Outcomes, kUnitOutcomeMax)) return false;
        return true;
      },
      [](UnitRecordTable& t) {
        for (auto& u : t) {
          u.Outcomes.fill(0);
          u.OutcomePos = 0;
        }
      });
}

std::string FormatUnitSpeeds(const UnitRecordTable& units) {
  std::string out;
  for (const auto& u : units) WriteRing(out, u.SpeedPos, u.Speeds);
  return out;
}

std::string FormatUnitOutcomes(const UnitRecordTable& units) {
  std::string out;
  for (const auto& u : units) WriteRing(out, u.OutcomePos, u.Outcomes);
  return out;
}

// --- SR / SS: growth history ------------------------------------------------------

bool ReadGrowthRecords(std::string_view bytes, std::array<int32_t, kStageSlots>& dates,
                       GrowthTable& growth) {
  // Two separate tables come from this file, so it makes its own copies instead of using
  // ReadWhole; both are taken over or both cleared.
  auto datesCopy = dates;
  auto growthCopy = growth;
  TextReader in(bytes);
  bool ok = true;
  for (int s = 0; s < kStageSlots && ok; ++s) {
    // The && chain reads in file order and stops at the first bad number. The date is checked for
    // its range only, not for being a real calendar day.
    ok = in.ReadInt(datesCopy[s], 0, 99991231) &&
         ReadValues(in, growthCopy[s][0], kFirstRecordsBegin) &&
         ReadValues(in, growthCopy[s][0], kLastRecordsBegin) &&
         ReadValues(in, growthCopy[s][1], kFirstRecordsBegin) &&
         ReadValues(in, growthCopy[s][1], kLastRecordsBegin);
    in.SkipLine();
  }
  if (ok) {
    dates = datesCopy;
    growth = growthCopy;
    return true;
  }
  dates.fill(0);
  // Clears only up to kLastResultsBegin; the entries from there on come from SS.
  for (auto& stage : growth)
    for (auto& list : stage) std::fill(list.begin(), list.begin() + kLastResultsBegin, 0);
  return false;
}

std::string FormatGrowthRecords(const std::array<int32_t, kStageSlots>& dates,
                                const GrowthTable& growth) {
  std::string out;
  for (int s = 0; s < kStageSlots; ++s) {
    // Two spaces open each of the four lists, each value has its own space.
    out += std::to_string(dates[s]);
    // With the blank that AppendValues puts before each value, three blanks separate the date from
    // the first value and one list from the next.
    out += "  ";
    AppendValues(out, growth[s][0], kFirstRecordsBegin);
    out += "  ";
    AppendValues(out, growth[s][0], kLastRecordsBegin);
    out += "  ";
    AppendValues(out, growth[s][1], kFirstRecordsBegin);
    out += "  ";
    AppendValues(out, growth[s][1], kLastRecordsBegin);
    out += "\r\n";
  }
  return out;
}

bool ReadLastResults(std::string_view bytes, GrowthTable& growth) {
  // The copy already holds the part read from SR, so assigning it back does not lose that part.
  auto copy = growth;
  TextReader in(bytes);
  bool ok = true;
  for (int s = 0; s < kStageSlots && ok; ++s) {
    ok = ReadValues(in, copy[s][0], kLastResultsBegin) &&
         ReadValues(in, copy[s][1], kLastResultsBegin);
    in.SkipLine();
  }
  if (ok) {
    growth = copy;
    return true;
  }
  // The reverse of the clearing for SR: only the entries from kLastResultsBegin to the end of each
  // list are zeroed.
  for (auto& stage : growth)
    for (auto& list : stage) std::fill(list.begin() + kLastResultsBegin, list.end(), 0);
  return false;
}

std::string FormatLastResults(const GrowthTable& growth) {
  std::string out;
  for (int s = 0; s < kStageSlots; ++s) {
    // There is no date here, so each line starts with the blank of its first value.
    AppendValues(out, growth[s][0], kLastResultsBegin);
    AppendValues(out, growth[s][1], kLastResultsBegin);
    out += "\r\n";
  }
  return out;
}

// --- SZ: preferred forms ----------------------------------------------------------

bool ReadPreferredForms(std::string_view bytes, RomajiHabits& habits) {
  auto copy = habits.PreferredForm;
  TextReader in(bytes);
  bool ok = true;
  for (int u = 0; u < kUnitCount && ok; ++u) {
    int32_t v = 0;
    ok = in.ReadInt(v, 0, 2);
    copy[u] = static_cast<int8_t>(v);
    // With 41 forms to a line, the reader moves on after u = 40, 81 and so on, where the writer
    // put its line ends.
    if ((u + 1) % kFormsPerLine == 0) in.SkipLine();
  }
  int32_t flag = 0;
  // The flag reads back in the sense it was written: 1 set, 0 clear.
  ok = ok && in.ReadInt(flag, 0, 1);
  // Forms and flag are taken over together: a bad flag at the very end also discards all the
  // forms.
  if (ok) {
    habits.PreferredForm = copy;
    habits.NNFlag = static_cast<uint8_t>(flag);
    return true;
  }
  habits.PreferredForm.fill(0);
  habits.NNFlag = 0;
  return false;
}

std::string FormatPreferredForms(const RomajiHabits& habits) {
  std::string out;
  for (int u = 0; u < kUnitCount; ++u) {
    out += std::to_string(static_cast<int32_t>(habits.PreferredForm[u]));
    out += ' ';
    if ((u + 1) % kFormsPerLine == 0) out += "\r\n";
  }
  // The flag is the last character and has no line end; the blank written after each form keeps it
  // apart from the last one.
  out += habits.NNFlag != 0 ? '1' : '0';
  return out;
}

// --- key sentences ------------------------------------------------------------------

KeySentenceList ReadKeySentences(std::string_view bytes) {
  // CR LF, a lone LF and a lone CR all end a line, as the editor's text box has it.
  KeySentenceList lines;
  // Splitting the raw bytes is sound because the second byte of a Shift_JIS character is never CR
  // or LF. Empty input gives an empty list.
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(Utf8ToText(SjisToUtf8(bytes.substr(pos, end - pos))));
    pos = end;
    // Taking one CR and then one LF makes CR LF a single line end, while blank lines are kept:
    // "a", CR LF, CR LF, "b" gives "a", an empty line and "b".
    if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
    if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

std::string FormatKeySentences(const KeySentenceList& lines) {
  std::string out;
  for (const Text& line : lines) {
    // Line ends inside a sentence are removed, since they would split it in two at the next load
    // and shift the sentences after it.
    Text one;
    for (char16_t c : line)
      if (c != u'\r' && c != u'\n') one.push_back(c);
    out += Utf8ToSjis(TextToUtf8(one));
    out += "\r\n";
  }
  return out;
}

// --- the whole set --------------------------------------------------------------------

LoadOutcome LoadRecords(Platform& platform, RecordFileState& state,
                        const KeySentenceSet& defaultKeySentences) {
  const std::string dir = platform.DataDir();
  LoadOutcome outcome;
  // The bytes of a file, or nullptr when it is missing, cannot be read or is
  // too large to be one of the program's files.
  std::string bytes;
  // The result points into the one shared buffer, which the next call overwrites, so it must be
  // used up before another file is read.
  auto read = [&](RecordFile f) -> const std::string* {
    const std::string path = dir + RecordFileName(f);
    // Relies on T0 to T3 being the last enumerators.
    const size_t bound = f >= RecordFile::T0 ? kMaxKeySentenceFileBytes : kMaxRecordFileBytes;
    bytes.clear();
    if (!platform.FileExists(path) || !platform.ReadFile(path, bytes, bound)) return nullptr;
    return &bytes;
  };
  auto load = [&](RecordFile f, auto reader) {
    // The reader must be called before the null test in the && below; the other way round, a
    // missing file would leave its old data in place.
    const std::string* b = read(f);
    // A missing file goes through the reader as empty text, which clears its data.
    outcome.Loaded[static_cast<int>(f)] =
        reader(b != nullptr ? std::string_view(*b) : std::string_view()) && b != nullptr;
  };

  load(RecordFile::SA, [](std::string_view b) { return ReadFingerIntervals(b, FingerRecords); });
  load(RecordFile::SB, [](std::string_view b) { return ReadFingerOutcomes(b, FingerRecords); });
  load(RecordFile::SP, [](std::string_view b) { return ReadUnitSpeeds(b, UnitRecords); });
  load(RecordFile::SE, [](std::string_view b) { return ReadUnitOutcomes(b, UnitRecords); });

  // Gets the pointer itself rather than empty text, because ReadRankingText handles a missing file
  // on its own.
  const RankingLoad rc = ReadRankingText(read(RecordFile::RC));
  outcome.Loaded[static_cast<int>(RecordFile::RC)] = rc != RankingLoad::Failed;
  outcome.ScoresTampered = rc == RankingLoad::ChecksumMismatch;

  load(RecordFile::SR,
       [](std::string_view b) { return ReadGrowthRecords(b, FirstPracticeDate, GrowthHistory); });
  load(RecordFile::SS, [](std::string_view b) { return ReadLastResults(b, GrowthHistory); });
  load(RecordFile::SZ, [&](std::string_view b) { return ReadPreferredForms(b, state.Habits); });

  for (int i = 0; i < kKeySentenceLists; ++i) {
    const std::string* b = read(static_cast<RecordFile>(static_cast<int>(RecordFile::T0) + i));
    // Defaults apply only when the file could not be read; one that was read but holds no lines
    // gives an empty list.
    state.KeySentences[i] = b != nullptr ? ReadKeySentences(*b) : defaultKeySentences[i];
  }
  // The lists now match their files or the defaults, so SaveRecords writes them only after an
  // edit.
  state.KeySentencesModified = false;
  return outcome;
}

SaveOutcome SaveRecords(Platform& platform, const RecordFileState& state,
                        const Settings& settings) {
  const std::string dir = platform.DataDir();
  SaveOutcome outcome;
  // Each file is saved on its own: one that cannot be written loses only its
  // own new data.
  auto failed = [&](const std::string& name) {
    outcome.Complete = false;
    outcome.FailedFiles.push_back(name);
    platform.Log("could not save " + dir + name + "; it keeps its earlier content");
  };
  auto write = [&](RecordFile f, const std::string& bytes) {
    if (!platform.WriteFileAtomic(dir + RecordFileName(f), bytes)) failed(RecordFileName(f));
  };

  write(RecordFile::SA, FormatFingerIntervals(FingerRecords));
  write(RecordFile::SB, FormatFingerOutcomes(FingerRecords));
  write(RecordFile::SP, FormatUnitSpeeds(UnitRecords));
  write(RecordFile::SE, FormatUnitOutcomes(UnitRecords));

  // Both calls come before the ranking text is written, so that the text is made from the tables
  // as they leave them.
  MergeBest();
  ComputeTotals();
  const std::string exe = state.ExecutablePath.empty() ? dir + "quill" : state.ExecutablePath;
  outcome.RankingTextSaved = WriteRankingText(platform, exe, settings);
  if (!outcome.RankingTextSaved) failed(kRankingTextName);

  // The two halves of the growth history only make sense together.
  const std::string growth = FormatGrowthRecords(FirstPracticeDate, GrowthHistory);
  const std::string lastResults = FormatLastResults(GrowthHistory);
  const std::string sr = dir + RecordFileName(RecordFile::SR);
  const std::string ss = dir + RecordFileName(RecordFile::SS);
  // The pair is written by one call with one result, so a failure is reported under both names.
  if (!platform.WriteFilesAtomic({FileWrite{sr, growth}, FileWrite{ss, lastResults}})) {
    failed(RecordFileName(RecordFile::SR));
    failed(RecordFileName(RecordFile::SS));
  }
  write(RecordFile::SZ, FormatPreferredForms(state.Habits));
  // One edited list causes all four to be written, including lists that came from the defaults.
  if (state.KeySentencesModified) {
    for (int i = 0; i < kKeySentenceLists; ++i)
      write(static_cast<RecordFile>(static_cast<int>(RecordFile::T0) + i),
            FormatKeySentences(state.KeySentences[i]));
  }
  return outcome;
}

LoadOutcome LoadAtStart(Platform& platform, Settings& settings, RecordFileState& state,
                        const KeySentenceSet& defaultKeySentences) {
  LoadSettings(platform, settings);
  return LoadRecords(platform, state, defaultKeySentences);
}

SaveOutcome SaveAtExit(Platform& platform, const Settings& settings, const RecordFileState& state,
                       bool fromScoreScreen) {
  // A failure here is only logged; it does not show in the returned SaveOutcome, which covers the
  // record files alone.
  if (!SaveSettings(platform, settings))
    platform.Log("could not save " + platform.DataDir() + kSettingsFileName);
  const SaveOutcome outcome = SaveRecords(platform, state, settings);
  // Must follow SaveRecords, whose result tells whether the text on disk is from this run.
  OpenRankingText(platform, fromScoreScreen, outcome.RankingTextSaved);
  return outcome;
}

}  // namespace quill
