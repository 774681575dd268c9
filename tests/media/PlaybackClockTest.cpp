// The play clock on made-up callback times: at 1000 frames a second one frame is one
// millisecond, so the expected positions can be read straight off the times.
#include <gtest/gtest.h>

#include <thread>

#include "platform/media/PlaybackClock.h"

namespace {
constexpr int64_t kRate = 1000;
constexpr int64_t kBuffer = 20;
constexpr int64_t kLength = 100000;

constexpr int64_t Ms(int64_t ms)
{
    return ms * 1'000'000;
}

TEST(PlaybackClockTest, HeldPositionDoesNotMove)
{
    TPlaybackClock clock(kRate, TClockSource::Device, kBuffer, kLength);
    clock.Hold(1234);
    for (int64_t t : {0, 5, 100000}) {
        EXPECT_EQ(clock.Read(Ms(t)).frame, 1234);
        EXPECT_FALSE(clock.Read(Ms(t)).running);
    }
}

TEST(PlaybackClockTest, DeviceClockLeavesOutWhatWaitsAndNeverPassesWhatWasDelivered)
{
    TPlaybackClock clock(kRate, TClockSource::Device, kBuffer, kLength);
    clock.Start(500, Ms(0));
    EXPECT_EQ(clock.Read(Ms(8)).frame, 500);  // nothing delivered yet
    EXPECT_TRUE(clock.Read(Ms(8)).running);

    // Callback at 10 ms hands 500..520; a buffer of 20 still plays before it.
    clock.Delivered(500, kBuffer, false, Ms(10));
    EXPECT_EQ(clock.Read(Ms(10)).frame, 500);
    EXPECT_EQ(clock.Read(Ms(29)).frame, 500);
    EXPECT_EQ(clock.Read(Ms(35)).frame, 505);  // between callbacks it follows the clock
    EXPECT_EQ(clock.Read(Ms(80)).frame, 520);  // a late callback: held at the delivered end

    // The late callback comes at 90 ms: no step back from 520.
    clock.Delivered(520, kBuffer, false, Ms(90));
    EXPECT_EQ(clock.Read(Ms(90)).frame, 520);
    EXPECT_EQ(clock.Read(Ms(115)).frame, 525);

    // Held at 540 again, the next callback brings the device's own estimate back behind it:
    // the position waits for that estimate instead of stepping back, then runs with it.
    clock.Delivered(540, kBuffer, false, Ms(130));
    EXPECT_EQ(clock.Read(Ms(140)).frame, 540);
    EXPECT_EQ(clock.Read(Ms(155)).frame, 545);
}

TEST(PlaybackClockTest, WallClockRunsInRealTimeWhateverThePaceOfTheCallbacks)
{
    // Callbacks a little fast (every 19 ms for 20 frames) or slow (every 25 ms) change nothing.
    for (int64_t period : {19, 25}) {
        TPlaybackClock clock(kRate, TClockSource::WallClock, 0, kLength);
        clock.Start(300, Ms(0));
        EXPECT_EQ(clock.Read(Ms(4)).frame, 304);  // from the start of play on
        int64_t delivered = 300;
        for (int64_t t = 5; t < 3000; t += period) {
            clock.Delivered(delivered, kBuffer, false, Ms(t));
            delivered += kBuffer;
            EXPECT_EQ(clock.Read(Ms(t)).frame, 300 + t) << t;
            EXPECT_EQ(clock.Read(Ms(t + 9)).frame, 309 + t) << t;
            EXPECT_TRUE(clock.Read(Ms(t + 9)).running);
        }
    }
}

TEST(PlaybackClockTest, TheSongEndsWhenItsLastFrameIsHeard)
{
    // The device clock: at the last frame delivered.
    TPlaybackClock device(kRate, TClockSource::Device, 0, kLength);
    device.Start(900, Ms(0));
    device.Delivered(900, kBuffer, false, Ms(0));
    device.Delivered(920, 7, true, Ms(20));
    EXPECT_TRUE(device.Read(Ms(26)).running);
    EXPECT_EQ(device.Read(Ms(26)).frame, 926);
    const TClockReading end = device.Read(Ms(27));
    EXPECT_TRUE(end.ended);
    EXPECT_FALSE(end.running);
    EXPECT_EQ(end.frame, 927);
    EXPECT_EQ(device.Read(Ms(5000)).frame, 927);
    // Nothing left to deliver at all (a seek to the last frame): ended at once.
    device.Start(927, Ms(6000));
    device.Delivered(927, 0, true, Ms(6001));
    EXPECT_TRUE(device.Read(Ms(6001)).ended);

    // The wall clock: at the song's length, or where the data ended early.
    TPlaybackClock wall(kRate, TClockSource::WallClock, 0, 1000);
    wall.Start(900, Ms(0));
    EXPECT_TRUE(wall.Read(Ms(99)).running);
    EXPECT_TRUE(wall.Read(Ms(100)).ended);
    EXPECT_EQ(wall.Read(Ms(100)).frame, 1000);
    wall.Start(900, Ms(0));
    wall.Delivered(900, 50, true, Ms(1));
    EXPECT_EQ(wall.Read(Ms(49)).frame, 949);
    EXPECT_TRUE(wall.Read(Ms(50)).ended);
    // The data ended behind the wall clock: the song is over at once.
    wall.Start(900, Ms(0));
    wall.Delivered(900, 10, true, Ms(30));
    EXPECT_TRUE(wall.Read(Ms(30)).ended);
}

TEST(PlaybackClockTest, ReadersSeeWholeSamplesWhileTheWriterPublishes)
{
    TPlaybackClock clock(kRate, TClockSource::Device, 0, kLength);
    constexpr int64_t kSteps = 200000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int64_t i = 0; i < kSteps; ++i) {
            if (i % 2 == 0)
                clock.Hold(i);
            else
                clock.Start(i, Ms(i));
        }
        done = true;
    });
    // Read far in the future: every whole sample then reads as its own frame, which only
    // grows; a sample pieced together from two would break the order or the clamp.
    int64_t last = 0;
    while (!done) {
        const int64_t frame = clock.Read(Ms(kSteps * 10)).frame;
        ASSERT_GE(frame, last);
        ASSERT_LT(frame, kSteps);
        last = frame;
    }
    writer.join();
    EXPECT_EQ(clock.Read(0).frame, kSteps - 1);
}
}  // namespace
