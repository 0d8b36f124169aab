// One running copy per user: the first copy holds a lock and listens on a
// private Unix socket; a later copy tells it to come forward and ends.
#pragma once

#include <string>
#include <vector>

namespace quill {

class SingleInstance {
 public:
  enum class Result {
    First,       // no copy runs: this one holds the lock and listens
    HandedOver,  // a running copy was asked to raise itself
    Unavailable  // no private place for the lock: run without the check
  };

  // dir: where the lock and the socket live; empty for the per-user default.
  explicit SingleInstance(std::string dir = {});
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Result Acquire();
  // Accepts waiting connections without blocking; returns how many asked to raise.
  int PollRaiseRequests();
  // Descriptor to wait on for new connections, -1 when not listening.
  int ListenFd() const { return listenFd_; }

  // $XDG_RUNTIME_DIR, or a private directory under /tmp named with the uid.
  static std::string DefaultDir();
  // The part of the socket's name that tells displays apart.
  static std::string DisplayKey(const char* display);
  // Makes sure dir is a real directory owned by us and closed to others.
  static bool PrepareDir(const std::string& dir);

 private:
  bool TellRunningCopy();

  std::string dir_;
  std::string socketPath_;
  int lockFd_ = -1;
  int listenFd_ = -1;
};

}  // namespace quill
