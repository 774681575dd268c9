/*
 * Passes its calls straight to one TFileReplacement, which does the actual work.
 */
#include "platform/ftp/FtpPartFile.h"

TFtpPartFile::TFtpPartFile(const std::string& target) : file_(target) {}

void TFtpPartFile::Write(const char* data, std::size_t size)
{
    file_.Write(data, size);
}

void TFtpPartFile::Commit()
{
    file_.Commit();
}
