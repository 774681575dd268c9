/*
 * Reads and writes text files line by line, through C stdio on the way in and TFileReplacement on
 * the way out. Eof and ReadLine share ended_, which stays set once the end is seen, so nothing
 * behind it is delivered as a line. Written lines gather in a buffer that goes on in blocks; they
 * reach the target only through Commit, which must come last.
 */
#include "platform/core/TextFile.h"

#include "platform/core/Exceptions.h"

#include <cerrno>

TTextReader::TTextReader(const std::string& fileName, TLoneCr loneCr) : name_(fileName), loneCr_(loneCr)
{
    file_ = std::fopen(fileName.c_str(), "rb");
    if (!file_) RaiseInOutError("Cannot open file", fileName, errno);
}

TTextReader::TTextReader(const std::string& fileName, const std::string& bytes, TLoneCr loneCr)
    : name_(fileName), loneCr_(loneCr)
{
    file_ = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (!file_) RaiseInOutError("Cannot open file", fileName, errno);
}

TTextReader::~TTextReader()
{
    if (file_) std::fclose(file_);
}

// Peeks one byte and puts it back, so Position is unchanged when this gives false. A Ctrl-Z is
// consumed instead, and ended_ keeps the bytes after it from being read.
bool TTextReader::Eof()
{
    if (ended_) return true;
    const int c = std::getc(file_);
    if (c == EOF && std::ferror(file_)) RaiseInOutError("Read error in file", name_, errno);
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
            if (std::ferror(file_)) RaiseInOutError("Read error in file", name_, errno);
            // Eof found at least one byte, so an unended last line still counts: "a\nb" gives "a",
            // then "b", then false.
            ended_ = true;
            return true;
        }
        if (c == '\n') return true;
        if (c == '\r') {
            // "a\rb\n" reads as "ab" here, and as "a" and "b" under EndsLine.
            if (loneCr_ == TLoneCr::Dropped) continue;  // part of CR LF, or dropped
            const int next = std::getc(file_);
            // An LF here completes a CR LF; another byte already belongs to the next line.
            if (next != '\n' && next != EOF) std::ungetc(next, file_);
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
}

long TTextReader::Position()
{
    return std::ftell(file_);
}

std::vector<std::string> ReadTextLines(const std::string& fileName)
{
    TTextReader reader(fileName);
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    return lines;
}

TTextWriter::TTextWriter(const std::string& fileName) : file_(fileName) {}

TTextWriter::~TTextWriter() = default;

void TTextWriter::Flush()
{
    file_.Write(buffer_.data(), buffer_.size());
    buffer_.clear();
}

void TTextWriter::WriteLine(const std::string& line)
{
    constexpr std::size_t FlushSize = 64 * 1024;
    buffer_ += line;
    buffer_ += "\r\n";
    if (buffer_.size() >= FlushSize) Flush();
}

void TTextWriter::Commit()
{
    Flush();
    file_.Commit();
}

void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines)
{
    TTextWriter writer(fileName);
    for (const auto& line : lines) writer.WriteLine(line);
    writer.Commit();
}
