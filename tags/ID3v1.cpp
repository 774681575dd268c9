#include "tags/ID3v1.h"

#include "platform/core/AsciiText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr off_t BlockSize = 128;

// Field offsets and widths of the block.
constexpr size_t TitleAt = 3, ArtistAt = 33, AlbumAt = 63, YearAt = 93, CommentAt = 97;
constexpr size_t TextWidth = 30, YearWidth = 4, CommentWidthWithTrack = 28;
constexpr size_t ZeroOrCommentAt = 125, TrackAt = 126, GenreAt = 127;

// No sharing is denied on this system; O_NONBLOCK only keeps a FIFO named like a song from
// stalling the library scan (it changes nothing for regular files).
constexpr int OpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// A name with a zero byte inside would name a different, shorter path.
bool UsableName(const std::string& fileName)
{
    return !fileName.empty() && fileName.find('\0') == std::string::npos;
}

bool HasMarker(const TID3v1Record& block)
{
    return block.Bytes[0] == 'T' && block.Bytes[1] == 'A' && block.Bytes[2] == 'G';
}

// "Attributes to none" on this system: the owner may write the file. Failures are ignored; the
// open that follows reports whether the file can be written. Folders and devices are left alone.
void MakeWritableForOwner(const std::string& fileName)
{
    struct stat info;
    if (stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (info.st_mode & S_IWUSR) return;
    chmod(fileName.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

int OpenForWriting(const std::string& fileName)
{
    if (!UsableName(fileName)) return -1;
    MakeWritableForOwner(fileName);
    int fd;
    do fd = open(fileName.c_str(), O_RDWR | OpenFlags);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteBlockAt(int fd, const TID3v1Record& block, off_t at)
{
    off_t done = 0;
    while (done < BlockSize) {
        const ssize_t n = pwrite(fd, block.Bytes.data() + done, BlockSize - done, at + done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Writes the new block over the last 128 bytes, so a failed save cannot leave the file without
// a tag: when the write falls short the old block is put back as far as it goes.
bool OverwriteTagBlock(const std::string& fileName, const TID3v1Record& block,
                       const TID3v1Record& oldBlock)
{
    const int fd = OpenForWriting(fileName);
    if (fd < 0) return false;
    const off_t at = lseek(fd, -BlockSize, SEEK_END);
    bool ok = at >= 0 && WriteBlockAt(fd, block, at);
    if (!ok && at >= 0) WriteBlockAt(fd, oldBlock, at);
    ok = (close(fd) == 0) && ok;
    return ok;
}

std::string FieldText(const TID3v1Record& block, size_t at, size_t width)
{
    const auto* start = reinterpret_cast<const char*>(block.Bytes.data() + at);
    return TrimControlRight(std::string_view(start, width));
}

void PutText(TID3v1Record& block, size_t at, size_t width, const std::string& text)
{
    std::memcpy(block.Bytes.data() + at, text.data(), std::min(text.size(), width));
}

// Trailing padding goes first, then the cut: a kept text may end in a blank that was followed
// by more characters.
std::string SetterText(const std::string& text, size_t width)
{
    std::string kept = TrimControlRight(text);
    if (kept.size() > width) kept.resize(width);
    return kept;
}

}  // namespace

bool ReadTagBlock(const std::string& fileName, TID3v1Record& block)
{
    if (!UsableName(fileName)) return false;
    int fd;
    do fd = open(fileName.c_str(), O_RDONLY | OpenFlags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    // Seeking to 128 before the end fails for files shorter than a block.
    bool ok = lseek(fd, -BlockSize, SEEK_END) >= 0;
    off_t got = 0;
    while (ok && got < BlockSize) {
        const ssize_t n = read(fd, block.Bytes.data() + got, BlockSize - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            got += n;
    }
    ok = (close(fd) == 0) && ok;
    return ok;
}

bool TruncateTagBlock(const std::string& fileName)
{
    const int fd = OpenForWriting(fileName);
    if (fd < 0) return false;
    const off_t end = lseek(fd, -BlockSize, SEEK_END);
    bool ok = end >= 0 && ftruncate(fd, end) == 0;
    ok = (close(fd) == 0) && ok;
    return ok;
}

bool AppendTagBlock(const std::string& fileName, TID3v1Record block)
{
    const int fd = OpenForWriting(fileName);
    if (fd < 0) return false;
    const off_t size = lseek(fd, 0, SEEK_END);
    bool ok = size >= 0 && WriteBlockAt(fd, block, size);
    // A write that fell short leaves the file as it was rather than with a torn block.
    if (!ok && size >= 0) (void)ftruncate(fd, size);
    ok = (close(fd) == 0) && ok;
    return ok;
}

int DetectTagVersion(const TID3v1Record& block)
{
    const uint8_t b125 = block.Bytes[ZeroOrCommentAt], b126 = block.Bytes[TrackAt];
    const bool v11 = (b125 == 0 && b126 != 0) || (b125 == ' ' && b126 != ' ');
    return v11 ? 2 : 1;
}

TID3v1::TID3v1()
{
    Clear();
}

void TID3v1::Clear()
{
    exists_ = false;
    version_ = 1;
    title_.clear();
    artist_.clear();
    album_.clear();
    year_.clear();
    comment_.clear();
    track_ = 0;
    genre_ = 255;
}

bool TID3v1::Exists() const
{
    return exists_;
}
uint8_t TID3v1::Version() const
{
    return version_;
}
const std::string& TID3v1::Title() const
{
    return title_;
}
const std::string& TID3v1::Artist() const
{
    return artist_;
}
const std::string& TID3v1::Album() const
{
    return album_;
}
const std::string& TID3v1::Year() const
{
    return year_;
}
const std::string& TID3v1::Comment() const
{
    return comment_;
}
uint8_t TID3v1::Track() const
{
    return track_;
}
uint8_t TID3v1::GenreIndex() const
{
    return genre_;
}

void TID3v1::SetTitle(const std::string& text)
{
    title_ = SetterText(text, TextWidth);
}
void TID3v1::SetArtist(const std::string& text)
{
    artist_ = SetterText(text, TextWidth);
}
void TID3v1::SetAlbum(const std::string& text)
{
    album_ = SetterText(text, TextWidth);
}
void TID3v1::SetYear(const std::string& text)
{
    year_ = SetterText(text, YearWidth);
}
void TID3v1::SetComment(const std::string& text)
{
    comment_ = SetterText(text, TextWidth);
}
void TID3v1::SetTrack(uint8_t track)
{
    track_ = track;
}
void TID3v1::SetGenreIndex(uint8_t genre)
{
    genre_ = genre;
}

bool TID3v1::ReadFromFile(const std::string& fileName)
{
    Clear();
    TID3v1Record block;
    if (!ReadTagBlock(fileName, block)) return false;
    if (!HasMarker(block)) return true;
    try {
        exists_ = true;
        version_ = static_cast<uint8_t>(DetectTagVersion(block));
        title_ = FieldText(block, TitleAt, TextWidth);
        artist_ = FieldText(block, ArtistAt, TextWidth);
        album_ = FieldText(block, AlbumAt, TextWidth);
        year_ = FieldText(block, YearAt, YearWidth);
        if (version_ == 1) {
            comment_ = FieldText(block, CommentAt, TextWidth);
        } else {
            comment_ = FieldText(block, CommentAt, CommentWidthWithTrack);
            track_ = block.Bytes[TrackAt];
        }
        genre_ = block.Bytes[GenreAt];
    } catch (...) {  // out of memory: report it as a failed read, never raise it
        Clear();
        return false;
    }
    return true;
}

bool TID3v1::RemoveFromFile(const std::string& fileName)
{
    TID3v1Record block;
    if (!ReadTagBlock(fileName, block)) return false;
    if (!HasMarker(block)) return true;
    return TruncateTagBlock(fileName);
}

bool TID3v1::SaveToFile(const std::string& fileName)
{
    TID3v1Record block;
    block.Bytes.fill(0);
    std::memcpy(block.Bytes.data(), "TAG", 3);
    PutText(block, TitleAt, TextWidth, title_);
    PutText(block, ArtistAt, TextWidth, artist_);
    PutText(block, AlbumAt, TextWidth, album_);
    PutText(block, YearAt, YearWidth, year_);
    PutText(block, CommentAt, TextWidth, comment_);
    // The track alone chooses the layout; with a track the comment keeps 28 characters.
    if (track_ > 0) {
        block.Bytes[ZeroOrCommentAt] = 0;
        block.Bytes[TrackAt] = track_;
    }
    block.Bytes[GenreAt] = genre_;

    TID3v1Record old;
    if (!ReadTagBlock(fileName, old)) return false;
    // A tag is replaced in place rather than cut off and appended, so no failure in between can
    // lose it; a file without one grows by the block.
    if (HasMarker(old)) return OverwriteTagBlock(fileName, block, old);
    return AppendTagBlock(fileName, block);
}
