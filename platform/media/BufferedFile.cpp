/*
 * Serves small reads and seeks from one 64 KiB block, going to the system when the block runs out,
 * a seek leaves it or a seek counts from the end of the file. Read copies out of the block and
 * refills it; Seek moves within it where it can. Both rely on filePos_ equalling the descriptor's
 * own offset, so a refill simply continues there.
 */
#include "platform/media/BufferedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace {
constexpr size_t kBufferBytes = 64 * 1024;
}

TBufferedFile::TBufferedFile(const std::string& fileName) : buffer_(kBufferBytes)
{
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw EMCIDeviceError("Cannot play \"" + fileName + "\": " + std::strerror(errno) + ".");
}

TBufferedFile::~TBufferedFile()
{
    ::close(fd_);
}

ssize_t TBufferedFile::Read(void* destination, size_t count)
{
    char* out = static_cast<char*>(destination);
    size_t copied = 0;
    while (copied < count) {
        if (begin_ == end_) {
            ssize_t got;
            do got = ::read(fd_, buffer_.data(), buffer_.size());
            while (got < 0 && errno == EINTR);
            // Bytes already copied are reported instead of the error, since -1 would lose them;
            // the next call reads again.
            if (got < 0) return copied > 0 ? static_cast<ssize_t>(copied) : -1;
            if (got == 0) break;  // end of file
            begin_ = 0;
            end_ = static_cast<size_t>(got);
            filePos_ += got;
        }
        const size_t take = std::min(count - copied, end_ - begin_);
        std::memcpy(out + copied, buffer_.data() + begin_, take);
        begin_ += take;
        copied += take;
    }
    return static_cast<ssize_t>(copied);
}

off_t TBufferedFile::Seek(off_t offset, int whence)
{
    // The caller's offset trails the descriptor's by the unread bytes: with filePos_ 65536, end_
    // 65536 and begin_ 100 it is 100.
    const off_t logical = filePos_ - static_cast<off_t>(end_ - begin_);
    off_t target = offset;
    if (whence == SEEK_CUR) target = logical + offset;
    if (whence == SEEK_CUR || whence == SEEK_SET) {
        // Within what the buffer holds: no system call.
        const off_t bufferStart = filePos_ - static_cast<off_t>(end_);
        // A target equal to filePos_ leaves the block empty, and the next Read refills from there.
        if (target >= bufferStart && target <= filePos_) {
            begin_ = static_cast<size_t>(target - bufferStart);
            return target;
        }
    }
    const off_t result =
        whence == SEEK_END ? ::lseek(fd_, offset, SEEK_END) : ::lseek(fd_, target, SEEK_SET);
    if (result < 0) return result;
    // The block belongs to the old offset, so it is dropped, but only once lseek has succeeded.
    begin_ = end_ = 0;
    filePos_ = result;
    return result;
}
