#pragma once
// TTimer: Interval in ms, Enabled, OnTimer. The window system here delivers ticks at most
// every TimerGranularityMs (about one display frame), so the 1, 5 and 10 ms timers of the
// program tick at that rate: the ticker scrolls at a readable speed and an idle player does
// not burn a core. The timers of that finest rate share one clock: in each of its ticks every
// one of them that is on ticks once, so together they wake the program once per frame.
#include <QObject>
#include <QTimer>

#include <functional>

constexpr int TimerGranularityMs = 16;

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr, int intervalMs = 1000);
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

    // Runs the handler once, as a tick would (tests drive the timers tick by tick).
    void Tick();

private:
    void Restart();
    bool OnSharedClock() const { return interval_ <= TimerGranularityMs; }

    QTimer timer_;  // for the coarser intervals
    int interval_;
    bool enabled_ = false;
};
