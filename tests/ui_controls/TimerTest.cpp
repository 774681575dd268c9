// The program's timers: those of the finest rate tick together on one clock, once each per
// tick of it, and one turned off by another's handler in that tick does not tick.
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

#include <QEventLoop>

namespace {

// Runs the event loop until `done` holds (checked after each tick of `probe`).
void RunUntil(TTimer& probe, const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer guard;  // a hung clock fails the test instead of holding it
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);
    const auto handler = probe.OnTimer;
    probe.OnTimer = [&] {
        handler();
        if (done()) loop.quit();
    };
    loop.exec();
    probe.OnTimer = handler;
    ASSERT_TRUE(done()) << "the timers stopped ticking";
}

TEST(TimerTest, TheFinestTimersTickTogetherOncePerClockTick)
{
    TTimer progress(nullptr, 1), lyrics(nullptr, 5), seek(nullptr, 10);
    int progressTicks = 0, lyricsTicks = 0, seekTicks = 0;
    progress.OnTimer = [&] { ++progressTicks; };
    lyrics.OnTimer = [&] { ++lyricsTicks; };
    seek.OnTimer = [&] { ++seekTicks; };
    lyrics.SetEnabled(true);
    progress.SetEnabled(true);
    seek.SetEnabled(true);
    // The clock ticks them in the order they were turned on, so the last one ticks last.
    RunUntil(seek, [&] { return seekTicks == 5; });
    EXPECT_EQ(lyricsTicks, 5);
    EXPECT_EQ(progressTicks, 5);

    // A handler that turns another timer off in the same tick keeps it from ticking.
    lyrics.OnTimer = [&] {
        ++lyricsTicks;
        progress.SetEnabled(false);
    };
    progressTicks = lyricsTicks = seekTicks = 0;
    RunUntil(seek, [&] { return seekTicks == 3; });
    EXPECT_EQ(lyricsTicks, 3);
    EXPECT_EQ(progressTicks, 0);
    EXPECT_FALSE(progress.Enabled());
}

}  // namespace
