#pragma once
// The media player component the main window drives (`mp3player`). It holds a file name and
// an audio device; all positions and lengths are milliseconds. Every call is made on the
// user-interface thread; the real device decodes and plays on SDL's audio thread.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"

// What the player needs of a device: the real one (libmpg123 + SDL2) or a test's fake.
// Open raises EMCIDeviceError with a clear message when the file cannot be played.
class TAudioDevice {
public:
    virtual ~TAudioDevice() = default;
    virtual void Open(const std::string& fileName) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Play() = 0;   // from the current position; at the end it stays at the end
    virtual void Pause() = 0;  // holds the position
    virtual void Stop() = 0;   // holds the position
    virtual bool IsPlaying() const = 0;
    virtual int64_t PositionMs() const = 0;  // the moment being heard; 0 when not open
    virtual void SeekMs(int64_t ms) = 0;     // clamped to 0..length
    virtual int64_t LengthMs() const = 0;
    virtual void SetGain(double gain) = 0;  // 0.0 silent .. 1.0 full
};

// The real device; falls back to SDL's dummy driver when no sound device opens.
std::unique_ptr<TAudioDevice> MakeDefaultAudioDevice();

enum class TMPModes { mpNotReady, mpStopped, mpPlaying, mpPaused, mpOpen };

class TMediaPlayer {
public:
    explicit TMediaPlayer(std::unique_ptr<TAudioDevice> device = MakeDefaultAudioDevice());
    ~TMediaPlayer();

    void SetDeviceTypeAutoSelect();  // the device is chosen by the file's extension
    void SetFileName(const std::string& fileName);
    const std::string& FileName() const;
    void SetTimeFormatMilliseconds();

    // Raise EMCIDeviceError when no device is open (Open: when the file cannot be played,
    // or its extension has no device).
    void Open();
    void Close();  // nothing happens when no device is open
    void Play();
    void Pause();  // pauses a playing song, resumes a paused one, does nothing when stopped
    void Stop();
    void Rewind();  // position := 0
    int Position() const;  // 0 when no device is open
    void SetPosition(int ms);
    int Length() const;
    int DeviceID() const;
    TMPModes Mode() const;
    bool IsOpen() const;

    TAudioDevice& Device() { return *device_; }

private:
    void RequireOpen() const;

    std::unique_ptr<TAudioDevice> device_;
    std::string fileName_;
    bool paused_ = false;
    int deviceId_ = 0;
};

// The set-audio command: volume 0..1000 on the player's open device, as a linear gain
// (values outside are clamped). Returns 0 on success, else a nonzero error code.
int SetVolume(TMediaPlayer& player, int value);
