#include "platform/core/TextFile.h"

#include "platform/core/Exceptions.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {
[[noreturn]] void Fail(const std::string& what, const std::string& name, int error)
{
    throw EInOutError(what + " " + name + ": " + std::strerror(error));
}
}  // namespace

TTextReader::TTextReader(const std::string& fileName, TLoneCr loneCr) : name_(fileName), loneCr_(loneCr)
{
    file_ = std::fopen(fileName.c_str(), "rb");
    if (!file_) Fail("Cannot open file", fileName, errno);
}

TTextReader::~TTextReader()
{
    if (file_) std::fclose(file_);
}

bool TTextReader::Eof()
{
    if (ended_) return true;
    const int c = std::getc(file_);
    if (c == EOF && std::ferror(file_)) Fail("Read error in file", name_, errno);
    if (c == EOF || c == 0x1A) {
        ended_ = true;
        return true;
    }
    std::ungetc(c, file_);
    return false;
}

bool TTextReader::ReadLine(std::string& line)
{
    line.clear();
    if (Eof()) return false;
    for (;;) {
        const int c = std::getc(file_);
        if (c == EOF) {
            if (std::ferror(file_)) Fail("Read error in file", name_, errno);
            ended_ = true;
            return true;
        }
        if (c == '\n') return true;
        if (c == '\r') {
            if (loneCr_ == TLoneCr::Dropped) continue;  // part of CR LF, or dropped
            const int next = std::getc(file_);
            if (next != '\n' && next != EOF) std::ungetc(next, file_);
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

std::vector<std::string> ReadTextLines(const std::string& fileName)
{
    TTextReader reader(fileName);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

TTextWriter::TTextWriter(const std::string& fileName) : name_(fileName)
{
    tempName_ = fileName + ".tmp-" + std::to_string(::getpid());
    file_ = std::fopen(tempName_.c_str(), "wb");
    if (!file_) Fail("Cannot create file", fileName, errno);
}

TTextWriter::~TTextWriter()
{
    if (file_) {
        std::fclose(file_);
        std::remove(tempName_.c_str());
    }
}

void TTextWriter::WriteLine(const std::string& line)
{
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fwrite("\r\n", 1, 2, file_) != 2)
        Fail("Write error in file", name_, errno);
}

void TTextWriter::Commit()
{
    std::FILE* f = file_;
    file_ = nullptr;
    const bool written = std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const int error = errno;
    if (std::fclose(f) != 0 || !written) {
        std::remove(tempName_.c_str());
        Fail("Write error in file", name_, error);
    }
    if (std::rename(tempName_.c_str(), name_.c_str()) != 0) {
        const int renameError = errno;
        std::remove(tempName_.c_str());
        Fail("Cannot replace file", name_, renameError);
    }
}

void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines)
{
    TTextWriter writer(fileName);
    for (const auto& line : lines) writer.WriteLine(line);
    writer.Commit();
}
