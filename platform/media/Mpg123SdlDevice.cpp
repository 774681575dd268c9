#include "platform/media/Mpg123SdlDevice.h"

#include <algorithm>
#include <cstring>

#include "platform/media/SdlAudioOutput.h"

namespace {
// About 20 ms per buffer: short enough that play, pause and seeks are heard at once, long
// enough that the audio thread wakes only some 45 times a second.
constexpr int64_t kBufferMs = 20;

uint16_t BufferFrames(int64_t rate)
{
    uint16_t frames = 256;
    while (frames < 8192 && frames * 1000 < rate * kBufferMs) frames *= 2;
    return frames;
}
}  // namespace

class TMpg123SdlDevice::TAudioLock {
public:
    explicit TAudioLock(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~TAudioLock() { SDL_UnlockAudioDevice(device_); }
    TAudioLock(const TAudioLock&) = delete;
    TAudioLock& operator=(const TAudioLock&) = delete;

private:
    uint32_t device_;
};

TMpg123SdlDevice::~TMpg123SdlDevice()
{
    Close();
}

void TMpg123SdlDevice::Open(const std::string& fileName)
{
    Close();
    // The decoder is not shared until the device below is unpaused.
    auto decoder = std::make_unique<TMpg123Decoder>(fileName);
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(decoder->Rate());
    want.format = AUDIO_F32SYS;
    want.channels = TMpg123Decoder::kChannels;
    want.samples = BufferFrames(decoder->Rate());
    want.callback = &TMpg123SdlDevice::AudioCallback;
    want.userdata = this;
    const TSdlPlayback playback = OpenSdlPlayback(want);

    rate_ = decoder->Rate();
    lengthFrames_ = decoder->LengthFrames();
    decoder_ = std::move(decoder);
    // On a real device one buffer waits while the one before it plays. The dummy driver plays
    // nothing: the wall clock is its clock.
    clock_ = std::make_unique<TPlaybackClock>(
        rate_, playback.dummy ? TClockSource::WallClock : TClockSource::Device,
        playback.dummy ? 0 : playback.spec.samples, lengthFrames_);
    clock_->Hold(0);
    playing_ = false;
    decoderDone_ = false;
    endDelivered_ = false;
    heldFrame_ = 0;
    decoderFrame_ = 0;
    sdlDevice_ = playback.device;
    open_ = true;
    // From here on the callback runs; it plays silence until Play.
    SDL_PauseAudioDevice(sdlDevice_, 0);
}

void TMpg123SdlDevice::Close()
{
    if (!open_) return;
    CloseSdlPlayback(sdlDevice_);  // returns once the audio thread has ended
    sdlDevice_ = 0;
    open_ = false;
    playing_ = false;
    decoder_.reset();
    clock_.reset();
}

void TMpg123SdlDevice::Play()
{
    if (!open_) return;
    TAudioLock lock(sdlDevice_);
    if (playing_ || heldFrame_ >= lengthFrames_) return;  // at the end it stays at the end
    StartAt(heldFrame_);
}

void TMpg123SdlDevice::Hold()
{
    if (!open_) return;
    TAudioLock lock(sdlDevice_);
    if (!playing_) return;
    heldFrame_ = HeardFrame(clock_->Read(SteadyNowNs()));
    playing_ = false;
    clock_->Hold(heldFrame_);
}

void TMpg123SdlDevice::SeekMs(int64_t ms)
{
    if (!open_) return;
    // Rounded up, so the position reads back exactly the milliseconds asked for.
    const int64_t frame = ms >= LengthMs()
                              ? lengthFrames_
                              : std::clamp<int64_t>((std::max<int64_t>(ms, 0) * rate_ + 999) / 1000,
                                                    0, lengthFrames_);
    TAudioLock lock(sdlDevice_);
    heldFrame_ = frame;
    if (!playing_) {
        clock_->Hold(frame);
    } else if (frame >= lengthFrames_) {
        playing_ = false;
        clock_->Hold(frame);
    } else {
        StartAt(frame);
    }
}

void TMpg123SdlDevice::StartAt(int64_t frame)
{
    if (frame != decoderFrame_ || decoderDone_) {
        // A file that can no longer be read there has come to its end.
        decoderDone_ = !decoder_->Seek(frame);
        decoderFrame_ = frame;
    }
    endDelivered_ = false;
    playing_ = true;
    clock_->Start(frame, SteadyNowNs());
}

bool TMpg123SdlDevice::IsPlaying() const
{
    return open_ && clock_->Read(SteadyNowNs()).running;
}

int64_t TMpg123SdlDevice::PositionMs() const
{
    if (!open_) return 0;
    return ToMs(HeardFrame(clock_->Read(SteadyNowNs())));
}

int64_t TMpg123SdlDevice::LengthMs() const
{
    return open_ ? ToMs(lengthFrames_) : 0;
}

void TMpg123SdlDevice::SetGain(double gain)
{
    gain_.store(static_cast<float>(std::clamp(gain, 0.0, 1.0)), std::memory_order_relaxed);
}

int64_t TMpg123SdlDevice::ToMs(int64_t frames) const
{
    return frames * 1000 / rate_;
}

int64_t TMpg123SdlDevice::HeardFrame(const TClockReading& reading) const
{
    // The end of a song whose data ended early (a file cut short while it played) is its end.
    return reading.ended ? lengthFrames_ : reading.frame;
}

void TMpg123SdlDevice::AudioCallback(void* self, uint8_t* stream, int length)
{
    const int64_t frames = length / static_cast<int64_t>(sizeof(float) * TMpg123Decoder::kChannels);
    static_cast<TMpg123SdlDevice*>(self)->Fill(reinterpret_cast<float*>(stream), frames);
}

// On the audio thread, which holds the audio lock here.
void TMpg123SdlDevice::Fill(float* out, int64_t frames)
{
    constexpr int kChannels = TMpg123Decoder::kChannels;
    const int64_t nowNs = SteadyNowNs();
    int64_t got = 0;
    if (playing_ && clock_->Read(nowNs).ended) {
        // The last frame has been heard: the song stops at its end and stays there.
        playing_ = false;
        heldFrame_ = lengthFrames_;
        clock_->Hold(lengthFrames_);
    } else if (playing_ && !endDelivered_) {
        const int64_t first = decoderFrame_;
        if (!decoderDone_) {
            got = decoder_->Read(out, std::min(frames, lengthFrames_ - first));
            decoderFrame_ += got;
            if (got < frames) decoderDone_ = true;
        }
        const float gain = gain_.load(std::memory_order_relaxed);
        if (gain != 1.0f)
            std::for_each(out, out + got * kChannels, [gain](float& v) { v *= gain; });
        clock_->Delivered(first, got, decoderDone_, nowNs);
        endDelivered_ = decoderDone_;
    }
    std::memset(out + got * kChannels, 0,
                static_cast<size_t>((frames - got) * kChannels) * sizeof(float));
}
