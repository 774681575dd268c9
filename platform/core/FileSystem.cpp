/*
 * Answers questions about paths and folders through POSIX calls, and supplies the write loop that
 * file replacement relies on. Both folder searches share one directory walk and differ only in the
 * predicate they pass; the file search adds a wildcard test that ignores ASCII case. Failures come
 * back as empty results, false, nullopt or an errno value, not as exceptions of the program's own.
 * Nothing is kept between calls.
 */
#include "platform/core/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Match(const char* n, const char* m)
{
    // Iterative wildcard match with backtracking to the last "*".
    const char* star = nullptr;
    // Where the name is retried after a mismatch; each retry lets the last "*" swallow one more
    // character. For "a.mp3.mp3" against "*.mp3" the first ".mp3" matches too early, and retries
    // move on to the second.
    const char* resume = nullptr;
    while (*n) {
        if (*m == '*') {
            star = m++;
            resume = n;
        } else if (*m == '?' || (*m && Lower(*m) == Lower(*n))) {
            ++m;
            ++n;
        } else if (star) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*m == '*') ++m;
    return *m == 0;
}

// Names come without the folder and in readdir order, which is unsorted. A folder that cannot be
// opened gives an empty list, the same as an empty one.
template <typename Keep>
std::vector<std::string> ListFolder(const std::string& folder, Keep keep)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return names;
    std::string base = folder;
    if (!base.empty() && base.back() != PathDelim) base += PathDelim;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool isDir = entry->d_type == DT_DIR;
        bool isFile = entry->d_type == DT_REG;
        // Some file systems report no type, and a link must count as what it points to; stat
        // settles both, and a dangling link is skipped.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st{};
            if (::stat((base + name).c_str(), &st) != 0) continue;
            isDir = S_ISDIR(st.st_mode);
            isFile = S_ISREG(st.st_mode);
        }
        if (keep(name, isDir, isFile)) names.push_back(name);
    }
    ::closedir(dir);
    return names;
}
}  // namespace

bool FileExists(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MatchesMask(const std::string& name, const std::string& mask)
{
    if (mask == "*.*" || mask == "*") return true;
    // "*." selects names without any dot; the general matcher would instead demand a dot at the
    // end.
    if (mask == "*.") return name.find('.') == std::string::npos;
    return Match(name.c_str(), mask.c_str());
}

std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask)
{
    return ListFolder(folder, [&](const std::string& name, bool, bool isFile) {
        return isFile && MatchesMask(name, mask);
    });
}

std::vector<std::string> FindSubfolders(const std::string& folder)
{
    return ListFolder(folder, [](const std::string& name, bool isDir, bool) {
        return isDir && name[0] != '.';
    });
}

std::optional<std::time_t> FileModificationTime(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtime;
}

// "/m/a.mp3" gives "/m", "/a.mp3" gives "/", and a bare "a.mp3" gives "", which ListFolder reads
// as the current folder.
std::string ExtractFileDir(const std::string& path)
{
    const auto slash = path.rfind(PathDelim);
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string ExtractFileName(const std::string& path)
{
    const auto slash = path.rfind(PathDelim);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExecutableDir()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the length must come from n.
    return ExtractFileDir(std::string(buffer, static_cast<size_t>(n)));
}

int WriteAllBytes(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes is reported as a full disk; looping on it might never end. The
        // error is returned by value, so a caller's cleanup cannot overwrite it.
        if (written <= 0) return written < 0 ? errno : ENOSPC;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}
