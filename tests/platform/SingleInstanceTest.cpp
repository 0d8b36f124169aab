/*
 * Checks that a second start on the same display hands over to the copy already running. The first
 * Acquire listens on a Unix socket in a private directory; a later one connects, asks for a raise
 * and reports HandedOver. The running copy sees such requests only when PollRaiseRequests is
 * called, so the tests run the second copy on another thread and poll meanwhile. The socket's name
 * contains a key made from DISPLAY, which separates the displays. Tests that change the
 * environment put it back at the end.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/sdl/SingleInstance.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using Result = SingleInstance::Result;

// Gives each test a fresh base directory. dir_ is only a name below it and is not created here, so
// the code under test has to make it.
class InstanceDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string and not a literal.
    std::string tmpl = (fs::temp_directory_path() / "quill-instance-XXXXXX").string();
    base_ = mkdtemp(tmpl.data());
    dir_ = base_ + "/run";
  }
  void TearDown() override {
    // With an error code, a failed clean-up is ignored and does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  // Polls the running copy until the second one's request arrived.
  int RaisesDuring(SingleInstance& running, std::future<Result>& second) {
    int raises = 0;
    while (second.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
      raises += running.PollRaiseRequests();
    // A request can arrive between the last poll and the moment the second copy finishes, so one
    // more poll picks it up.
    return raises + running.PollRaiseRequests();
  }
  std::string base_;
  std::string dir_;
};

TEST_F(InstanceDir, SecondCopyAsksTheFirstToRaiseAndHandsOver) {
  SingleInstance first(dir_);
  ASSERT_EQ(first.Acquire(), Result::First);
  EXPECT_GE(first.ListenFd(), 0);
  EXPECT_EQ(first.PollRaiseRequests(), 0);

  // Acquire runs on its own thread because the first copy answers only while this thread polls it.
  auto second = std::async(std::launch::async, [&] { return SingleInstance(dir_).Acquire(); });
  EXPECT_EQ(RaisesDuring(first, second), 1);
  EXPECT_EQ(second.get(), Result::HandedOver);

  // The directory is private to us.
  struct stat st {};
  // lstat looks at the entry itself, so a symlink would not pass for the directory.
  ASSERT_EQ(lstat(dir_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstanceDir, AfterTheFirstEndsTheNextStartRunsAgain) {
  {
    // Leaving this block destroys the first copy, which must free its place for the next start.
    SingleInstance first(dir_);
    ASSERT_EQ(first.Acquire(), Result::First);
  }
  SingleInstance again(dir_);
  EXPECT_EQ(again.Acquire(), Result::First);
  auto third = std::async(std::launch::async, [&] { return SingleInstance(dir_).Acquire(); });
  EXPECT_EQ(RaisesDuring(again, third), 1);
  EXPECT_EQ(third.get(), Result::HandedOver);
}

TEST_F(InstanceDir, StaleSocketOfACrashedCopyIsReplaced) {
  // bind does not create directories, so this one must exist before the socket is made by hand.
  ASSERT_TRUE(SingleInstance::PrepareDir(dir_));
  // A socket file nobody listens on, as a killed copy leaves it.
  const std::string path =
      dir_ + "/quill-TypingFennika-" + SingleInstance::DisplayKey(std::getenv("DISPLAY")) + ".sock";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // Closing the descriptor leaves the socket's name on disk, but connecting to it is now refused.
  // That is how a dead copy differs from a running one.
  close(fd);
  ASSERT_TRUE(fs::exists(path));

  SingleInstance first(dir_);
  ASSERT_EQ(first.Acquire(), Result::First);
  ASSERT_GE(first.ListenFd(), 0);
  auto second = std::async(std::launch::async, [&] { return SingleInstance(dir_).Acquire(); });
  EXPECT_EQ(RaisesDuring(first, second), 1);
  EXPECT_EQ(second.get(), Result::HandedOver);
}

TEST_F(InstanceDir, StrangersAndOtherWordsAreNoRaise) {
  SingleInstance first(dir_);
  ASSERT_EQ(first.Acquire(), Result::First);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, (dir_ + "/quill-TypingFennika-" +
                              SingleInstance::DisplayKey(std::getenv("DISPLAY")) + ".sock")
                                 .c_str());
  // The connection succeeds before the first copy accepts it, because the kernel queues it on the
  // listening socket. No second thread is needed here.
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // A complete line, but not the word that asks for a raise, so the poll below must count nothing.
  ASSERT_EQ(write(fd, "quit\n", 5), 5);
  EXPECT_EQ(first.PollRaiseRequests(), 0);
  close(fd);
}

TEST_F(InstanceDir, UnsafeDirectoriesAreRefused) {
  // A symlink planted where the directory should be.
  fs::create_directory(base_ + "/elsewhere");
  fs::create_directory_symlink(base_ + "/elsewhere", dir_);
  EXPECT_FALSE(SingleInstance::PrepareDir(dir_));
  SingleInstance viaLink(dir_);
  // Without a directory it may use, Acquire answers Unavailable, which is neither First nor
  // HandedOver.
  EXPECT_EQ(viaLink.Acquire(), Result::Unavailable);
  EXPECT_TRUE(fs::is_empty(base_ + "/elsewhere"));

  // Our own directory left open to others is closed again.
  const std::string open = base_ + "/open";
  fs::create_directory(open);
  // The mode passed at creation is narrowed by the umask, so an explicit chmod is needed to open
  // the directory to everyone.
  chmod(open.c_str(), 0777);
  EXPECT_TRUE(SingleInstance::PrepareDir(open));
  struct stat st {};
  ASSERT_EQ(stat(open.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Somebody else's directory is not used (only root can set this up).
  if (geteuid() == 0) {
    const std::string foreign = base_ + "/foreign";
    fs::create_directory(foreign);
    // Plain numbers work here even if no such user exists.
    ASSERT_EQ(chown(foreign.c_str(), 12345, 12345), 0);
    EXPECT_FALSE(SingleInstance::PrepareDir(foreign));
  }
  EXPECT_FALSE(SingleInstance::PrepareDir(""));
}

TEST_F(InstanceDir, CopiesOnOtherDisplaysAreLeftAlone) {
  // A screen number after the display is dropped, so :0 and :0.0 share a key. Other unsuitable
  // characters turn into underscores: the six in ../../ become six underscores, so the key cannot
  // lead out of the directory. Null and empty both give none.
  struct {
    const char* Display;
    const char* Key;
  } cases[] = {{":0", "_0"},
               {":0.0", "_0"},
               {":1", "_1"},
               {"host:10.1", "host_10"},
               {"../../x:3", "______x_3"},
               {"wayland-0", "wayland-0"},
               {nullptr, "none"},
               {"", "none"}};
  for (const auto& c : cases)
    EXPECT_EQ(SingleInstance::DisplayKey(c.Display), c.Key) << (c.Display ? c.Display : "null");

  const char* old = std::getenv("DISPLAY");
  const std::string saved = old ? old : "";
  setenv("DISPLAY", ":5", 1);
  SingleInstance first(dir_);
  ASSERT_EQ(first.Acquire(), Result::First);
  // Both copies use the same directory, so only the display in the socket's name keeps them apart.
  setenv("DISPLAY", ":6", 1);
  SingleInstance other(dir_);
  EXPECT_EQ(other.Acquire(), Result::First);
  EXPECT_EQ(first.PollRaiseRequests(), 0);
  // An unset variable is not the same as an empty one, so it is unset again if it was missing
  // before.
  if (old)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

TEST_F(InstanceDir, DefaultPlaceIsPerUser) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SingleInstance::DefaultDir(), "/tmp/quill-" + std::to_string(getuid()));
  // The directory need not exist, since only the choice of the path is tested.
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(SingleInstance::DefaultDir(), "/run/user/4242");
  setenv("XDG_RUNTIME_DIR", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(SingleInstance::DefaultDir(), "/tmp/quill-" + std::to_string(getuid()));
  if (old)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace quill
