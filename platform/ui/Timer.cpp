#include "platform/ui/Timer.h"

#include "platform/ui/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

// The clock of the finest-rate timers: runs while one of them is on and ticks them in the
// order they were turned on. A handler may turn timers on or off, or open a modal box whose
// loop ticks the clock again; each tick therefore works on a copy and skips a timer that has
// been turned off meanwhile.
class TSharedClock {
public:
    static TSharedClock& Instance()
    {
        static TSharedClock clock;
        return clock;
    }

    void Join(TTimer* timer)
    {
        if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end()) return;
        timers_.push_back(timer);
        if (!clock_) {
            clock_ = new QTimer(QCoreApplication::instance());
            clock_->setTimerType(Qt::PreciseTimer);
            QObject::connect(clock_, &QTimer::timeout, [this] { TickAll(); });
        }
        if (!clock_->isActive()) clock_->start(TimerGranularityMs);
    }

    void Leave(TTimer* timer)
    {
        timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
        if (timers_.empty() && clock_) clock_->stop();
    }

private:
    void TickAll()
    {
        const std::vector<TTimer*> now = timers_;
        for (TTimer* timer : now)
            if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end()) timer->Tick();
    }

    QPointer<QTimer> clock_;  // owned by the application
    std::vector<TTimer*> timers_;
};

}  // namespace

TTimer::TTimer(QObject* parent, int intervalMs) : QObject(parent), interval_(intervalMs)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

TTimer::~TTimer()
{
    TSharedClock::Instance().Leave(this);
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
    TSharedClock::Instance().Leave(this);
    if (!enabled_ || interval_ <= 0) return;
    if (OnSharedClock())
        TSharedClock::Instance().Join(this);
    else
        timer_.start(interval_);
}

void TTimer::Tick()
{
    if (OnTimer) CallHandler(OnTimer);
}
