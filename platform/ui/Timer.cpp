/*
 * Runs OnTimer from a QTimer that is started only while the timer is enabled with a positive
 * interval; both setters apply their change through Restart.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Dispatch.h"

#include <algorithm>

TTimer::TTimer(QObject* parent, int intervalMs) : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void TTimer::SetInterval(int ms)
{
    interval_ = ms;
    Restart();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Restart();
}

void TTimer::Restart()
{
    timer_.stop();
    // An interval of 5 starts at 16 ms, one of 40 at 40.
    if (enabled_ && interval_ > 0) timer_.start(std::max(interval_, TimerGranularityMs));
}

void TTimer::Tick()
{
    if (OnTimer) CallHandler(OnTimer);
}
