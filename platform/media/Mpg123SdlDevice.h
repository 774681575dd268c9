#pragma once
// The real audio device: libmpg123 decodes the file while SDL2's audio thread plays it.
// Every decoder call happens on the audio thread or under the audio device lock (the decoder
// opens before SDL's device starts and closes after its thread ended); the position is read
// through the play clock's atomics, so reading it never blocks.
// SDL is opened at the file's own sample rate (SDL converts where the hardware cannot run at
// it); the buffer is a power of two of about 20 ms.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/MediaPlayer.h"
#include "platform/media/Mpg123Decoder.h"
#include "platform/media/PlaybackClock.h"

class TMpg123SdlDevice final : public TAudioDevice {
public:
    TMpg123SdlDevice() = default;
    ~TMpg123SdlDevice() override;

    void Open(const std::string& fileName) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void Play() override;
    void Pause() override { Hold(); }
    void Stop() override { Hold(); }
    bool IsPlaying() const override;
    int64_t PositionMs() const override;
    void SeekMs(int64_t ms) override;
    int64_t LengthMs() const override;
    void SetGain(double gain) override;

private:
    class TAudioLock;

    static void AudioCallback(void* self, uint8_t* stream, int length);
    void Fill(float* out, int64_t frames);
    void Hold();
    int64_t ToMs(int64_t frames) const;
    int64_t HeardFrame(const TClockReading& reading) const;
    void StartAt(int64_t frame);  // under the audio lock

    // Set by Open before the audio thread starts, cleared by Close after it ended.
    bool open_ = false;
    uint32_t sdlDevice_ = 0;
    int64_t rate_ = 0;
    int64_t lengthFrames_ = 0;
    std::unique_ptr<TMpg123Decoder> decoder_;
    std::unique_ptr<TPlaybackClock> clock_;

    // Under the audio lock (or on the audio thread, which holds it during a callback).
    bool playing_ = false;
    bool decoderDone_ = false;   // the decoder has no more frames to give
    bool endDelivered_ = false;  // ... and the clock was told that the song's last ones went out
    int64_t heldFrame_ = 0;      // where play starts while not playing
    int64_t decoderFrame_ = 0;   // the next frame the decoder delivers

    std::atomic<float> gain_{1.0f};
};
