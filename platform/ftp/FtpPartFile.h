#pragma once
// The local file of one fetch: written into an exclusive temporary file beside its target
// and renamed over the target only by Commit, so a fetch that breaks off keeps the earlier
// file. It replaces the target the way every whole-file rewrite of the program does
// (TFileReplacement): a target the user may not write is refused before the transfer, a link
// stays a link, the mode is kept. Errors raise EInOutError.
#include "platform/core/FileReplace.h"

#include <cstddef>
#include <string>

class TFtpPartFile {
public:
    explicit TFtpPartFile(const std::string& target);  // creates the temporary file
    TFtpPartFile(const TFtpPartFile&) = delete;
    TFtpPartFile& operator=(const TFtpPartFile&) = delete;

    void Write(const char* data, std::size_t size);
    void Commit();  // flush to disk, close, rename over the target

private:
    TFileReplacement file_;  // an uncommitted temporary file goes with it
};
