// A scratch program directory on the headless platform, and resets of the
// program-wide record tables between tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "records/KeystrokeRecords.h"
#include "records/RankingText.h"
#include "records/ShiftJis.h"
#include "records/StageScores.h"
#include "typing/Text.h"

namespace quill::testing {

// These tables are globals that outlive a test, so without this reset the scores and growth lists
// of one test would leak into the next.
inline void ResetRecordTables() {
  UnitRecords = {};
  FingerRecords = {};
  Tally = {};
  ResetStageScores();
  HandleName = kDefaultHandleName;
}

// A file that cannot be opened gives an empty string, just as an empty file does; Exists tells the
// two apart.
inline std::string ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The text as UTF-16 (little-endian, with or without a byte-order mark), the
// way another editor may save a file the program wrote in Shift_JIS.
inline std::string Utf16Le(const std::string& sjis, bool withMark) {
  std::string out = withMark ? std::string("\xFF\xFE") : std::string();
  // The text goes through UTF-8 to get UTF-16 units; each is then split low byte first, so あ
  // (0x3042) becomes 42 30.
  for (char16_t c : Utf8ToText(SjisToUtf8(sjis))) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

// Without QUILL_TEST_DATA the path is relative, so the tests must then be started from the
// directory that holds tests/fixtures.
inline std::filesystem::path FixtureDir(const std::string& name) {
  const char* root = std::getenv("QUILL_TEST_DATA");
  return std::filesystem::path(root != nullptr ? root : "tests/fixtures") / "records" / name;
}

class ProgramDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quill-records-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer, and
    // dir_ can be set only after it succeeds.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    platform_ = std::make_unique<HeadlessPlatform>(dir_.string() + "/");
    ResetRecordTables();
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  void CopyFixture(const std::string& name) {
    // The walk does not descend, and copy_file refuses directories, so a fixture must be a flat
    // set of files.
    for (const auto& e : std::filesystem::directory_iterator(FixtureDir(name)))
      std::filesystem::copy_file(e.path(), dir_ / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  std::string File(const std::string& name) const { return ReadBytes(dir_ / name); }
  void PutFile(const std::string& name, const std::string& bytes) {
    WriteBytes(dir_ / name, bytes);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

  std::filesystem::path dir_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

}  // namespace quill::testing
