#include "platform/sdl/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quill {
namespace {

constexpr char kRaise[] = "raise\n";
constexpr char kAck[] = "ok\n";
constexpr int kAnswerWaitMs = 1000;

bool PeerIsUs(int fd) {
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return cred.uid == getuid();
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof(addr));
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Reads up to n bytes, waiting at most ms for them to arrive.
ssize_t ReadWithin(int fd, char* buf, size_t n, int ms) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do r = poll(&p, 1, ms);
  while (r < 0 && errno == EINTR);
  if (r <= 0) return -1;
  ssize_t got;
  do got = recv(fd, buf, n, MSG_DONTWAIT);
  while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

SingleInstance::SingleInstance(std::string dir) : dir_(std::move(dir)) {}

SingleInstance::~SingleInstance() {
  if (listenFd_ >= 0) {
    close(listenFd_);
    // Still holding the lock, so the socket is ours to remove.
    unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

std::string SingleInstance::DefaultDir() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return runtime;
  return "/tmp/quill-" + std::to_string(getuid());
}

std::string SingleInstance::DisplayKey(const char* display) {
  if (display == nullptr || display[0] == '\0') return "none";
  std::string d = display;
  // ":0" and ":0.0" are the same server.
  const size_t colon = d.rfind(':');
  if (colon != std::string::npos) {
    const size_t dot = d.find('.', colon);
    if (dot != std::string::npos) d.erase(dot);
  }
  std::string key;
  for (char c : d) key += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
  return key.substr(0, 40);
}

bool SingleInstance::PrepareDir(const std::string& dir) {
  if (dir.empty()) return false;
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // O_NOFOLLOW|O_DIRECTORY: a symlink planted in /tmp is refused, not followed.
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
  if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0700) == 0;
  close(fd);
  return ok;
}

SingleInstance::Result SingleInstance::Acquire() {
  if (dir_.empty()) {
    dir_ = DefaultDir();
    // A runtime directory that is not ours (a shell after su) falls back to /tmp.
    if (!PrepareDir(dir_)) dir_ = "/tmp/quill-" + std::to_string(getuid());
  }
  if (!PrepareDir(dir_)) return Result::Unavailable;
  // One copy per user and display: a copy on another X display could not be
  // brought forward on this one.
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0') display = std::getenv("WAYLAND_DISPLAY");
  const std::string name = dir_ + "/quill-TypingFennika-" + DisplayKey(display);
  socketPath_ = name + ".sock";
  sockaddr_un addr{};
  if (!FillAddress(socketPath_, addr)) return Result::Unavailable;

  const std::string lockPath = name + ".lock";
  lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  struct stat st {};
  if (lockFd_ < 0 || fstat(lockFd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    if (lockFd_ >= 0) close(lockFd_);
    lockFd_ = -1;
    return Result::Unavailable;
  }
  if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    // The lock is held for the whole life of a running copy, even while it is
    // still starting and not yet listening: a copy exists either way.
    close(lockFd_);
    lockFd_ = -1;
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (TellRunningCopy()) break;
      usleep(50 * 1000);
    }
    return Result::HandedOver;
  }

  // We hold the lock, so a socket left behind belongs to a copy that died.
  unlink(socketPath_.c_str());
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return Result::First;
  const mode_t old = umask(077);
  const bool bound = bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
  umask(old);
  if (!bound || listen(listenFd_, 4) != 0) {
    close(listenFd_);
    listenFd_ = -1;
  }
  return Result::First;
}

bool SingleInstance::TellRunningCopy() {
  sockaddr_un addr{};
  if (!FillAddress(socketPath_, addr)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && PeerIsUs(fd) &&
            send(fd, kRaise, sizeof(kRaise) - 1, MSG_NOSIGNAL) ==
                static_cast<ssize_t>(sizeof(kRaise) - 1);
  if (ok) {
    // The answer only tells us the request arrived; the copy raises itself either way.
    char buf[8];
    ReadWithin(fd, buf, sizeof(buf), kAnswerWaitMs);
  }
  close(fd);
  return ok;
}

int SingleInstance::PollRaiseRequests() {
  if (listenFd_ < 0) return 0;
  int raises = 0;
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (PeerIsUs(fd)) {
      char buf[16];
      // The sender writes right after connecting; a short wait covers the gap.
      const ssize_t got = ReadWithin(fd, buf, sizeof(buf), 100);
      if (got >= static_cast<ssize_t>(sizeof(kRaise) - 1) &&
          std::memcmp(buf, kRaise, sizeof(kRaise) - 1) == 0) {
        ++raises;
        send(fd, kAck, sizeof(kAck) - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      }
    }
    close(fd);
  }
  return raises;
}

}  // namespace quill
