/*
 * Computes the song position from a small sample: a base frame, the time it was heard, and a floor
 * and cap around the result. Hold, Start and Delivered each build a sample and publish it through
 * atomics; Read loads a consistent copy and extrapolates it to the given time. Writers must be
 * serialized by the caller, while readers retry if a write overlaps their load. Times passed in
 * must come from the same clock as SteadyNowNs.
 */
#include "platform/media/PlaybackClock.h"

#include <algorithm>
#include <chrono>

namespace {
constexpr uint32_t kRunning = 1;
constexpr uint32_t kLastOfSong = 2;
constexpr int64_t kNsPerSecond = 1'000'000'000;
}  // namespace

int64_t SteadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TPlaybackClock::TPlaybackClock(int64_t rate, TClockSource source, int64_t queuedFrames,
                               int64_t lengthFrames)
    : rate_(rate), source_(source), queuedFrames_(queuedFrames), lengthFrames_(lengthFrames)
{
}

void TPlaybackClock::Hold(int64_t frame)
{
    TSample sample;
    sample.base = sample.floor = sample.cap = frame;
    Publish(sample);
}

void TPlaybackClock::Start(int64_t frame, int64_t nowNs)
{
    TSample sample;
    // Floor and cap are equal, so on the device clock time cannot move the position until
    // Delivered raises the cap.
    sample.base = sample.floor = sample.cap = frame;
    sample.baseNs = nowNs;
    sample.running = true;
    if (source_ == TClockSource::WallClock) {
        sample.cap = std::max(frame, lengthFrames_);
        // The cap is already the song's end, so reaching it ends the song without waiting for a
        // callback.
        sample.lastOfSong = true;
    }
    Publish(sample);
}

void TPlaybackClock::Delivered(int64_t firstFrame, int64_t frames, bool lastOfSong, int64_t nowNs)
{
    // Taken from the old sample before it is replaced; as the new floor it keeps the position from
    // jumping back when a callback comes early.
    const int64_t shown = Evaluate(written_, nowNs).frame;
    TSample sample = written_;
    if (source_ == TClockSource::WallClock) {
        if (!lastOfSong) return;  // the wall clock needs only to know where the data ended
        // The cap can only shrink here, and not below what was already shown. Evaluate never
        // returns more than the cap, so the clamp's bounds are in order.
        sample.cap = std::clamp(firstFrame + frames, shown, sample.cap);
        Publish(sample);
        return;
    }
    sample.running = true;
    sample.lastOfSong = lastOfSong;
    // With 1024 frames queued, a buffer starting at 4096 means frame 3072 is heard now; 10 ms
    // later at 44100 Hz it is 3072 + 441 = 3513. For the first buffer of a song the base is -1024,
    // and the floor holds the position until the queue has played.
    sample.base = firstFrame - queuedFrames_;
    sample.baseNs = nowNs;
    sample.floor = shown;
    sample.cap = std::max(firstFrame + frames, shown);
    Publish(sample);
}

TClockReading TPlaybackClock::Read(int64_t nowNs) const
{
    return Evaluate(Load(), nowNs);
}

TClockReading TPlaybackClock::Evaluate(const TSample& sample, int64_t nowNs) const
{
    TClockReading reading;
    if (!sample.running) {
        reading.frame = sample.cap;
        return reading;
    }
    const int64_t heard = sample.base + FramesIn(nowNs - sample.baseNs);
    reading.frame = std::clamp(heard, sample.floor, sample.cap);
    // Reaching the cap ends the song only if nothing follows; otherwise the position waits there,
    // still running, for the next buffer.
    reading.ended = sample.lastOfSong && reading.frame >= sample.cap;
    reading.running = !reading.ended;
    return reading;
}

int64_t TPlaybackClock::FramesIn(int64_t ns) const
{
    // A reader may take its time just before a writer's: that counts as no time at all.
    return ns <= 0 ? 0 : ns * rate_ / kNsPerSecond;
}

// A sequence lock without stand-alone fences: the writer makes the count odd, stores the
// fields with release and makes the count even again; a reader that loads the fields with
// acquire and finds the same even count before and after has one whole sample.
void TPlaybackClock::Publish(const TSample& sample)
{
    // A plain copy that only writers touch, so Delivered can evaluate it without going through the
    // atomics.
    written_ = sample;
    const uint32_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    base_.store(sample.base, std::memory_order_release);
    baseNs_.store(sample.baseNs, std::memory_order_release);
    floor_.store(sample.floor, std::memory_order_release);
    cap_.store(sample.cap, std::memory_order_release);
    flags_.store((sample.running ? kRunning : 0) | (sample.lastOfSong ? kLastOfSong : 0),
                 std::memory_order_release);
    sequence_.store(sequence + 2, std::memory_order_release);
}

TPlaybackClock::TSample TPlaybackClock::Load() const
{
    for (;;) {
        const uint32_t before = sequence_.load(std::memory_order_acquire);
        TSample sample;
        sample.base = base_.load(std::memory_order_acquire);
        sample.baseNs = baseNs_.load(std::memory_order_acquire);
        sample.floor = floor_.load(std::memory_order_acquire);
        sample.cap = cap_.load(std::memory_order_acquire);
        const uint32_t flags = flags_.load(std::memory_order_acquire);
        // An odd count means a write was under way, and a changed one that the fields may mix two
        // samples; either way the load is repeated.
        if ((before & 1) == 0 && sequence_.load(std::memory_order_relaxed) == before) {
            sample.running = (flags & kRunning) != 0;
            sample.lastOfSong = (flags & kLastOfSong) != 0;
            return sample;
        }
    }
}
