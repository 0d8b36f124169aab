// The program's files through the whole program: where they live for an
// installed and for a portable copy, and what start-up does with bad ones.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "AppFixture.h"
#include "records/RankingText.h"
#include "records/RecordFiles.h"
#include "records/RecordsTestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using quill::testing::ReadBytes;
using quill::testing::WriteBytes;

// Each test lays out its folders and files first and then calls Start() or StartBare(), because
// start-up is when the files are found, cleaned up and read. Run("close") triggers the saves that
// the later checks look at.
class ProgramFiles : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // The record tables are globals that outlive a test, so records loaded by one test would
    // otherwise reach the next.
    quill::testing::ResetRecordTables();
    // Naming the folder after the test keeps tests apart; clearing it first drops what an aborted
    // run left behind.
    home_ = fs::path(::testing::TempDir()) /
            ("quill_home_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(home_);
  }
  void TearDown() override { fs::remove_all(home_); }
  // The program folder as an installed copy has it: not writable.
  void Installed() {
    // This is only a flag on the headless platform: the real folder stays writable, so a test can
    // still put files there after this call. It has to be set before the start.
    Plat().ProgramDirWritable = false;
    Plat().DataHome = home_.string();
  }
  fs::path ProgramDir() { return Plat().ProgramDir(); }
  fs::path UserDataDir() const { return home_ / "quill"; }
  // Sorted, because directory iteration has no fixed order. A missing folder gives an empty list,
  // just as an empty one does.
  std::vector<std::string> Names(const fs::path& dir) const {
    std::vector<std::string> names;
    if (fs::exists(dir))
      for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  void CopyFixture(const std::string& name, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(quill::testing::FixtureDir(name)))
      fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
  }
  bool Logged(const std::string& part) {
    for (const std::string& line : Plat().LogLines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path home_;
};

TEST_F(ProgramFiles, AnInstalledCopyKeepsItsFilesInTheUsersDataFolder) {
  Installed();
  WriteBytes(ProgramDir() / "z98.wav", "a voice beside the program");
  CopyFixture("handmade", UserDataDir());
  StartBare();
  EXPECT_EQ(Plat().DataDir(), UserDataDir().string() + "/");
  EXPECT_EQ(HandleName, "ふぇんにか☆ファン") << "the records come from the data folder";
  EXPECT_TRUE(ProgramSettings.VoiceStartPresent) << "the voices come from the program folder";
  Main().ScreenMode = 10;
  Run("close");
  ASSERT_TRUE(driver->Closed());
  EXPECT_EQ(Names(ProgramDir()), std::vector<std::string>{"z98.wav"}) << "nothing written there";
  for (const char* name : {"Quill.ini", "QuillSA.dat", "QuillRC.txt", "QuillSS.dat"})
    EXPECT_TRUE(fs::exists(UserDataDir() / name)) << name;
  ASSERT_EQ(Plat().OpenedDocuments.size(), 1u);
  EXPECT_EQ(Plat().OpenedDocuments[0], (UserDataDir() / "QuillRC.txt").string());
}

TEST_F(ProgramFiles, APortableCopyKeepsItsFilesBesideItself) {
  // Only the data home is set and the program folder is not marked read-only, so the check below
  // shows that a data home alone does not draw the files away.
  Plat().DataHome = home_.string();
  Start();
  Run("close");
  EXPECT_FALSE(fs::exists(UserDataDir()));
  for (const char* name : {"Quill.ini", "QuillSA.dat", "QuillRC.txt", "QuillSZ.dat"})
    EXPECT_TRUE(fs::exists(ProgramDir() / name)) << name;
}

TEST_F(ProgramFiles, TemporariesOfInterruptedSavesAreRemovedAtStart) {
  Installed();
  fs::create_directories(UserDataDir());
  // Writers that cannot be running (pid_max is at most 4194304), one that still runs,
  // and files of other names.
  const std::vector<std::string> stale = {"QuillSA.dat.tmp99999990-0", "Quill.ini.tmp99999991-2",
                                          "QuillRC.txt.tmp99999992-0"};
  // The number after .tmp is the writer's process id. The parent process is alive during the test,
  // so its file counts as a save in progress. The second name does not belong to a program file
  // and the third carries no writer number.
  const std::vector<std::string> kept = {"QuillSE.dat.tmp" + std::to_string(getppid()) + "-0",
                                         "notes.tmp99999990-0", "QuillSA.dat.tmp"};
  for (const auto& n : stale) WriteBytes(UserDataDir() / n, "half a save");
  for (const auto& n : kept) WriteBytes(UserDataDir() / n, "x");
  StartBare();
  std::vector<std::string> expected = kept;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(UserDataDir()), expected);
  EXPECT_TRUE(Logged("removed 3 temporary files"));
}

TEST_F(ProgramFiles, AHugeKeySentenceFileIsRefusedAndTheRestLoads) {
  CopyFixture("handmade", ProgramDir());
  const KeySentenceList second = ReadKeySentences(ReadBytes(ProgramDir() / "QuillT1.dat"));
  // 100 MB that take no room on disk.
  const fs::path huge = ProgramDir() / "QuillT0.dat";
  // Without O_CREAT the open succeeds only if the fixture supplied this file. O_TRUNC drops its
  // contents, then ftruncate extends it as a hole to 100 << 20 = 104857600 bytes.
  const int fd = open(huge.c_str(), O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 100 << 20), 0);
  close(fd);
  StartBare();
  // Refusal is per file: list 0 falls back to its default while list 1 still equals what was
  // parsed from disk before the start.
  EXPECT_EQ(Main().RecordState.KeySentences[0], Main().DefaultKeySentences[0]);
  EXPECT_EQ(Main().RecordState.KeySentences[1], second);
  EXPECT_EQ(HandleName, "ふぇんにか☆ファン");
  EXPECT_TRUE(Logged("refused " + huge.string()));
  Run("close");
  EXPECT_EQ(fs::file_size(huge), 100u << 20) << "an unedited list is not written back";
}

TEST_F(ProgramFiles, ARankingTextInUtf16GivesTheDefaultHandle) {
  CopyFixture("handmade", ProgramDir());
  const fs::path rc = ProgramDir() / "QuillRC.txt";
  // The argument is evaluated before the call, so the old text is fully read before the same path
  // is overwritten.
  WriteBytes(rc, quill::testing::Utf16Le(ReadBytes(rc), true));
  Start();
  EXPECT_EQ(HandleName, kDefaultHandleName);
  Run("close");
  const std::string written = ReadBytes(rc);
  // The saved text is Shift-JIS, so the expected line is converted before searching. The trailing
  // line break makes sure the handle ends there and is not just the beginning of a longer one.
  EXPECT_NE(written.find(Utf8ToSjis(std::string("掲載ハンドル名＝") + kDefaultHandleName + "\r\n")),
            std::string::npos);
}

TEST_F(ProgramFiles, TheSoundLogOfALongRunStaysBounded) {
  Start();
  // Each switch of the music control plays its effect and starts or pauses the music.
  std::string script;
  // The switches must log more than kSoundLogLimit entries, or neither the exact size nor the
  // dropped count below would hold.
  for (int i = 0; i < 4000; ++i) script += "key ctrl+C\nframes 1\n";
  Run(script);
  EXPECT_EQ(Plat().Sounds.size(), HeadlessPlatform::kSoundLogLimit);
  EXPECT_GT(Plat().SoundsDropped, 0u);
  const nlohmann::json j = driver->Dump();
  EXPECT_EQ(j["sounds"].size(), HeadlessPlatform::kSoundLogLimit);
  EXPECT_EQ(j["sounds_dropped"], Plat().SoundsDropped);
  EXPECT_EQ(j["sounds"].back()["name"], Plat().Sounds.back().Name);
  // A dump lists only the sounds since the previous dump. Nothing ran in between, so this one is
  // empty, although Plat().Sounds itself keeps its entries.
  EXPECT_TRUE(driver->Dump()["sounds"].empty());
}

}  // namespace
}  // namespace quill
