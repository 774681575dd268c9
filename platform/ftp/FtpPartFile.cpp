/*
 * Collects a download in a temporary file that takes the target's name only when complete. An open
 * fd_ marks the file as unfinished: the destructor then closes and removes it, while Commit sets
 * fd_ to -1, after which Discard does nothing.
 */
#include "platform/ftp/FtpPartFile.h"

#include "platform/core/Exceptions.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& name, int error)
{
    throw EInOutError(what + " " + name + ": " + std::strerror(error));
}
}  // namespace

TFtpPartFile::TFtpPartFile(const std::string& target) : target_(target)
{
    // A unique name beside the target, so the rename stays within one file system.
    static std::atomic<unsigned> counter = 0;
    const std::string stem = target + ".part-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName_ = stem + std::to_string(++counter);
        // O_EXCL makes open fail on an existing file instead of reusing it. Only that case,
        // EEXIST, is worth trying the next number.
        fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
        if (errno != EEXIST) break;
    }
    Fail("Cannot create file", target, errno);
}

TFtpPartFile::~TFtpPartFile()
{
    Discard();
}

void TFtpPartFile::Discard()
{
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    std::remove(tempName_.c_str());
}

void TFtpPartFile::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail("Write error in file", target_, errno);
        // write may take fewer bytes than asked, so the loop goes on with the rest.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void TFtpPartFile::Commit()
{
    int error = 0;
    // Flushed before the rename, so the target's name does not pass to data still unwritten.
    if (::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (error != 0) {
        std::remove(tempName_.c_str());
        Fail("Write error in file", target_, error);
    }
    if (std::rename(tempName_.c_str(), target_.c_str()) != 0) {
        error = errno;
        std::remove(tempName_.c_str());
        Fail("Cannot replace file", target_, error);
    }
}
