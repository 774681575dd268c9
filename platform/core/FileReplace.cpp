#include "platform/core/FileReplace.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* TempPrefix = ".cantovia-";
constexpr const char* TempSuffix = ".tmp";
constexpr std::size_t TempRandomLength = 10;
constexpr int MaxLinkHops = 40;  // as the kernel's own limit for a path

[[noreturn]] void CannotCreate(const std::string& name)
{
    throw CannotCreateFileError(name);
}

struct TPlace {
    std::string folder;
    std::string base;
};

TPlace SplitPath(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Follows symbolic links at the end of the path to the file they name (which need not exist
// yet). A relative link counts from the folder of the link itself. False on a loop or an
// unreadable link.
bool ResolveLinks(std::string& path)
{
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return false;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : SplitPath(path).folder + "/" + target;
    }
    return false;
}

}  // namespace

std::string TFileReplacement::RandomTempName()
{
    static constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    unsigned char bytes[TempRandomLength];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Only unguessable, not unique, is lost: the exclusive creation still holds.
        auto seed = static_cast<unsigned long long>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<unsigned long long>(::getpid()) << 32);
        for (auto& b : bytes) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string name = TempPrefix;
    for (unsigned char b : bytes) name.push_back(Digits[b % 36]);
    return name + TempSuffix;
}

namespace {

// Removes the temporary files that killed runs left in the folder: of the program's own
// pattern, regular files, old enough to be past a writer's start, and locked by no writer.
void RemoveLeftovers(int folderFd)
{
    // A descriptor of its own: a duplicate would share the reading position.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsReplacementTempName(entry->d_name)) continue;
        const int fd =
            ::openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime >= ReplacementTempStaleSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, entry->d_name, 0);
        ::close(fd);  // the lock goes with it
    }
    ::closedir(dir);
}

}  // namespace

EInOutError CannotCreateFileError(const std::string& fileName)
{
    return EInOutError("Cannot create file " + fileName);
}

bool IsReplacementTempName(const std::string& name)
{
    const std::size_t prefix = std::strlen(TempPrefix), suffix = std::strlen(TempSuffix);
    if (name.size() != prefix + TempRandomLength + suffix) return false;
    if (name.compare(0, prefix, TempPrefix) != 0) return false;
    if (name.compare(prefix + TempRandomLength, suffix, TempSuffix) != 0) return false;
    for (std::size_t i = prefix; i < prefix + TempRandomLength; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

TFileReplacement::TFileReplacement(const std::string& fileName, TTempNameSource tempNames)
    : name_(fileName)
{
    std::string path = fileName;
    if (!ResolveLinks(path)) CannotCreate(name_);
    const TPlace place = SplitPath(path);
    base_ = place.base;
    if (base_.empty() || base_ == "." || base_ == "..") CannotCreate(name_);
    folderFd_ = ::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) CannotCreate(name_);

    // Nothing is created or removed before the old file is known to be the user's to replace.
    // The access test asks the kernel, so ACLs, read-only mounts and immutable files count.
    struct stat old {};
    const bool exists = ::fstatat(folderFd_, base_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    bool replaceable = !exists && errno == ENOENT;
    if (exists)
        replaceable =
            S_ISREG(old.st_mode) && ::faccessat(folderFd_, base_.c_str(), W_OK, AT_EACCESS) == 0;
    if (!replaceable) {
        Discard();
        CannotCreate(name_);
    }

    RemoveLeftovers(folderFd_);

    for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
        temp_ = tempNames();
        // Created with no rights for others until the old file's bits are set below.
        fd_ = ::openat(folderFd_, temp_.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        Discard();
        CannotCreate(name_);
    }
    ::flock(fd_, LOCK_EX | LOCK_NB);  // marks the file as being written; see RemoveLeftovers
    if (exists) {
        // The owner can only be kept by a privileged user, the group within one's own groups;
        // what is refused becomes the writer's own, as for a new file.
        if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
            ::fchown(fd_, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd_, static_cast<uid_t>(-1), old.st_gid);
        if (::fchmod(fd_, old.st_mode & 07777) != 0) {
            Discard();
            CannotCreate(name_);
        }
    }
}

TFileReplacement::~TFileReplacement()
{
    Discard();
}

void TFileReplacement::Discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlinkat(folderFd_, temp_.c_str(), 0);
        fd_ = -1;
    }
    if (folderFd_ >= 0) {
        ::close(folderFd_);
        folderFd_ = -1;
    }
}

void TFileReplacement::Write(const char* data, std::size_t size)
{
    if (const int error = WriteAllBytes(fd_, data, size); error != 0) {
        Discard();
        RaiseInOutError("Write error in file", name_, error);
    }
}

void TFileReplacement::Commit()
{
    if (fd_ < 0) RaiseInOutError("Write error in file", name_, EBADF);
    if (::fsync(fd_) != 0) {
        const int error = errno;
        Discard();
        RaiseInOutError("Write error in file", name_, error);
    }
    // Renamed while still open, so the lock holds until the file has its real name.
    if (::renameat(folderFd_, temp_.c_str(), folderFd_, base_.c_str()) != 0) {
        const int error = errno;
        Discard();
        RaiseInOutError("Cannot replace file", name_, error);
    }
    int error = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    // The rename is on disk only once the folder is; a file system that cannot sync a
    // folder (EINVAL) has nothing more to do.
    if (::fsync(folderFd_) != 0 && errno != EINVAL && error == 0) error = errno;
    Discard();
    if (error != 0) RaiseInOutError("Write error in file", name_, error);
}
