// The file services both platforms share: bounded reads, replacing a group of
// files both or neither, the temporaries of interrupted saves, the data folder.
#include "platform/posix/PosixFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PlatformTestSupport.h"

namespace quill::posix {
namespace {

using quill::testing::ReadBytes;
using quill::testing::TempDir;
using quill::testing::WriteBytes;

// The bound is inclusive: ten bytes pass with a bound of 10 and are TooLarge with 9. A path that
// goes through a regular file, ten/below, counts as Missing, while a folder or a fifo exists but
// is Failed.
TEST(PosixFiles, ReadsRefuseWhatIsNotAWholeFileWithinTheBound) {
  TempDir dir;
  WriteBytes(dir / "ten", "0123456789");
  mkfifo((dir / "fifo").c_str(), 0600);  // opening it must not wait for a writer
  struct Case {
    std::string Name;
    size_t Bound;
    ReadStatus Status;
  } cases[] = {
      {"ten", 10, ReadStatus::Ok},          {"ten", 9, ReadStatus::TooLarge},
      {"missing", 10, ReadStatus::Missing}, {"ten/below", 10, ReadStatus::Missing},
      {"", 10, ReadStatus::Failed},  // the folder itself
      {"fifo", 10, ReadStatus::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name + " " + std::to_string(c.Bound));
    // A filled buffer shows that the output is written only on Ok; each refusal must leave it
    // alone.
    std::string bytes = "untouched";
    EXPECT_EQ(ReadFileBounded(dir / c.Name, c.Bound, bytes), c.Status);
    EXPECT_EQ(bytes, c.Status == ReadStatus::Ok ? "0123456789" : "untouched");
  }
}

TEST(PosixFiles, AHugeSparseFileIsRefusedWithoutReadingIt) {
  TempDir dir;
  const std::string path = dir / "QuillT0.dat";
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // ftruncate sets the length without writing data. The off_t operand matters: 64 << 30 would
  // overflow a 32-bit int. With a bound of 1 MiB, the refusal has to come from the file's size.
  ASSERT_EQ(ftruncate(fd, off_t{64} << 30), 0);  // 64 GiB of nothing on disk
  close(fd);
  std::string bytes;
  EXPECT_EQ(ReadFileBounded(path, 1u << 20, bytes), ReadStatus::TooLarge);
  EXPECT_TRUE(bytes.empty());
}

// A directory standing at a target's path blocks the replacement, because a file cannot be renamed
// over it. Each position in the group is blocked in turn, so files handled before the failure must
// be restored and files after it left untouched.
TEST(PosixFiles, AGroupIsReplacedBothOrNeither) {
  struct Case {
    const char* What;
    const char* DirectoryAt;  // a directory where that file should go
    bool Written;
  } cases[] = {
      {"both writable", nullptr, true},
      {"the first blocked", "QuillSR.dat", false},
      {"the second blocked", "QuillSS.dat", false},  // the first is put back
      {"the new one blocked", "QuillNew.dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    WriteBytes(dir / "QuillSR.dat", "old SR");
    WriteBytes(dir / "QuillSS.dat", "old SS");
    // An unusual mode, set so that the check further down can tell kept permissions from those of
    // a newly created file.
    chmod((dir / "QuillSR.dat").c_str(), 0640);
    if (c.DirectoryAt != nullptr) {
      // The old file has to go before a directory can take its name; for QuillNew.dat there is
      // nothing to remove, which is no error.
      std::filesystem::remove(dir / c.DirectoryAt);
      std::filesystem::create_directory(dir / c.DirectoryAt);
    }
    const std::vector<FileWrite> group = {{dir / "QuillSR.dat", "new SR"},
                                          {dir / "QuillSS.dat", "new SS"},
                                          {dir / "QuillNew.dat", "new file"}};
    EXPECT_EQ(WriteFilesAtomic(group), c.Written);
    for (const FileWrite& f : group) {
      const std::string name = std::filesystem::path(f.Path).filename();
      // The blocked path is a directory and has no content to compare.
      if (c.DirectoryAt != nullptr && name == c.DirectoryAt) continue;
      if (c.Written) {
        EXPECT_EQ(ReadBytes(f.Path), f.Bytes) << name;
      } else if (name == "QuillNew.dat") {
        EXPECT_FALSE(std::filesystem::exists(f.Path)) << "a file that was not there is not left";
      } else {
        // Characters 5 and 6 of the name select the old text: QuillSR.dat gives SR, so "old SR" is
        // expected.
        EXPECT_EQ(ReadBytes(f.Path), "old " + name.substr(5, 2)) << name;
      }
    }
    struct stat st {};
    ASSERT_EQ(stat((dir / "QuillSR.dat").c_str(), &st), 0);
    if (c.DirectoryAt == nullptr || std::string(c.DirectoryAt) != "QuillSR.dat") {
      EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
    }
    // Checked after success and failure alike: neither may leave a temporary behind.
    for (const std::string& n : dir.Names())
      EXPECT_EQ(n.find(".tmp"), std::string::npos) << n << " is left behind";
  }
}

// The accepted form is a Quill file name with its extension, then .tmp, the writer's process id, a
// dash and a number. Quill.tmp12-0 fails for lack of an extension, tmp1x-3 for a letter in the id,
// and 99999999999 because it exceeds a 32-bit process id.
TEST(PosixFiles, TemporariesAreKnownByTheirName) {
  struct Case {
    const char* Name;
    bool Temporary;
    long Pid;
  } cases[] = {
      {"QuillSA.dat.tmp1234-0", true, 1234}, {"Quill.ini.tmp7-99", true, 7},
      {"QuillRC.txt.tmp1-2", true, 1},       {"QuillSA.dat", false, 0},
      {"QuillSA.dat.tmp", false, 0},         {"QuillSA.dat.tmp12", false, 0},
      {"QuillSA.dat.tmp12-", false, 0},      {"QuillSA.dat.tmp-3", false, 0},
      {"QuillSA.dat.tmp1x-3", false, 0},     {"notes.txt.tmp12-0", false, 0},
      {"Quill.tmp12-0", false, 0},           {"QuillSA.dat.tmp99999999999-0", false, 0},
  };
  for (const Case& c : cases) {
    long pid = 0;
    EXPECT_EQ(IsTemporaryName(c.Name, pid), c.Temporary) << c.Name;
    // The id is checked only for accepted names; nothing is expected of it after a refusal.
    if (c.Temporary) {
      EXPECT_EQ(pid, c.Pid) << c.Name;
    }
  }
}

TEST(PosixFiles, OnlyTemporariesOfWritersThatAreGoneAreRemoved) {
  TempDir dir;
  // pid_max is at most 4194304: these writers cannot be running.
  const std::vector<std::string> stale = {"QuillSA.dat.tmp99999990-0", "Quill.ini.tmp99999991-3",
                                          "QuillSR.dat.tmp99999990-1"};
  // Each name is kept for a different reason: an ordinary data file, a name without the Quill
  // prefix, a temporary without a process id, and one whose writer, the parent of this test
  // process, is alive.
  const std::vector<std::string> kept = {
      "QuillSA.dat", "notes.tmp99999990-0", "QuillSB.dat.tmp",
      "QuillSE.dat.tmp" + std::to_string(getppid()) + "-0",  // a writer that still runs
  };
  for (const auto& n : stale) WriteBytes(dir / n, "x");
  for (const auto& n : kept) WriteBytes(dir / n, "x");
  std::filesystem::create_directory(dir / "QuillSP.dat.tmp99999990-0");
  EXPECT_EQ(RemoveStaleTemporaries(dir.Path()), 3);
  std::vector<std::string> expected = kept;
  expected.push_back("QuillSP.dat.tmp99999990-0");  // only files are removed
  // Names() returns a sorted list, so the expected one is sorted too.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
}

// The rows follow the order of choice: a portable copy uses the program folder whatever the
// variables say, then comes an absolute Xdg value, then Home, and with neither the result is
// empty. An empty value counts as unset, and a trailing slash is not doubled: /x and /x/ both give
// /x/quill/.
TEST(PosixFiles, TheDataFolderIsBesideAPortableCopyElseTheUsersOne) {
  struct Case {
    bool Portable;
    const char* Xdg;
    const char* Home;
    const char* Dir;
  } cases[] = {
      {true, "/x", "/h", "/opt/q/"},
      {false, "/x", "/h", "/x/quill/"},
      {false, "/x/", "/h", "/x/quill/"},
      {false, nullptr, "/h", "/h/.local/share/quill/"},
      {false, "", "/h", "/h/.local/share/quill/"},
      {false, "relative", "/h/", "/h/.local/share/quill/"},  // a relative value is ignored
      {false, nullptr, nullptr, ""},
      {false, nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseDataDir("/opt/q/", c.Portable, c.Xdg, c.Home), c.Dir)
        << c.Portable << " " << (c.Xdg ? c.Xdg : "-") << " " << (c.Home ? c.Home : "-");
}

TEST(PosixFiles, AnInstalledOrReadOnlyCopyGetsItsFolderMade) {
  TempDir dir;
  const std::string program = dir / "program/";
  const std::string data = dir / "data";
  std::filesystem::create_directory(program);
  EXPECT_EQ(DataDirFor(program, false, data.c_str(), "/nowhere"), program);
  // Neither data nor the quill folder inside it exists yet, so both levels have to be created.
  EXPECT_EQ(DataDirFor(program, true, data.c_str(), "/nowhere"), data + "/quill/");
  EXPECT_TRUE(std::filesystem::is_directory(data + "/quill"));
  struct stat st {};
  ASSERT_EQ(stat((data + "/quill").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the user's records are private";

  // The marker file alone now sends the same call, which gave the program folder above, to the
  // user's folder.
  WriteBytes(program + kInstalledMarker, "");
  EXPECT_EQ(DataDirFor(program, false, data.c_str(), "/nowhere"), data + "/quill/");
  // A user folder that cannot be made: the program's own after all.
  WriteBytes(dir / "file", "");
  // The Xdg value names a regular file, so no folder can be made beneath it. The result is the
  // program folder even though the marker is still there.
  EXPECT_EQ(DataDirFor(program, false, (dir / "file").c_str(), "/nowhere"), program);
}

}  // namespace
}  // namespace quill::posix
