/*
 * Turns a folder of record files into tables and prints them as JSON or CSV. Main parses the
 * arguments, LoadRecordFolder fills the program-wide record tables, BuildTables flattens those
 * into rows, and ToJson or ToCsv formats the rows. The tables pass between loading and building as
 * shared global state, so BuildTables has to run after LoadRecordFolder. The column lists serve
 * both the output and the help text, and their order must match the order in which BuildTables
 * fills each row.
 */
#include "tools/stats/RecordStats.h"

#include <csv.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "lessons/StageCatalogue.h"
#include "platform/posix/PosixFiles.h"
#include "records/KeystrokeRecords.h"
#include "records/KeystrokeStats.h"
#include "records/RankingText.h"
#include "records/RecordFiles.h"
#include "records/StageScores.h"
#include "typing/Alphabet.h"
#include "typing/Text.h"

namespace quill::stats {

namespace {

using Row = std::vector<nlohmann::json>;

// Columns are matched to row values by position alone. A column added here needs a value at the
// same place in the Row that BuildTables makes, since ToJson reads one value for each column.
const std::vector<Column> kCharacterColumns = {
    {"unit", "index of the character in the program's alphabet, 0..271"},
    {"character", "the key glyph (units 0..71) or the kana (UTF-8)"},
    {"finger", "for a key (units 0..71) its finger 0..7, else -1"},
    {"outcomes", "outcomes kept, 0..256: completions and misses, newest last"},
    {"misses", "how many of those outcomes are misses"},
    {"accuracy", "hundredths of a percent over those outcomes, 0..9999 (0: none)"},
    {"samples", "speed samples kept, 0..64"},
    {"speed_ms", "milliseconds per keystroke over those samples (9999: none)"},
};
const std::vector<Column> kFingerColumns = {
    {"finger", "0 left little .. 3 left index, 4 right index .. 7 right little"},
    {"name", "the finger in words"},
    {"outcomes", "outcomes kept, 0..128"},
    {"misses", "how many of those outcomes are misses"},
    {"accuracy", "hundredths of a percent over those outcomes, 0..9999 (0: none)"},
    {"samples", "intervals kept, 0..64"},
    {"interval_ms", "milliseconds between keystrokes over those intervals (9999: none)"},
};
const std::vector<Column> kStageColumns = {
    {"slot", "stage 0..14; 15 is the total over all stages"},
    {"name", "the stage's label (\"total\" for slot 15)"},
    {"exact", "best EXACT: hundredths of a percent (total: thousandths)"},
    {"speed", "best SPEED: milliseconds per keystroke (total: tenths of a millisecond)"},
    {"work", "practice time as hours * 100 + minutes"},
    {"first_practice", "date the stage was first finished, yyyymmdd (0: never)"},
};
const std::vector<Column> kGrowthColumns = {
    {"slot", "stage 0..14"},
    {"kind", "exact or speed"},
    {"list",
     "first_records (the first 20 new records), last_records (the 20 newest new "
     "records) or last_results (the 20 newest results)"},
    {"position", "0..19, oldest first"},
    {"value", "EXACT in hundredths of a percent or SPEED in milliseconds per keystroke"},
};

// Indexed by the same finger numbers that FingerOfKey returns, from 0 for the left little finger
// to 7 for the right little finger.
const char* const kFingerNames[kFingerCount] = {
    "left little", "left ring",    "left middle", "left index",
    "right index", "right middle", "right ring",  "right little",
};

// Counts the filled slots of a ring, where 0 marks an empty one. Adding the comparison adds 1 or 0
// for each slot.
template <typename Ring>
int NonZero(const Ring& ring) {
  int n = 0;
  for (auto v : ring) n += v != 0;
  return n;
}

// Outcomes of 2 and above count as misses, which leaves 1 for a completion and 0 for an empty
// slot. A ring holding 0, 0, 1, 2, 1 has three outcomes by NonZero and one miss.
template <typename Ring>
int Misses(const Ring& ring) {
  int n = 0;
  for (auto v : ring) n += v >= 2;
  return n;
}

}  // namespace

// Loads the files one after another into the global tables and notes what became of each. The
// finger files SA and SB fill one table between them, the unit files SP and SE another, and SR and
// SS share GrowthHistory.
std::vector<FileStatus> LoadRecordFolder(const std::string& folder) {
  // File names are appended directly, so a folder without a final slash gets one. An empty name
  // stays empty and means the current directory, where adding a slash would point at the root.
  const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::vector<FileStatus> files;
  // One buffer serves every file. The pointer that read returns is good until the next read, so
  // each file has to be parsed before the next is fetched.
  std::string bytes;
  // The bytes, or nullptr; the status says why not.
  auto read = [&](RecordFile f, std::string& status) -> const std::string* {
    const posix::ReadStatus r =
        posix::ReadFileBounded(dir + RecordFileName(f), kMaxRecordFileBytes, bytes);
    // A read result other than Ok or Missing is reported as damaged.
    status = r == posix::ReadStatus::Ok        ? "loaded"
             : r == posix::ReadStatus::Missing ? "missing"
                                               : "damaged";
    return r == posix::ReadStatus::Ok ? &bytes : nullptr;
  };
  auto load = [&](RecordFile f, auto reader) {
    std::string status;
    const std::string* b = read(f, status);
    // The reader runs even when there are no bytes, with an empty view, so that its table is reset
    // and does not keep earlier contents.
    const bool ok = reader(b != nullptr ? std::string_view(*b) : std::string_view());
    // Only a file that was really read can turn from loaded to damaged here; a missing file keeps
    // its own status although the reader was given nothing.
    if (b != nullptr && !ok) status = "damaged";
    files.push_back({RecordFileName(f), status});
  };
  load(RecordFile::SA, [](std::string_view b) { return ReadFingerIntervals(b, FingerRecords); });
  load(RecordFile::SB, [](std::string_view b) { return ReadFingerOutcomes(b, FingerRecords); });
  load(RecordFile::SP, [](std::string_view b) { return ReadUnitSpeeds(b, UnitRecords); });
  load(RecordFile::SE, [](std::string_view b) { return ReadUnitOutcomes(b, UnitRecords); });
  std::string status;
  // The inner call sets status before ReadRankingText runs, so the two checks below start from the
  // result of the file read. A null pointer stands for no readable file.
  const RankingLoad rc = ReadRankingText(read(RecordFile::RC, status));
  if (rc == RankingLoad::ChecksumMismatch) status = "scores cleared";
  // The test for loaded keeps a missing ranking text from being reported as damaged.
  if (rc == RankingLoad::Failed && status == "loaded") status = "damaged";
  files.push_back({kRankingTextName, status});
  load(RecordFile::SR,
       [](std::string_view b) { return ReadGrowthRecords(b, FirstPracticeDate, GrowthHistory); });
  load(RecordFile::SS, [](std::string_view b) { return ReadLastResults(b, GrowthHistory); });
  // Has to come after the loads and before BuildTables, which takes accuracy and speed from
  // UnitStats and FingerStats.
  ComputeStatistics();
  return files;
}

// Builds the rows purely from the global tables, so calling it twice without a new load gives the
// same result. The values in each Row follow the order of that table's column list.
std::vector<Table> BuildTables() {
  std::vector<Table> tables;
  Table chars{"characters", kCharacterColumns, {}};
  for (int u = 0; u < kUnitCount; ++u) {
    const UnitRecord& r = UnitRecords[static_cast<size_t>(u)];
    // The test against kKeyCount is needed because FingerOfKey answers 7 for anything that is not
    // a key, which would credit each kana to the right little finger.
    chars.Rows.push_back(Row{u, TextToUtf8(KanaOfUnit(u)), u < kKeyCount ? FingerOfKey(u) : -1,
                             NonZero(r.Outcomes), Misses(r.Outcomes),
                             UnitStats[static_cast<size_t>(u)].Accuracy, NonZero(r.Speeds),
                             UnitStats[static_cast<size_t>(u)].Speed});
  }
  tables.push_back(std::move(chars));

  Table fingers{"fingers", kFingerColumns, {}};
  for (int f = 0; f < kFingerCount; ++f) {
    const FingerRecord& r = FingerRecords[static_cast<size_t>(f)];
    fingers.Rows.push_back(Row{f, kFingerNames[f], NonZero(r.Outcomes), Misses(r.Outcomes),
                               FingerStats[static_cast<size_t>(f)].Accuracy, NonZero(r.Intervals),
                               FingerStats[static_cast<size_t>(f)].Speed});
  }
  tables.push_back(std::move(fingers));

  Table stages{"stages", kStageColumns, {}};
  // The slot after the last stage holds the total. It has no catalogue entry and no first practice
  // date, so both lookups are limited to s < kStageCount.
  for (int s = 0; s < kStageSlots; ++s) {
    std::string name = "total";
    if (s < kStageCount) {
      // The label is cut at the first two full-width spaces in a row. A single one inside the name
      // stays, and a label without such a pair is kept whole.
      name = std::string(StageEntryOf(s).Name);
      // The label pads with full-width spaces and ends in a hint for the mouse.
      if (const size_t hint = name.find("　　"); hint != std::string::npos) name.resize(hint);
    }
    const StageRecord& r = StageTable[static_cast<size_t>(s)];
    stages.Rows.push_back(Row{s, name, r.Exact, r.Speed, r.Work,
                              s < kStageCount ? FirstPracticeDate[static_cast<size_t>(s)] : 0});
  }
  tables.push_back(std::move(stages));

  Table growth{"growth", kGrowthColumns, {}};
  const char* const kinds[] = {"exact", "speed"};
  const struct {
    const char* Name;
    int Begin;
  } lists[] = {{"first_records", kFirstRecordsBegin},
               {"last_records", kLastRecordsBegin},
               {"last_results", kLastResultsBegin}};
  // The index k selects both the word in kinds and the half of the history, 0 for exact and 1 for
  // speed.
  for (int s = 0; s < kStageCount; ++s)
    for (int k = 0; k < 2; ++k)
      for (const auto& list : lists)
        for (int i = 0; i < kGrowthListLength; ++i) {
          // Stored entries are one above the real value so that 0 can mean an empty slot: a stored
          // 251 gives 250, and a stored 1 is a real 0. Skipped slots are not renumbered, so
          // positions can have gaps.
          const int32_t stored = GrowthHistory[static_cast<size_t>(s)][k][list.Begin + i];
          if (stored != 0) growth.Rows.push_back(Row{s, kinds[k], list.Name, i, stored - 1});
        }
  tables.push_back(std::move(growth));
  return tables;
}

// Numbers are written bare and texts quoted. The header comes from Columns and the body from Rows,
// so their orders must agree.
std::string ToCsv(const Table& table) {
  auto field = [](const nlohmann::json& v) {
    if (!v.is_string()) return v.dump();
    const std::string& s = v.get_ref<const std::string&>();
    // Worst case: every byte is a quote that gets doubled, plus the two enclosing quotes. For a"b
    // that reserves 8 bytes; csv_write uses 6 and the resize drops the rest.
    std::string quoted(s.size() * 2 + 2, '\0');
    quoted.resize(csv_write(quoted.data(), quoted.size(), s.data(), s.size()));
    return quoted;
  };
  std::string out;
  for (size_t c = 0; c < table.Columns.size(); ++c) {
    if (c > 0) out += ',';
    // Column names go out unquoted, so they must not contain commas, quotes or line breaks.
    out += table.Columns[c].Name;
  }
  out += "\r\n";
  for (const Row& row : table.Rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += ',';
      out += field(row[c]);
    }
    out += "\r\n";
  }
  return out;
}

// The filter leaves out other tables, while the folder, handle name and file states are written in
// every case.
nlohmann::json ToJson(const std::vector<Table>& tables, const std::vector<FileStatus>& files,
                      const std::string& folder, const std::string& only) {
  nlohmann::json j;
  j["folder"] = folder;
  j["handle"] = HandleName;
  j["files"] = nlohmann::json::object();
  for (const FileStatus& f : files) j["files"][f.Name] = f.Status;
  for (const Table& t : tables) {
    if (!only.empty() && t.Name != only) continue;
    nlohmann::json rows = nlohmann::json::array();
    for (const Row& row : t.Rows) {
      nlohmann::json o = nlohmann::json::object();
      // The JSON object sorts its keys by name, so fields do not appear in column order and
      // readers should look them up by name.
      for (size_t c = 0; c < t.Columns.size(); ++c) o[t.Columns[c].Name] = row[c];
      rows.push_back(std::move(o));
    }
    j[t.Name] = std::move(rows);
  }
  return j;
}

// An installed marker beside the program settles the question before writability is tested, so an
// installed copy in a writable folder still does not count as portable. The marker name is
// appended directly; Main passes the directory with its final slash.
std::string DefaultRecordFolder(const std::string& programDir) {
  struct stat st {};
  const bool installed = stat((programDir + posix::kInstalledMarker).c_str(), &st) == 0;
  const bool portable = !installed && posix::DirectoryWritable(programDir);
  const char* home = std::getenv("HOME");
  return posix::ChooseDataDir(programDir, portable, std::getenv("XDG_DATA_HOME"), home);
}

std::string HelpText() {
  std::string h =
      "usage: quill-stats [--dir DIR] [--format json|csv] [--table NAME] [--output FILE]\n"
      "Reads Quill's record files and writes the player's statistics as JSON (default) or\n"
      "CSV. DIR is the folder that holds the records: beside the program for a portable\n"
      "copy, $XDG_DATA_HOME/quill (else ~/.local/share/quill) for an installed one. By\n"
      "default the folder of the program installed beside quill-stats. JSON holds every\n"
      "table (or only --table) with the folder, the handle name and the state of each file\n"
      "(loaded, missing, damaged, or scores cleared when the ranking text's integrity\n"
      "numbers do not match); CSV holds the one table that --table names, with a header.\n"
      "A missing or damaged file reads as the program reads it: its data empty.\n";
  const struct {
    const char* Name;
    const char* Meaning;
    const std::vector<Column>* Columns;
  } tables[] = {
      {"characters", "one row per character unit: accuracy and speed", &kCharacterColumns},
      {"fingers", "one row per finger: accuracy and speed", &kFingerColumns},
      {"stages", "the stage table of the ranking text", &kStageColumns},
      {"growth", "one row per kept entry of the growth history", &kGrowthColumns},
  };
  for (const auto& t : tables) {
    h += "\nTable ";
    h += t.Name;
    h += ": ";
    h += t.Meaning;
    h += ".\n";
    for (const Column& c : *t.Columns) {
      std::string line = "  ";
      line += c.Name;
      // Pads the indented name to 18 characters so that the meanings line up. The resize would
      // also cut a longer name, so a column name has room for 16 characters at most.
      line.resize(18, ' ');
      // Meanings wrap at 88 columns under their own start.
      std::istringstream words(c.Meaning);
      std::string word;
      size_t width = line.size();
      bool first = true;
      while (words >> word) {
        // The extra 1 is the space before the word. At width 80 a word of 7 letters still fits, 80
        // + 1 + 7 = 88, while one of 8 moves to a new line.
        if (!first && width + 1 + word.size() > 88) {
          line += "\n" + std::string(18, ' ');
          width = 18;
        } else if (!first) {
          line += ' ';
          ++width;
        }
        line += word;
        width += word.size();
        first = false;
      }
      h += line + "\n";
    }
  }
  return h;
}

// Leaves printing to the caller: the result or help goes to out and messages to err. Returns 0 on
// success, 1 when the output file cannot be written and 2 for bad arguments or no folder to read.
int Main(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::string folder, format = "json", only, output;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and steps past it. When the option is the last word it fails, and
    // the option itself is reported as unexpected, since a still refers to it.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    if (a == "--help" || a == "-h") {
      out = HelpText();
      return 0;
    }
    const bool known = (a == "--dir" && value(folder)) || (a == "--format" && value(format)) ||
                       (a == "--table" && value(only)) || (a == "--output" && value(output));
    if (!known) {
      err = "quill-stats: unexpected argument '" + a + "' (see --help)\n";
      return 2;
    }
  }
  if (format != "json" && format != "csv") {
    err = "quill-stats: --format is json or csv\n";
    return 2;
  }
  // These names must match the ones BuildTables gives its tables, or a CSV request would pass this
  // check and then find no table to write.
  if (!only.empty() && only != "characters" && only != "fingers" && only != "stages" &&
      only != "growth") {
    err = "quill-stats: no table '" + only + "' (characters, fingers, stages, growth)\n";
    return 2;
  }
  if (format == "csv" && only.empty()) {
    err = "quill-stats: CSV holds one table: name it with --table\n";
    return 2;
  }
  if (folder.empty()) {
    char exe[4096];
    // readlink does not end the text with a zero, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<size_t>(n)) : "./quill-stats";
    // Cuts the program name and keeps the slash: /opt/quill/quill-stats becomes /opt/quill/. The
    // fallback above becomes ./ in the same way.
    dir.resize(dir.find_last_of('/') + 1);
    folder = DefaultRecordFolder(dir);
    if (folder.empty()) {
      err = "quill-stats: no home folder known: name the records' folder with --dir\n";
      return 2;
    }
  }
  const std::vector<FileStatus> files = LoadRecordFolder(folder);
  const std::vector<Table> tables = BuildTables();
  std::string text;
  if (format == "json") {
    text = ToJson(tables, files, folder, only).dump(1) + "\n";
  } else {
    for (const Table& t : tables)
      if (t.Name == only) text = ToCsv(t);
  }
  // A damaged file counts as present here. With no files at all the message is set, but the empty
  // tables are still written and the exit code stays 0.
  bool anyLoaded = false;
  for (const FileStatus& f : files) anyLoaded = anyLoaded || f.Status != "missing";
  if (!anyLoaded) err = "quill-stats: no record files in " + folder + "\n";
  if (output.empty()) {
    out = std::move(text);
    return 0;
  }
  std::ofstream file(output, std::ios::binary | std::ios::trunc);
  file << text;
  // A file that could not be opened leaves the stream in a failed state, so this check reports
  // that too.
  if (!file) {
    // Appended, so an earlier message about absent record files is kept.
    err += "quill-stats: cannot write " + output + "\n";
    return 1;
  }
  return 0;
}

}  // namespace quill::stats
