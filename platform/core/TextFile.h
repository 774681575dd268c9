#pragma once
// Line-oriented single-byte text files, the one reader and writer of the program.
// Reading: a line ends at LF or CR LF, a CR that no LF follows is dropped, a Ctrl-Z at the
// start of a line ends the file. Writing: every line ends with CR LF, and the file is
// replaced whole by TFileReplacement, so a failed write keeps the old file.
// All errors raise EInOutError with the file's name in the text.
#include "platform/core/FileReplace.h"

#include <cstdio>
#include <string>
#include <vector>

// What a CR that no LF follows does: dropped, or the end of the line (for files whose lines
// are key=value settings, where a hand-edited file with CR line ends must not run together).
enum class TLoneCr { Dropped, EndsLine };

class TTextReader {
public:
    // Raises EInOutError if it can't open.
    explicit TTextReader(const std::string& fileName, TLoneCr loneCr = TLoneCr::Dropped);
    // Reads the bytes of a file already in memory, which must outlive the reader; fileName
    // only names it in messages.
    TTextReader(const std::string& fileName, const std::string& bytes,
                TLoneCr loneCr = TLoneCr::Dropped);
    ~TTextReader();
    TTextReader(const TTextReader&) = delete;
    TTextReader& operator=(const TTextReader&) = delete;

    // Next line without its end; false at the end of the file.
    bool ReadLine(std::string& line);
    bool Eof();
    // Offset of the first byte not yet read: after ReadLine, the start of the next line.
    long Position();

private:
    std::FILE* file_ = nullptr;
    std::string name_;
    TLoneCr loneCr_;
    bool ended_ = false;
};

std::vector<std::string> ReadTextLines(const std::string& fileName);

// Collects lines and commits them all at once by renaming a temporary file over the target.
class TTextWriter {
public:
    // Raises EInOutError "Cannot create file <name>" where TFileReplacement refuses.
    explicit TTextWriter(const std::string& fileName);
    ~TTextWriter();                                     // an uncommitted file is discarded
    TTextWriter(const TTextWriter&) = delete;
    TTextWriter& operator=(const TTextWriter&) = delete;

    void WriteLine(const std::string& line);
    void Commit();  // flush, close, rename over the target; raises EInOutError on failure

private:
    void Flush();

    TFileReplacement file_;
    std::string buffer_;
};

void WriteTextLines(const std::string& fileName, const std::vector<std::string>& lines);
