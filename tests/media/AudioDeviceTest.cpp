// The real device (libmpg123 and SDL2) on SDL's dummy driver, which the test main selects:
// its clock runs in real time while nothing is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/media/Mpg123SdlDevice.h"
#include "tests/media/AudioWait.h"
#include "tests/media/Mp3Fixtures.h"
#include "tests/support/TempFolder.h"

namespace {
using Clock = std::chrono::steady_clock;

// One MPEG-1 frame at 44.1 kHz, in milliseconds (rounded up).
constexpr int64_t kFrameMs = 27;
// How far the position may be from the wall clock at any read.
constexpr double kClockToleranceMs = 30;

// Keeps fractions of a millisecond, so rounding adds nothing to the error that is compared with
// the tolerances. The steady clock is not moved by changes to the system time.
double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class AudioDeviceTest : public testing::Test {
protected:
    // Writes a tone at 128 kbit/s into the temporary folder and returns its path. A test that
    // makes a song while another is open passes its own name, so the file being read is not the
    // one written.
    std::string Song(double seconds, const std::string& name = "song.mp3", int rate = 44100,
                     int channels = 2)
    {
        const std::string path = folder / name;
        MakeToneMp3(path, {rate, channels, seconds, "-b 128"});
        return path;
    }

    TempFolder folder;
    TMpg123SdlDevice device;  // closed before the folder goes
};

TEST_F(AudioDeviceTest, PositionRunsWithTheWallClockWithoutDrift)
{
    device.Open(Song(3.0));
    const Clock::time_point start = Clock::now();
    device.Play();
    int64_t last = 0;
    std::vector<double> earlyErrors;
    std::vector<double> lateErrors;
    // Stops 200 ms before the 3 s song ends, so the halt at the end never enters the measurement.
    for (double elapsed = 0; elapsed < 2800;) {
        const double before = MsSince(start);
        const int64_t position = device.PositionMs();
        // The position is read between two clock readings and compared with their midpoint, which
        // keeps the time taken by the call from counting as error. With readings of 100 and 104
        // ms, the position is held against 102.
        elapsed = (before + MsSince(start)) / 2;
        const double error = static_cast<double>(position) - elapsed;
        ASSERT_LE(std::fabs(error), kClockToleranceMs) << "at " << elapsed << " ms";
        ASSERT_GE(position, last) << "at " << elapsed << " ms";
        last = position;
        // The first 200 ms are left out of the averages, so the start of playback does not colour
        // them.
        if (elapsed > 200 && elapsed < 700) earlyErrors.push_back(error);
        if (elapsed > 2300) lateErrors.push_back(error);
        LetTimePass(3ms);
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    };
    // The mean of an empty list is 0, which could pass as no drift, so both lists must hold
    // samples.
    ASSERT_FALSE(earlyErrors.empty());
    ASSERT_FALSE(lateErrors.empty());
    // A constant offset cancels out here, and only a difference in speed remains. A clock 1 % fast
    // would be about 25 ms ahead at 2550 ms, inside the 30 ms tolerance, but its two means, taken
    // around 450 and 2550 ms, would differ by some 21 ms and fail.
    EXPECT_LE(std::fabs(mean(lateErrors) - mean(earlyErrors)), 10.0) << "the clock drifts";
}

TEST_F(AudioDeviceTest, PauseAndStopHoldThePositionAndPlayGoesOnFromIt)
{
    device.Open(Song(3.0));
    device.Play();
    ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= 300; }));
    device.Pause();
    const int64_t held = device.PositionMs();
    EXPECT_FALSE(device.IsPlaying());
    LetTimePass(150ms);
    EXPECT_EQ(device.PositionMs(), held);

    // Time is measured from the resume, so a clock that counted the 150 ms pause would be out by
    // that much and miss the tolerance.
    const Clock::time_point resumed = Clock::now();
    device.Play();
    EXPECT_TRUE(device.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= held + 300; }));
    EXPECT_NEAR(static_cast<double>(device.PositionMs() - held), MsSince(resumed),
                kClockToleranceMs);

    device.Stop();
    const int64_t stopped = device.PositionMs();
    LetTimePass(100ms);
    EXPECT_EQ(device.PositionMs(), stopped);
    EXPECT_FALSE(device.IsPlaying());
}

TEST_F(AudioDeviceTest, SeeksReadBackAndAreClampedToTheSong)
{
    device.Open(Song(2.0));
    const int64_t length = device.LengthMs();
    // MP3 audio comes in whole frames of 1152 samples, about 26 ms at 44.1 kHz, so the length may
    // miss 2000 by up to a frame.
    ASSERT_NEAR(static_cast<double>(length), 2000.0, kFrameMs);
    const struct {
        int64_t target;
        int64_t expected;
    } cases[] = {{0, 0},
                 {1, 1},
                 {999, 999},
                 {1234, 1234},
                 {length - 1, length - 1},
                 {length, length},
                 {length + 5000, length},
                 {-50, 0}};
    // While nothing plays, a seek must read back to the exact millisecond and not to the start of
    // a frame. Targets outside the song are pulled to 0 or to its length.
    for (const auto& c : cases) {
        device.SeekMs(c.target);
        EXPECT_EQ(device.PositionMs(), c.expected) << "seek to " << c.target;
    }

    device.SeekMs(0);
    device.Play();
    ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= 200; }));
    device.SeekMs(1500);
    // The song keeps running during this seek, so the reading may already have moved on: 1500 to
    // 1527 is accepted.
    const int64_t landed = device.PositionMs();
    EXPECT_GE(landed, 1500);
    EXPECT_LE(landed, 1500 + kFrameMs);
    EXPECT_TRUE(device.IsPlaying());
    EXPECT_TRUE(WaitFor([&] { return device.PositionMs() >= 1700; }));

    device.SeekMs(length + 3000);  // past the end, while playing
    EXPECT_EQ(device.PositionMs(), length);
    EXPECT_FALSE(device.IsPlaying());
}

TEST_F(AudioDeviceTest, AtTheEndTheSongStopsAtItsLengthAndStaysThere)
{
    device.Open(Song(1.0));
    const int64_t length = device.LengthMs();
    device.Play();
    bool passedTheEnd = false;
    ASSERT_TRUE(WaitFor([&] {
        // The flag stays set once raised, and the position is read before IsPlaying at each poll.
        // An overshoot seen by a single poll therefore fails the test even if the position is
        // corrected afterwards.
        passedTheEnd = passedTheEnd || device.PositionMs() > length;
        return !device.IsPlaying();
    }));
    EXPECT_FALSE(passedTheEnd);
    EXPECT_EQ(device.PositionMs(), length);
    LetTimePass(100ms);
    EXPECT_EQ(device.PositionMs(), length);

    device.Play();  // play after the end stays at the end
    EXPECT_FALSE(device.IsPlaying());
    LetTimePass(60ms);
    EXPECT_EQ(device.PositionMs(), length);

    device.SeekMs(length - 300);  // until a seek
    device.Play();
    EXPECT_TRUE(device.IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !device.IsPlaying(); }));
    EXPECT_EQ(device.PositionMs(), length);
}

TEST_F(AudioDeviceTest, FileDeletedWhilePlayingPlaysToItsEnd)
{
    const std::string path = Song(1.0);
    device.Open(path);
    device.Play();
    ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= 100; }));
    // On Linux, removing a file that is open only takes away its name; the data remains until the
    // last descriptor is closed.
    std::filesystem::remove(path);
    ASSERT_TRUE(WaitFor([&] { return !device.IsPlaying(); }));
    EXPECT_EQ(device.PositionMs(), device.LengthMs());
}

TEST_F(AudioDeviceTest, FileCutShortWhilePlayingComesToACleanEnd)
{
    // 6 s at 320 kbit/s is some 240 KB, well past what the reader holds in its buffer.
    const std::string path = folder / "long.mp3";
    MakeToneMp3(path, {44100, 2, 6.0, "-b 320"});
    device.Open(path);
    const int64_t length = device.LengthMs();
    const Clock::time_point start = Clock::now();
    device.Play();
    ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= 100; }));
    // A quarter of the file is about 1.5 s of sound, while the length taken at opening still says
    // 6 s.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 4);
    // The default bound of 5 s is shorter than the song. With 10 s, a device that plays on through
    // the missing part still stops in time, and the 4 s check below then names the failure.
    ASSERT_TRUE(WaitFor([&] { return !device.IsPlaying(); }, 10s));
    EXPECT_EQ(device.PositionMs(), length);
    EXPECT_LT(MsSince(start), 4000.0) << "it played on past the data that was left";

    // A seek into the part that is gone: the song ends there, and never hangs.
    device.SeekMs(4000);
    // 4000 ms lies well past the roughly 1.5 s that remain, so there is nothing to decode from
    // here.
    device.Play();
    ASSERT_TRUE(WaitFor([&] { return !device.IsPlaying(); }));
    EXPECT_EQ(device.PositionMs(), length);

    // The part that is left still plays.
    device.SeekMs(0);
    device.Play();
    EXPECT_TRUE(WaitFor([&] { return device.PositionMs() >= 100; }));
}

TEST_F(AudioDeviceTest, AnotherSongOpensAtItsBeginningAtItsOwnRate)
{
    device.Open(Song(2.0, "a.mp3"));
    device.Play();
    ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= 200; }));
    for (const auto& [rate, channels] : {std::pair{48000, 1}, std::pair{22050, 2}}) {
        SCOPED_TRACE(rate);
        // The previous song is not closed first, so Open itself must end it and reset the
        // position.
        device.Open(Song(1.0, "b" + std::to_string(rate) + ".mp3", rate, channels));
        EXPECT_EQ(device.PositionMs(), 0);
        EXPECT_FALSE(device.IsPlaying());
        EXPECT_NEAR(static_cast<double>(device.LengthMs()), 1000.0, kFrameMs);
        const Clock::time_point start = Clock::now();
        device.Play();
        ASSERT_TRUE(WaitFor([&] { return device.PositionMs() >= 300; }));
        // Checks that the clock uses the new song's rate. If the 22050 Hz song were still counted
        // at the 48000 Hz of the one before it, the position would run at less than half speed.
        EXPECT_NEAR(static_cast<double>(device.PositionMs()), MsSince(start), kClockToleranceMs);
    }
    // Closing drops the length as well as the position, and the commands that follow are ignored
    // without an exception.
    device.Close();
    EXPECT_EQ(device.PositionMs(), 0);
    EXPECT_EQ(device.LengthMs(), 0);
    EXPECT_FALSE(device.IsPlaying());
    device.Play();  // a closed device ignores commands
    device.SeekMs(500);
    EXPECT_EQ(device.PositionMs(), 0);
}
}  // namespace
