#include "platform/media/Mp3InfoFrame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {
constexpr int64_t kId3v1Bytes = 128;
constexpr int64_t kId3v2HeaderBytes = 10;
constexpr int kMaxId3v2Tags = 4;        // tags stacked in front of the audio, as some taggers leave
constexpr size_t kXingFieldsBytes = 8;  // "Xing"/"Info" and the flags word
constexpr size_t kLameExtensionBytes = 36;  // its checksum is the last two bytes
constexpr uint32_t kXingFrames = 0x1, kXingBytes = 0x2, kXingToc = 0x4, kXingQuality = 0x8;
// Sync, MPEG version, layer and sample rate: what every frame of one stream shares.
constexpr uint32_t kSameStreamMask = 0xFFFE0C00;

class TFile {
public:
    explicit TFile(const std::string& fileName)
        : fd_(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~TFile()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    std::optional<int64_t> Size() const
    {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
        return static_cast<int64_t>(info.st_size);
    }
    // Exactly `count` bytes at `offset`, or false.
    bool ReadAt(int64_t offset, void* out, size_t count) const
    {
        char* to = static_cast<char*>(out);
        while (count > 0) {
            const ssize_t got = ::pread(fd_, to, count, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            to += got;
            offset += got;
            count -= static_cast<size_t>(got);
        }
        return true;
    }

private:
    int fd_;
};

uint32_t BigEndian32(const unsigned char* p)
{
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// The LAME extension's checksum: CRC-16 (polynomial 0x8005, reflected, start 0).
uint16_t Crc16(const unsigned char* data, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

// One Layer III frame header, as far as frame sizes go.
struct TLayer3Header {
    uint32_t word = 0;
    bool mpeg1 = false;
    bool mono = false;
    int rate = 0;
    int bitrateIndex = 0;
    bool padded = false;
    bool protectedByCrc = false;

    static std::optional<TLayer3Header> Parse(uint32_t word)
    {
        static constexpr int kRates[4][3] = {
            {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
        const int version = (word >> 19) & 3;
        const int rateIndex = (word >> 10) & 3;
        const int bitrateIndex = (word >> 12) & 15;
        // Free format (bitrate 0) has no size from its header: those streams are scanned.
        if ((word & 0xFFE00000) != 0xFFE00000 || version == 1 || ((word >> 17) & 3) != 1 ||
            rateIndex == 3 || bitrateIndex == 0 || bitrateIndex == 15)
            return std::nullopt;
        TLayer3Header header;
        header.word = word;
        header.mpeg1 = version == 3;
        header.mono = ((word >> 6) & 3) == 3;
        header.rate = kRates[version][rateIndex];
        header.bitrateIndex = bitrateIndex;
        header.padded = (word >> 9) & 1;
        header.protectedByCrc = ((word >> 16) & 1) == 0;
        return header;
    }

    int64_t FrameBytes(int index, bool withPadding) const
    {
        static constexpr int kKbps[2][15] = {
            {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
            {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};
        const int64_t samplesPer8 = mpeg1 ? 144 : 72;  // samples per frame / 8 bits
        return samplesPer8 * 1000 * kKbps[mpeg1][index] / rate + (withPadding ? 1 : 0);
    }
    int64_t FrameBytes() const { return FrameBytes(bitrateIndex, padded); }
    // Where the Xing header starts: after the frame header and the side information.
    size_t XingOffset() const { return 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17)); }
};

// The offset of the first byte after the ID3v2 tags at the start of the file.
std::optional<int64_t> AudioStart(const TFile& file, int64_t size)
{
    int64_t start = 0;
    for (int tag = 0; tag < kMaxId3v2Tags; ++tag) {
        unsigned char head[kId3v2HeaderBytes];
        if (start + kId3v2HeaderBytes > size || !file.ReadAt(start, head, sizeof head))
            return std::nullopt;
        if (std::memcmp(head, "ID3", 3) != 0) return start;
        if ((head[6] | head[7] | head[8] | head[9]) & 0x80) return std::nullopt;
        const int64_t body = int64_t{head[6]} << 21 | int64_t{head[7]} << 14 |
                             int64_t{head[8]} << 7 | int64_t{head[9]};
        const bool footer = head[5] & 0x10;
        start += kId3v2HeaderBytes + body + (footer ? kId3v2HeaderBytes : 0);
    }
    return std::nullopt;
}

// The offset just after the audio: the file's end, or the start of its ID3v1 tag.
std::optional<int64_t> AudioEnd(const TFile& file, int64_t size)
{
    if (size < kId3v1Bytes) return size;
    char tag[3];
    if (!file.ReadAt(size - kId3v1Bytes, tag, sizeof tag)) return std::nullopt;
    return std::memcmp(tag, "TAG", 3) == 0 ? size - kId3v1Bytes : size;
}

// Whether a frame of the stream ends exactly at `end`, where the last frame of `bytes`
// stated bytes from `firstFrameEnd` on must end.
bool FrameEndsAt(const TFile& file, const TLayer3Header& first, int64_t firstFrameEnd, int64_t end)
{
    const int64_t longest = first.FrameBytes(14, true);
    const int64_t from = std::max(firstFrameEnd, end - longest);
    std::vector<unsigned char> tail(static_cast<size_t>(end - from));
    if (tail.size() < 4 || !file.ReadAt(from, tail.data(), tail.size())) return false;
    for (int index = 1; index <= 14; ++index) {
        for (const bool padded : {false, true}) {
            const int64_t bytes = first.FrameBytes(index, padded);
            const int64_t at = end - bytes - from;
            if (at < 0) continue;
            const auto header = TLayer3Header::Parse(BigEndian32(&tail[static_cast<size_t>(at)]));
            if (header && (header->word & kSameStreamMask) == (first.word & kSameStreamMask) &&
                header->bitrateIndex == index && header->padded == padded)
                return true;
        }
    }
    return false;
}
}  // namespace

std::optional<int64_t> ConfirmedInfoFrameCount(const std::string& fileName)
{
    const TFile file(fileName);
    const std::optional<int64_t> size = file.Size();
    if (!size) return std::nullopt;
    const std::optional<int64_t> start = AudioStart(file, *size);
    const std::optional<int64_t> end = AudioEnd(file, *size);
    if (!start || !end || *start + 4 > *end) return std::nullopt;

    unsigned char word[4];
    if (!file.ReadAt(*start, word, sizeof word)) return std::nullopt;
    const std::optional<TLayer3Header> first = TLayer3Header::Parse(BigEndian32(word));
    if (!first || first->protectedByCrc) return std::nullopt;
    const int64_t frameBytes = first->FrameBytes();
    if (*start + frameBytes > *end) return std::nullopt;
    std::vector<unsigned char> frame(static_cast<size_t>(frameBytes));
    if (!file.ReadAt(*start, frame.data(), frame.size())) return std::nullopt;

    // The decoder takes a frame for an info frame only when the side information before the
    // header is all zero.
    const size_t xing = first->XingOffset();
    if (xing + kXingFieldsBytes > frame.size()) return std::nullopt;
    for (size_t i = 6; i < xing; ++i)
        if (frame[i] != 0) return std::nullopt;
    if (std::memcmp(&frame[xing], "Xing", 4) != 0 && std::memcmp(&frame[xing], "Info", 4) != 0)
        return std::nullopt;
    const uint32_t flags = BigEndian32(&frame[xing + 4]);
    if ((flags & kXingFrames) == 0 || (flags & kXingBytes) == 0) return std::nullopt;
    size_t extension = xing + kXingFieldsBytes + 8 + ((flags & kXingToc) ? 100 : 0) +
                       ((flags & kXingQuality) ? 4 : 0);
    if (extension + 1 > frame.size()) return std::nullopt;
    const int64_t frames = BigEndian32(&frame[xing + kXingFieldsBytes]);
    const int64_t bytes = BigEndian32(&frame[xing + kXingFieldsBytes + 4]);

    // A LAME extension (any non-zero byte there, as the decoder reads it) carries the
    // encoder's delay and padding: it is trusted only with its checksum intact.
    if (frame[extension] != 0) {
        if (extension + kLameExtensionBytes > frame.size()) return std::nullopt;
        const size_t checked = extension + kLameExtensionBytes - 2;
        const uint16_t stored = static_cast<uint16_t>(frame[checked] << 8 | frame[checked + 1]);
        if (Crc16(frame.data(), checked) != stored) return std::nullopt;
    }

    // The stated bytes span the info frame and the audio frames, and end where the file's
    // audio ends; their average is a size this stream's frames can have.
    if (frames < 1 || *start + bytes != *end) return std::nullopt;
    const int64_t audioBytes = bytes - frameBytes;
    if (audioBytes < frames * first->FrameBytes(1, false) ||
        audioBytes > frames * first->FrameBytes(14, true))
        return std::nullopt;
    if (!FrameEndsAt(file, *first, *start + frameBytes, *end)) return std::nullopt;
    return frames;
}
