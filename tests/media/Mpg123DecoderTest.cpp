// The decoder on files made by lame: exact lengths, sample-exact seeks, and files it must
// refuse or play to a clean end.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/media/Mpg123Decoder.h"
#include "tests/media/Mp3Fixtures.h"
#include "tests/support/TempFolder.h"

namespace {
struct TEncodingCase {
    const char* name;
    TToneSpec spec;
    bool gaplessHeader;  // lame's header frame tells the exact length
};

// The inner braces fill TToneSpec in its field order: rate, channels, seconds, lame options. The
// third row's -t is what drops the header frame, hence its false.
const TEncodingCase kEncodings[] = {
    {"Cbr128Stereo44k", {44100, 2, 2.0, "-b 128"}, true},
    {"VbrWithHeader", {44100, 2, 2.0, "-V 4"}, true},
    {"CbrWithoutHeader", {44100, 2, 2.0, "-t -b 128"}, false},
    {"Mono22k", {22050, 1, 2.0, "-b 64"}, true},
    {"Stereo48k", {48000, 2, 2.0, "-b 128"}, true},
};

// Samples per MPEG frame: 1152 for MPEG-1 rates, 576 below.
int64_t FrameSamples(int rate)
{
    return rate >= 32000 ? 1152 : 576;
}

// A Read that returns fewer frames than asked for marks the end. A song of exactly 8192 frames
// therefore takes three reads, the last one returning 0. Just the part of `chunk` that was filled
// is appended, because the rest still holds the block before.
std::vector<float> DecodeAll(TMpg123Decoder& decoder)
{
    std::vector<float> samples;
    std::vector<float> chunk(4096 * TMpg123Decoder::kChannels);
    for (;;) {
        const int64_t got = decoder.Read(chunk.data(), 4096);
        samples.insert(samples.end(), chunk.begin(),
                       chunk.begin() + got * TMpg123Decoder::kChannels);
        if (got < 4096) return samples;
    }
}

class EncodingTest : public testing::TestWithParam<TEncodingCase> {
protected:
    void SetUp() override { MakeToneMp3(path, GetParam().spec); }
    TempFolder folder;
    // Built from `folder`, so it must stay declared after it: members are initialised in
    // declaration order.
    std::string path = folder / "tone.mp3";
};

TEST_P(EncodingTest, LengthIsWhatADecodeFromTheStartGives)
{
    const TEncodingCase& c = GetParam();
    TMpg123Decoder decoder(path);
    EXPECT_EQ(decoder.Rate(), c.spec.rate);
    const std::vector<float> samples = DecodeAll(decoder);
    EXPECT_EQ(static_cast<int64_t>(samples.size()) / TMpg123Decoder::kChannels,
              decoder.LengthFrames());
    // With the header the length may be off by at most one MPEG frame: 88200 ± 1152 for two
    // seconds at 44100, 44100 ± 576 at 22050.
    if (c.gaplessHeader)
        EXPECT_LE(std::abs(decoder.LengthFrames() - ToneFrames(c.spec)), FrameSamples(c.spec.rate));
    else
        EXPECT_GT(decoder.LengthFrames(), ToneFrames(c.spec));  // encoder delay and padding stay
}

TEST_P(EncodingTest, SeeksAreSampleExact)
{
    TMpg123Decoder linear(path);
    const std::vector<float> all = DecodeAll(linear);
    const int64_t length = linear.LengthFrames();
    TMpg123Decoder decoder(path);
    std::vector<float> chunk(2048 * TMpg123Decoder::kChannels);
    // The fixed targets sit just before, on and just after the 576 and 1152 frame edges, where an
    // off-by-one would show. The last ones run up to the end, and `length` itself must be accepted
    // as a target.
    for (int64_t target :
         {int64_t{0}, int64_t{1}, int64_t{575}, int64_t{576}, int64_t{1151}, int64_t{1152},
          int64_t{1153}, length / 3, length / 2 + 7, length - 1000, length - 1, length}) {
        ASSERT_TRUE(decoder.Seek(target)) << target;
        // Near the end the read comes up short: 1000 frames from length - 1000, 1 from length - 1
        // and 0 from `length`.
        const int64_t want = std::min<int64_t>(2048, length - target);
        ASSERT_EQ(decoder.Read(chunk.data(), 2048), want) << target;
        float worst = 0;
        // Compares with the same stretch of the straight decode. Both indexes count samples, so
        // the frame target is multiplied by the channel count. At `length` the loop doesn't run
        // and `worst` stays 0.
        for (int64_t i = 0; i < want * TMpg123Decoder::kChannels; ++i)
            worst =
                std::max(worst, std::fabs(chunk[i] - all[target * TMpg123Decoder::kChannels + i]));
        EXPECT_LE(worst, 1e-6f) << "seek to " << target;
    }
}

// The case name becomes the test's suffix, as in Lame/EncodingTest.SeeksAreSampleExact/Mono22k, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Lame, EncodingTest, testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

class OddFileTest : public testing::Test {
protected:
    void SetUp() override { MakeToneMp3(good, {44100, 2, 2.0, "-b 128"}); }
    TempFolder folder;
    std::string good = folder / "good.mp3";
};

TEST_F(OddFileTest, FileCutMidFrameDecodesToItsLastWholeFrame)
{
    const std::string bytes = ReadBytes(good);
    const std::string cut = folder / "cut.mp3";
    // The front of the file survives, including lame's header frame, which was written for the
    // whole song. A length taken from that header alone would equal the full one and fail the
    // checks below.
    WriteBytes(cut, bytes.substr(0, bytes.size() / 2 + 101));
    TMpg123Decoder full(good);
    TMpg123Decoder decoder(cut);
    EXPECT_GT(decoder.LengthFrames(), 0);
    EXPECT_LT(decoder.LengthFrames(), full.LengthFrames());
    EXPECT_EQ(static_cast<int64_t>(DecodeAll(decoder).size()) / TMpg123Decoder::kChannels,
              decoder.LengthFrames());
}

TEST_F(OddFileTest, TagsAtBothEndsAreNotAudio)
{
    // A large ID3v2 tag (a picture, say) in front, and the ID3v1 tag the tag editor writes at
    // the end.
    std::string id3v1 = "TAG" + std::string("Title") + std::string(25, '\0');
    // Pads the 33 bytes so far to 125, and the last three make the 128 of an ID3v1 tag. The
    // explicit count is needed because the literal starts with a zero byte.
    id3v1 += std::string(125 - id3v1.size(), ' ') + std::string("\0\1\xff", 3);
    const std::string tagged = folder / "tagged.mp3";
    WriteBytes(tagged, Id3v2Tag(3 << 20) + ReadBytes(good) + id3v1);
    TMpg123Decoder plain(good);
    TMpg123Decoder decoder(tagged);
    EXPECT_EQ(decoder.LengthFrames(), plain.LengthFrames());
    // Exact float equality is fair here, since both decoders get the same audio bytes.
    EXPECT_EQ(DecodeAll(decoder), DecodeAll(plain));
}
}  // namespace
