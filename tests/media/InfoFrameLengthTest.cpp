// The length taken from the info frame is the scan's, to the frame, on every kind of file
// lame makes and on files changed after encoding; where the file does not bear the info
// frame out, the decoder scans.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/media/Mp3InfoFrame.h"
#include "platform/media/Mpg123Decoder.h"
#include "tests/media/Mp3Fixtures.h"
#include "tests/support/TempFolder.h"

namespace {
using TChange = std::function<std::string(const std::string& mp3)>;

// Where the info frame's "Xing"/"Info" stands in a file without an ID3v2 tag.
size_t XingAt(const std::string& mp3)
{
    for (size_t at = 4; at + 4 < 64; ++at)
        if (mp3.compare(at, 4, "Xing") == 0 || mp3.compare(at, 4, "Info") == 0) return at;
    throw std::runtime_error("no info frame");
}

void PutBigEndian32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

uint32_t BigEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::string Unchanged(const std::string& mp3)
{
    return mp3;
}

std::string Id3v1Appended(const std::string& mp3)
{
    return mp3 + "TAG" + std::string(125, ' ');
}

std::string Id3v2Prepended(const std::string& mp3)
{
    return Id3v2Tag(4096) + mp3;
}

// The stated frame count one more than the file holds (the LAME checksum no longer fits).
std::string FrameCountRaised(const std::string& mp3)
{
    std::string bytes = mp3;
    const size_t frames = XingAt(mp3) + 8;
    PutBigEndian32(bytes, frames, BigEndian32(mp3, frames) + 1);
    return bytes;
}

// "Xing"/"Info" overwritten: the frame is then an ordinary (silent) audio frame.
std::string TagNameDamaged(const std::string& mp3)
{
    std::string bytes = mp3;
    bytes[XingAt(mp3) + 3] = 'x';
    return bytes;
}

// The LAME extension blanked: a plain Xing header without delay and padding.
std::string LameExtensionBlanked(const std::string& mp3)
{
    std::string bytes = mp3;
    const size_t extension = XingAt(mp3) + 8 + 4 + 4 + 100 + 4;
    std::fill(bytes.begin() + static_cast<long>(extension),
              bytes.begin() + static_cast<long>(extension + 36), '\0');
    return bytes;
}

std::string CutShort(const std::string& mp3)
{
    return mp3.substr(0, mp3.size() - 3000);
}

std::string TwoSongsJoined(const std::string& mp3)
{
    return mp3 + mp3;
}

struct TLengthCase {
    const char* name;
    TToneSpec spec;
    TChange change;
    bool fromInfoFrame;  // the info frame's count is taken, no scan
};

const TLengthCase kCases[] = {
    {"Cbr", {44100, 2, 2.0, "-b 128"}, Unchanged, true},
    {"Vbr", {44100, 2, 2.0, "-V 2"}, Unchanged, true},
    {"Abr", {44100, 2, 2.0, "--abr 160"}, Unchanged, true},
    {"VbrMono22k", {22050, 1, 2.0, "-V 4"}, Unchanged, true},
    {"VbrStereo32k", {32000, 2, 2.0, "-V 5"}, Unchanged, true},
    {"CbrStereo48k", {48000, 2, 2.0, "-b 128"}, Unchanged, true},
    {"VbrWithId3v1", {44100, 2, 2.0, "-V 2"}, Id3v1Appended, true},
    {"VbrWithId3v2", {44100, 2, 2.0, "-V 2"}, Id3v2Prepended, true},
    {"PlainXingHeader", {44100, 2, 2.0, "-V 2"}, LameExtensionBlanked, true},
    {"CbrWithoutHeader", {44100, 2, 2.0, "-t -b 128"}, Unchanged, false},
    {"VbrWithoutHeader", {44100, 2, 2.0, "-t -V 2"}, Unchanged, false},
    {"FreeFormat", {44100, 2, 2.0, "--freeformat -b 200"}, Unchanged, false},
    {"FrameCountDamaged", {44100, 2, 2.0, "-V 2"}, FrameCountRaised, false},
    {"HeaderNameDamaged", {44100, 2, 2.0, "-V 2"}, TagNameDamaged, false},
    {"CutShortAfterEncoding", {44100, 2, 2.0, "-V 2"}, CutShort, false},
    {"TwoSongsJoined", {44100, 2, 2.0, "-b 128"}, TwoSongsJoined, false},
};

void PrintTo(const TLengthCase& c, std::ostream* out)
{
    *out << c.name;
}

class InfoFrameLengthTest : public testing::TestWithParam<TLengthCase> {
protected:
    void SetUp() override
    {
        const std::string encoded = folder / "encoded.mp3";
        MakeToneMp3(encoded, GetParam().spec);
        WriteBytes(path, GetParam().change(ReadBytes(encoded)));
    }
    TempFolder folder;
    std::string path = folder / "song.mp3";
};

TEST_P(InfoFrameLengthTest, LengthIsTheScansAndTheDecodersEnd)
{
    TMpg123Decoder opened(path);
    TMpg123Decoder scanned(path, TLengthSource::Scan);
    EXPECT_EQ(opened.LengthFromInfoFrame(), GetParam().fromInfoFrame);
    EXPECT_FALSE(scanned.LengthFromInfoFrame());
    EXPECT_EQ(opened.LengthFrames(), scanned.LengthFrames());
    EXPECT_EQ(opened.Rate(), scanned.Rate());
    // Decoding from the start ends exactly at the length.
    std::vector<float> chunk(4096 * TMpg123Decoder::kChannels);
    int64_t decoded = 0;
    for (int64_t got; (got = opened.Read(chunk.data(), 4096)) > 0;) decoded += got;
    EXPECT_EQ(decoded, opened.LengthFrames());
}

INSTANTIATE_TEST_SUITE_P(Lame, InfoFrameLengthTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InfoFrameCountTest, FilesThatAreNoMp3GiveNoCount)
{
    TempFolder folder;
    const std::string empty = folder / "empty.mp3";
    const std::string text = folder / "text.mp3";
    WriteBytes(empty, "");
    WriteBytes(text, std::string(5000, 'x'));
    EXPECT_FALSE(ConfirmedInfoFrameCount(empty));
    EXPECT_FALSE(ConfirmedInfoFrameCount(text));
    EXPECT_FALSE(ConfirmedInfoFrameCount(folder / "missing.mp3"));
    EXPECT_FALSE(ConfirmedInfoFrameCount(folder.Path()));
}
}  // namespace
