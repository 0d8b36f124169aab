/*
 * Reads and replaces whole files through POSIX calls and finds the folder for the program's data.
 * A save first writes each file to a flushed temporary beside its target, then renames them in
 * turn, and tries to put the earlier ones back if a rename fails. Temporary names carry the
 * process id, by which RemoveStaleTemporaries tells leftovers of ended runs from saves still under
 * way. DataDirFor asks the system for the facts and leaves the choice to ChooseDataDir, which
 * works on its arguments alone.
 */
#include "platform/posix/PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace quill::posix {

namespace {

// WriteTemporary builds names with this and IsTemporaryName parses them; if the two disagree,
// leftovers are no longer found.
constexpr const char* kTemporaryInfix = ".tmp";
constexpr size_t kReadChunk = 65536;

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than it was offered, so the loop goes on from where it stopped.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Gives "." for "a", "/" for "/a" and "/a" for "/a/b", so the result can always be opened as a
// folder.
std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncDirectory(const std::string& dir) {
  const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

// Writes a flushed temporary beside `path`; its name goes to `tmp`.
bool WriteTemporary(const std::string& path, std::string_view bytes, std::string& tmp) {
  int fd = -1;
  // O_EXCL refuses a name that exists, and the next attempt number steps past it: after
  // "x.tmp412-0" comes "x.tmp412-1". Other errors would not go away with a new name, so they end
  // the search at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = path + kTemporaryInfix + std::to_string(getpid()) + "-" + std::to_string(attempt);
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // A replaced file keeps its permissions.
  struct stat old {};
  if (stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  // The data must be on disk before the caller renames, or a crash could leave the final name on
  // an incomplete file.
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close stands first so that it runs even when ok is already false; the other order would leak
  // the descriptor.
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

bool ProcessRuns(long pid) {
  // kill takes zero and negative numbers as process groups, so they are kept away from it.
  if (pid <= 0) return false;
  // Signal 0 only tests for the process; EPERM means that it exists but belongs to another user.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

ReadStatus ReadFileBounded(const std::string& path, size_t maxBytes, std::string& bytes) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the fstat check then
  // turns away whatever is not a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return ReadStatus::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    close(fd);
    return ReadStatus::TooLarge;
  }
  std::string data;
  data.reserve(static_cast<size_t>(st.st_size));
  char buf[kReadChunk];
  for (;;) {
    // One byte more than the bound tells a file that grew since fstat.
    const size_t room = maxBytes + 1 - data.size();
    // data holds at most maxBytes here, so room is at least 1 and a result of 0 really means the
    // end. With a bound of 10 and 10 bytes read, one more byte is asked for: getting it means
    // TooLarge.
    const ssize_t n = read(fd, buf, room < sizeof buf ? room : sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
    if (data.size() > maxBytes) {
      close(fd);
      return ReadStatus::TooLarge;
    }
  }
  close(fd);
  bytes = std::move(data);
  return ReadStatus::Ok;
}

bool WriteFilesAtomic(const std::vector<FileWrite>& files) {
  std::vector<std::string> temporaries;
  auto dropTemporaries = [&](size_t from) {
    for (size_t i = from; i < temporaries.size(); ++i) unlink(temporaries[i].c_str());
  };
  // All temporaries are complete before the first rename, so a full disk shows up while the
  // targets are still untouched.
  for (const FileWrite& f : files) {
    std::string tmp;
    if (!WriteTemporary(f.Path, f.Bytes, tmp)) {
      dropTemporaries(0);
      return false;
    }
    temporaries.push_back(tmp);
  }
  // The old contents, so that a rename failing half-way can put them back.
  std::vector<std::optional<std::string>> old(files.size());
  // A single file needs no copy of its old contents: its one rename either happens or changes
  // nothing.
  if (files.size() > 1) {
    for (size_t i = 0; i < files.size(); ++i) {
      std::string bytes;
      const ReadStatus r = ReadFileBounded(files[i].Path, size_t{64} << 20, bytes);
      if (r == ReadStatus::Ok) {
        old[i] = std::move(bytes);
      } else if (r != ReadStatus::Missing) {
        struct stat st {};
        // A regular file that cannot be kept could not be put back: write none.
        if (lstat(files[i].Path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
          dropTemporaries(0);
          return false;
        }
      }
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (rename(temporaries[i].c_str(), files[i].Path.c_str()) == 0) continue;
    // Temporaries before i have already been renamed away, so only those from i on are left to
    // delete.
    dropTemporaries(i);
    // If the third of three renames fails, files 0 and 1 are undone here. One with no kept
    // contents is removed; the others are rewritten through a temporary and a rename of their own.
    for (size_t k = 0; k < i; ++k) {
      std::string tmp;
      if (!old[k]) {
        unlink(files[k].Path.c_str());
      } else if (WriteTemporary(files[k].Path, *old[k], tmp) &&
                 rename(tmp.c_str(), files[k].Path.c_str()) != 0) {
        unlink(tmp.c_str());
      }
    }
    return false;
  }
  // Make the renames themselves durable.
  std::vector<std::string> synced;
  for (const FileWrite& f : files) {
    const std::string dir = ParentOf(f.Path);
    bool seen = false;
    // Each folder is flushed once, however many of the files it holds.
    for (const std::string& d : synced) seen = seen || d == dir;
    if (!seen) {
      SyncDirectory(dir);
      synced.push_back(dir);
    }
  }
  return true;
}

bool IsTemporaryName(std::string_view name, long& pid) {
  if (name.rfind("Quill", 0) != 0) return false;
  const size_t infix = name.rfind(kTemporaryInfix);
  // At least one character must stand between "Quill" and the infix. "Quill.a.tmp412-0" passes and
  // yields 412; "Quill.tmp412-0" does not.
  if (infix == std::string_view::npos || infix <= 5) return false;
  std::string_view rest = name.substr(infix + std::strlen(kTemporaryInfix));
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return false;
  long value = 0;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) continue;
    if (rest[i] < '0' || rest[i] > '9') return false;
    if (i < dash) {
      // Checked before multiplying, so value stays at or below 1000000009 and fits even a 32-bit
      // long.
      if (value > 100000000) return false;
      value = value * 10 + (rest[i] - '0');
    }
  }
  pid = value;
  return true;
}

int RemoveStaleTemporaries(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return 0;
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  int removed = 0;
  while (const dirent* e = readdir(d)) {
    long pid = 0;
    // A leftover whose process id has since passed to another running process stays until a later
    // sweep.
    if (!IsTemporaryName(e->d_name, pid)) continue;
    // Another copy of the program (on another display) may be saving right now.
    if (pid == getpid() || ProcessRuns(pid)) continue;
    const std::string path = prefix + e->d_name;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0)
      ++removed;
  }
  closedir(d);
  return removed;
}

bool DirectoryWritable(const std::string& dir) {
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && access(dir.c_str(), W_OK) == 0;
}

bool MakeDirectories(const std::string& dir) {
  if (dir.empty()) return false;
  std::string path;
  size_t pos = 0;
  // Makes one level per round: "/a/b" gives an empty path, which is skipped, then "/a", then
  // "/a/b".
  while (pos <= dir.size()) {
    size_t next = dir.find('/', pos);
    if (next == std::string::npos) next = dir.size();
    path = dir.substr(0, next);
    pos = next + 1;
    if (path.empty()) continue;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  // mkdir also reports EEXIST for a plain file, so only this check proves that a folder is there.
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ChooseDataDir(const std::string& programDir, bool portableAndWritable,
                          const char* xdgDataHome, const char* home) {
  auto slashed = [](std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
  };
  if (portableAndWritable) return slashed(programDir);
  // Relative values are to be ignored, as the base directory rules have it.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return slashed(xdgDataHome) + "quill/";
  if (home != nullptr && home[0] == '/') return slashed(home) + ".local/share/quill/";
  // Empty tells DataDirFor that no folder could be chosen, and it falls back to the program
  // folder.
  return "";
}

std::string DataDirFor(const std::string& programDir, bool takeAsReadOnly, const char* xdgDataHome,
                       const char* home) {
  struct stat st {};
  // The marker is appended as it stands, so programDir must end in a slash.
  const bool installed = stat((programDir + kInstalledMarker).c_str(), &st) == 0;
  const bool portable = !takeAsReadOnly && !installed && DirectoryWritable(programDir);
  std::string homeDir = home != nullptr ? home : "";
  // With HOME unset or empty, the user database supplies the home folder.
  if (homeDir.empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
      homeDir = pw->pw_dir;
  }
  const std::string dir = ChooseDataDir(programDir, portable, xdgDataHome, homeDir.c_str());
  if (dir.empty() || !MakeDirectories(dir.substr(0, dir.size() - 1))) return programDir;
  return dir;
}

}  // namespace quill::posix
