#pragma once
// The local file of one fetch: written under a temporary name beside its target and renamed
// over the target only by Commit, so a fetch that breaks off keeps the earlier file. An
// uncommitted temporary file is removed when the object goes. Errors raise EInOutError.
#include <cstddef>
#include <string>

class TFtpPartFile {
public:
    explicit TFtpPartFile(const std::string& target);  // creates the temporary file
    ~TFtpPartFile();
    TFtpPartFile(const TFtpPartFile&) = delete;
    TFtpPartFile& operator=(const TFtpPartFile&) = delete;

    void Write(const char* data, std::size_t size);
    void Commit();  // flush to disk, close, rename over the target

private:
    void Discard();

    std::string target_;
    std::string tempName_;
    int fd_ = -1;
};
