#pragma once
// File-system operations of the program: existence tests, search by mask, file dates.
// Names are byte strings; masks ("*.mp3", "data*.*", "*.mp?") match ignoring ASCII case.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

constexpr char PathDelim = '/';

bool FileExists(const std::string& path);       // a regular file (or a link to one)
bool DirectoryExists(const std::string& path);

// True when name matches the mask: "*" any run, "?" one character, ASCII case ignored.
// "*.*" matches every name; "*." matches names without a dot.
bool MatchesMask(const std::string& name, const std::string& mask);

// Names (not paths) of the regular files in folder matching mask, hidden files included,
// in the order the folder lists them. An unreadable or missing folder gives none.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask);

// Names of the subfolders of folder, hidden (dot-) folders left out, "." and ".." left out.
std::vector<std::string> FindSubfolders(const std::string& folder);

// Last modification time, or nullopt when the file does not exist.
std::optional<std::time_t> FileModificationTime(const std::string& path);

// The folder part of a path, without its trailing separator; the file-name part.
std::string ExtractFileDir(const std::string& path);
std::string ExtractFileName(const std::string& path);

// Writes all of data to the descriptor, going on after short and interrupted writes.
// 0 when done, else the failing write's errno (ENOSPC for a write that took nothing).
int WriteAllBytes(int fd, const char* data, std::size_t size);

// The folder of the running executable, without a trailing separator.
std::string ExecutableDir();
