#pragma once
// The play clock of the audio device: which frame of the song is being heard at a given moment.
// The writers (the audio callback, and the user-interface thread while it holds the audio
// lock) publish one sample per change; any thread reads the position at any time without a
// lock (a sequence lock over atomics), so a read never waits for the decoder.
//
// Two ways of following the device:
// - Device: the sound card's pace is the truth. At each callback the frame being heard is the
//   first frame of the new buffer less what still waits before it in the device's buffer;
//   between callbacks the position advances with the clock from that moment, and it never
//   passes the last frame delivered.
// - WallClock: for a device that plays nothing (SDL's dummy driver). SDL paces the dummy's
//   thread with a delay rounded down to whole milliseconds plus the scheduler's overshoot, some
//   percent off real time either way, and no one hears what it takes. The position runs with
//   the wall clock from the start of play to the end of the song, or to the last frame the
//   decoder could give when the data ended early.
#include <atomic>
#include <cstdint>

enum class TClockSource { Device, WallClock };

struct TClockReading {
    int64_t frame = 0;     // the frame being heard, or the frame held while not playing
    bool running = false;  // playing and not yet past the last frame of the song
    bool ended = false;    // the last delivered frame of the song has been heard
};

class TPlaybackClock {
public:
    // queuedFrames: what the device still holds before a newly delivered buffer is heard;
    // lengthFrames: the end of the song.
    TPlaybackClock(int64_t rate, TClockSource source, int64_t queuedFrames, int64_t lengthFrames);

    // Writers; the caller serializes them (the audio device lock).
    void Hold(int64_t frame);  // not playing: the position stays at frame
    // Playing from frame: on the device clock held there until audio arrives, on the wall
    // clock running at once.
    void Start(int64_t frame, int64_t nowNs);
    // A callback at nowNs delivered frames [firstFrame, firstFrame + frames); lastOfSong: the
    // decoder has nothing after them.
    void Delivered(int64_t firstFrame, int64_t frames, bool lastOfSong, int64_t nowNs);

    // Any thread.
    TClockReading Read(int64_t nowNs) const;

private:
    struct TSample {
        int64_t base = 0;  // the frame heard at baseNs (may lie before floor)
        int64_t baseNs = 0;
        int64_t floor = 0;  // the position never goes below it (no step back)
        int64_t cap = 0;    // nor beyond it
        bool running = false;
        bool lastOfSong = false;  // the cap is the end of the song
    };

    TClockReading Evaluate(const TSample& sample, int64_t nowNs) const;
    int64_t FramesIn(int64_t ns) const;
    void Publish(const TSample& sample);
    TSample Load() const;

    const int64_t rate_;
    const TClockSource source_;
    const int64_t queuedFrames_;
    const int64_t lengthFrames_;
    TSample written_;  // the writers' own copy of the last sample

    std::atomic<uint32_t> sequence_{0};
    std::atomic<int64_t> base_{0};
    std::atomic<int64_t> baseNs_{0};
    std::atomic<int64_t> floor_{0};
    std::atomic<int64_t> cap_{0};
    std::atomic<uint32_t> flags_{0};
};

// The monotonic clock the device and its callbacks share, in nanoseconds.
int64_t SteadyNowNs();
