#pragma once
// A file read through one large buffer. The decoder reads a few bytes per MPEG frame, which
// unbuffered costs two system calls per frame: a 60-minute song has 150,000 frames, and its
// exact-length scan reads them all.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

class TBufferedFile {
public:
    // Raises EMCIDeviceError naming the file and the system's reason when it cannot be opened.
    explicit TBufferedFile(const std::string& fileName);
    ~TBufferedFile();
    TBufferedFile(const TBufferedFile&) = delete;
    TBufferedFile& operator=(const TBufferedFile&) = delete;

    // As read(2) and lseek(2); the decoder's reader callbacks.
    ssize_t Read(void* destination, size_t count);
    off_t Seek(off_t offset, int whence);

private:
    int fd_ = -1;
    std::vector<char> buffer_;
    size_t begin_ = 0;  // the unread part of the buffer is [begin_, end_)
    size_t end_ = 0;
    off_t filePos_ = 0;  // the file offset of buffer_[end_]
};
