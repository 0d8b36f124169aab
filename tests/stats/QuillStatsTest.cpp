// quill-stats as a program: the handmade record fixture through JSON and CSV,
// and the records the program itself wrote, from either place.
#include <csv.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "records/RecordsTestSupport.h"
#include "tools/headless/Driver.h"
#include "tools/stats/RecordStats.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

// Runs the quill-stats binary through a shell and checks what it prints against figures worked out
// here from the same record files. Stats() captures standard output and the exit code, ParseCsv()
// and nlohmann::json turn the text back into values, and Lines() with FromRings() supply the
// expected numbers from the raw integers. One test lets a Driver write the records and close
// before the binary reads them, and the last calls stats::DefaultRecordFolder() directly. Code
// stays -1 unless the child exited normally, so a failed popen or a death by signal can't pass for
// an exit code.
struct StatsRun {
  int Code = -1;
  std::string Out;
};

StatsRun Stats(const std::string& args) {
  StatsRun r;
  FILE* p = popen((std::string(QUILL_STATS_PROGRAM) + " " + args + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return r;
  char buf[65536];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.Out.append(buf, n);
  // The pipe has been read to its end here, so the child can't be blocked on a full pipe while
  // pclose waits for it.
  const int status = pclose(p);
  r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// CSV rows as text fields, read by the same library a spreadsheet tool would use.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  struct Sink {
    // Starts with one open row so that back() is valid for the first field; the row callback ends
    // a row by opening the next.
    std::vector<std::vector<std::string>> Rows{{}};
  } sink;
  csv_parser parser;
  // Strict mode makes a stray quote an error, which shows below as fewer bytes parsed than given;
  // the FINI flag makes csv_fini fail on a quoted field left open.
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
  // Neither callback captures anything, because libcsv takes plain function pointers; the sink
  // travels through the data argument instead.
  auto field = [](void* s, size_t len, void* data) {
    static_cast<Sink*>(data)->Rows.back().emplace_back(static_cast<const char*>(s), len);
  };
  auto row = [](int, void* data) { static_cast<Sink*>(data)->Rows.emplace_back(); };
  EXPECT_EQ(csv_parse(&parser, text.data(), text.size(), field, row, &sink), text.size());
  EXPECT_EQ(csv_fini(&parser, field, row, &sink), 0);
  csv_free(&parser);
  sink.Rows.pop_back();  // the one opened after the last line end
  return sink.Rows;
}

// The integers of one line of a record file.
std::vector<std::vector<long>> Lines(const fs::path& file) {
  std::vector<std::vector<long>> lines;
  std::istringstream in(quill::testing::ReadBytes(file));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    // A blank line still adds an empty entry, which keeps the index in the result equal to the
    // line's place in the file.
    lines.emplace_back();
    long v = 0;
    while (words >> v) lines.back().push_back(v);
  }
  return lines;
}

// Accuracy and speed as the player sees them, from a position-first ring line.
struct Expected {
  // These defaults stand when a ring is empty: accuracy 0 and speed 9999.
  long Outcomes = 0, Misses = 0, Accuracy = 0, Samples = 0, Speed = 9999;
};
Expected FromRings(const std::vector<long>& outcomeLine, const std::vector<long>& speedLine) {
  Expected e;
  long hits = 0;
  // Element 0 is the ring's position, so counting starts at 1. An outcome of 0 is an empty slot, 1
  // a hit, and 2 or more a miss.
  for (size_t i = 1; i < outcomeLine.size(); ++i) {
    e.Outcomes += outcomeLine[i] != 0;
    e.Misses += outcomeLine[i] >= 2;
    hits += outcomeLine[i] == 1;
  }
  // Accuracy is in hundredths of a percent and capped: 3 hits in 4 outcomes give 7500, while 4 in
  // 4 would give 10000 and become 9999.
  if (e.Outcomes > 0) e.Accuracy = std::min(hits * 10000 / e.Outcomes, 9999L);
  long sum = 0;
  for (size_t i = 1; i < speedLine.size(); ++i) {
    e.Samples += speedLine[i] != 0;
    sum += speedLine[i];
  }
  // Empty slots add 0 to the sum and aren't counted, so 100, 0, 201 averages to 301 / 2 = 150,
  // rounded down.
  if (e.Samples > 0) e.Speed = sum / e.Samples;
  return e;
}

TEST(QuillStats, TheHandmadeFixtureComesOutTheSameInJsonAndCsv) {
  const fs::path fixture = quill::testing::FixtureDir("handmade");
  const StatsRun json = Stats("--dir " + fixture.string());
  ASSERT_EQ(json.Code, 0);
  const nlohmann::json j = nlohmann::json::parse(json.Out);
  EXPECT_EQ(j["handle"], "ふぇんにか☆ファン");
  for (const char* f : {"QuillSA.dat", "QuillSE.dat", "QuillRC.txt", "QuillSS.dat"})
    EXPECT_EQ(j["files"][f], "loaded") << f;

  // Characters and fingers against the rings as the files hold them.
  const auto se = Lines(fixture / "QuillSE.dat"), sp = Lines(fixture / "QuillSP.dat");
  ASSERT_EQ(j["characters"].size(), static_cast<size_t>(kUnitCount));
  for (int u = 0; u < kUnitCount; ++u) {
    const Expected e = FromRings(se[u], sp[u]);
    const nlohmann::json& row = j["characters"][u];
    EXPECT_EQ(row["unit"], u);
    EXPECT_EQ(row["character"], TextToUtf8(KanaOfUnit(u)));
    EXPECT_EQ(row["outcomes"], e.Outcomes) << u;
    EXPECT_EQ(row["misses"], e.Misses) << u;
    EXPECT_EQ(row["accuracy"], e.Accuracy) << u;
    EXPECT_EQ(row["samples"], e.Samples) << u;
    EXPECT_EQ(row["speed_ms"], e.Speed) << u;
  }
  const auto sb = Lines(fixture / "QuillSB.dat"), sa = Lines(fixture / "QuillSA.dat");
  for (int f = 0; f < kFingerCount; ++f) {
    const Expected e = FromRings(sb[f], sa[f]);
    EXPECT_EQ(j["fingers"][f]["accuracy"], e.Accuracy) << f;
    EXPECT_EQ(j["fingers"][f]["interval_ms"], e.Speed) << f;
  }
  // The stage table as the ranking text holds it, the total in its own units.
  EXPECT_EQ(j["stages"][14]["exact"], 9854);
  EXPECT_EQ(j["stages"][14]["speed"], 538);
  EXPECT_EQ(j["stages"][14]["work"], 1419);
  EXPECT_EQ(j["stages"][15]["exact"], 94270);
  EXPECT_EQ(j["stages"][0]["first_practice"], 20250101);
  // Every non-empty entry of the growth history, stored as value + 1.
  const auto sr = Lines(fixture / "QuillSR.dat"), ss = Lines(fixture / "QuillSS.dat");
  // Lines of QuillSR.dat begin with a position that must not be counted; those of QuillSS.dat have
  // none, so each of their values is looked at.
  size_t stored = 0;
  for (int s = 0; s < kStageCount; ++s) {
    for (size_t i = 1; i < sr[s].size(); ++i) stored += sr[s][i] != 0;
    for (long v : ss[s]) stored += v != 0;
  }
  EXPECT_EQ(j["growth"].size(), stored);
  ASSERT_FALSE(j["growth"].empty());
  const nlohmann::json& first = j["growth"][0];
  EXPECT_EQ(first["list"], "first_records");
  // The 1 + skips the position at the head of the line, and the - 1 undoes the stored offset: 501
  // in the file is a value of 500, leaving 0 to mean empty.
  EXPECT_EQ(first["value"], sr[first["slot"].get<int>()][1 + first["position"].get<int>()] - 1);

  // Each table as CSV holds the same rows, and --help tells every column.
  const std::string help = Stats("--help").Out;
  for (const char* table : {"characters", "fingers", "stages", "growth"}) {
    SCOPED_TRACE(table);
    const StatsRun csv = Stats("--dir " + fixture.string() + " --format csv --table " + table);
    ASSERT_EQ(csv.Code, 0);
    const auto rows = ParseCsv(csv.Out);
    ASSERT_EQ(rows.size(), j[table].size() + 1);
    const std::vector<std::string>& header = rows[0];
    // The spaces around the name demand a whole word, so a column can't pass by being part of a
    // longer name.
    for (const std::string& column : header)
      EXPECT_NE(help.find("  " + column + " "), std::string::npos) << column;
    for (size_t r = 1; r < rows.size(); ++r) {
      // Row 0 is the header, so CSV row r pairs with JSON element r - 1.
      const nlohmann::json& object = j[table][r - 1];
      ASSERT_EQ(rows[r].size(), header.size());
      for (size_t c = 0; c < header.size(); ++c) {
        const nlohmann::json& v = object[header[c]];
        // dump() would put quotes around a string, so strings are compared by their content and
        // other values by their JSON text.
        EXPECT_EQ(rows[r][c], v.is_string() ? v.get<std::string>() : v.dump()) << header[c];
      }
    }
  }
}

TEST(QuillStats, BadRequestsAreRefused) {
  const std::string fixture = quill::testing::FixtureDir("handmade").string();
  for (const std::string args :
       {"--format csv", "--format xml --table stages", "--table scores", "--bogus", "--dir"})
    EXPECT_EQ(Stats("--dir " + fixture + " " + args).Code, 2) << args;
  // A missing folder isn't a bad request: it exits 0 and gives default values, unlike the refusals
  // above, which exit 2.
  const StatsRun empty = Stats("--dir " + (fs::path(::testing::TempDir()) / "no-such").string());
  ASSERT_EQ(empty.Code, 0) << "a folder without records reads as a fresh start";
  EXPECT_EQ(nlohmann::json::parse(empty.Out)["stages"][3]["speed"], 9999);
}

TEST(QuillStats, ReadsWhatTheProgramWroteFromEitherPlace) {
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "installed" : "portable");
    quill::testing::ResetRecordTables();
    // Named by the process, so runs of the suite side by side keep apart.
    const fs::path root =
        fs::path(::testing::TempDir()) / ("quill_stats_program_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "program");
    Driver d((root / "program").string() + "/", 3u);
    d.Platform.ProgramDirWritable = !installed;
    d.Platform.DataHome = (root / "home").string();
    d.Start();
    std::string error;
    ASSERT_TRUE(
        d.RunScript("frames 60\nproblem romaji かき\nkey SPACE\nkey K\nkey Q\nkey A\n"
                    "key K\nkey I\nunit " +
                        std::to_string(*UnitOfCharacter(u'か')),
                    error))
        << error;
    // Taken while the program is still running; the files are read only after the close, so the
    // two views of the same typing are independent.
    const nlohmann::json dump = d.Dump();
    ASSERT_TRUE(d.RunScript("close", error)) << error;
    const std::string folder = d.Platform.DataDir();
    EXPECT_EQ(folder, installed ? (root / "home" / "quill").string() + "/"
                                : (root / "program").string() + "/");

    const StatsRun run = Stats("--dir " + folder + " --table characters");
    ASSERT_EQ(run.Code, 0);
    const nlohmann::json j = nlohmann::json::parse(run.Out);
    const int ka = *UnitOfCharacter(u'か');
    const nlohmann::json& row = j["characters"][ka];
    const nlohmann::json& seen = dump["units"][std::to_string(ka)];
    EXPECT_EQ(row["misses"], 1) << "the Q before A";
    EXPECT_EQ(row["accuracy"], seen["accuracy"]);
    EXPECT_EQ(row["speed_ms"], seen["speed"]);
    EXPECT_FALSE(j.contains("stages")) << "only the table asked for";
  }
}

TEST(QuillStats, TheDefaultFolderIsTheOneTheProgramBesideItUses) {
  const fs::path program = fs::path(::testing::TempDir()) / "quill_stats_default/";
  fs::remove_all(program);
  fs::create_directories(program);
  EXPECT_EQ(stats::DefaultRecordFolder(program.string()), program.string());
  quill::testing::WriteBytes(program / "installed.txt", "");
  // The marker file is empty, so its presence alone moves the folder from the program's own to the
  // data home.
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(stats::DefaultRecordFolder(program.string()), "/somewhere/data/quill/");
  // The environment belongs to the whole process, so later tests would otherwise inherit the
  // made-up path.
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace quill
