// File services that both platforms share: bounded reads, atomic replacement
// of one file or of a group of files, removal of the temporaries an
// interrupted save left behind, and the choice of the folder the program
// writes into.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace quill::posix {

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads a regular file whole when it holds at most maxBytes. Never holds more
// than maxBytes + 1 bytes, even for a file that grows while it is read. On
// anything but Ok the buffer is left as it was.
ReadStatus ReadFileBounded(const std::string& path, size_t maxBytes, std::string& bytes);

// Replaces every file of the group or none: each is written to a temporary
// beside it and flushed; only when all are written are they renamed into
// place, and a rename that fails puts back the files already replaced.
bool WriteFilesAtomic(const std::vector<FileWrite>& files);

// The temporaries of WriteFilesAtomic are named <file>.tmp<pid>-<n>.
// True when `name` is one of them for one of the program's files (a name that
// starts with "Quill"); `pid` receives the writer's process id.
bool IsTemporaryName(std::string_view name, long& pid);
// Removes the temporaries in `dir` whose writer no longer runs; returns how many.
int RemoveStaleTemporaries(const std::string& dir);

// A folder that exists and that this process may create files in.
bool DirectoryWritable(const std::string& dir);
// Creates the folder and its missing parents (new ones private to the user).
bool MakeDirectories(const std::string& dir);

// An installed copy carries this file beside the program.
constexpr const char* kInstalledMarker = "installed.txt";

// Where the files the program writes live: beside the program for a portable
// copy whose folder is writable; otherwise $XDG_DATA_HOME/quill, or
// ~/.local/share/quill when that is unset or not absolute. Empty when no home
// is known. With a trailing separator.
std::string ChooseDataDir(const std::string& programDir, bool portableAndWritable,
                          const char* xdgDataHome, const char* home);

// The choice above for a program folder: portable when it carries no marker,
// is writable and is not to be taken as read-only. The user's folder is
// created when it is missing; when it cannot be made (or no home is known)
// the program folder is used after all.
std::string DataDirFor(const std::string& programDir, bool takeAsReadOnly, const char* xdgDataHome,
                       const char* home);

}  // namespace quill::posix
