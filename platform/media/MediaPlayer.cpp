/*
 * Turns the player's commands into calls on one audio device and adds what the device does not
 * track: the file name, the paused state and a device number. Open must succeed before play,
 * pause, stop, seek or length calls, which otherwise raise through RequireOpen; Position, Mode and
 * SetVolume answer for a closed device instead. Whether a song is playing is asked of the device
 * each time, so a song that ends by itself shows as stopped without any notification.
 */
#include "platform/media/MediaPlayer.h"

#include <algorithm>
#include <climits>

#include "platform/core/AsciiText.h"
#include "platform/media/Mpg123SdlDevice.h"

namespace {
// The media control interface's answer to a command for a device that is not open.
constexpr int kErrorInvalidDeviceId = 257;
constexpr int kVolumeFull = 1000;

int nextDeviceId = 1;

// Automatic selection: the file's extension names the device; MP3 is the only kind played.
bool HasMp3Extension(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of('/');
    // A dot before the last slash belongs to a folder: in "/music.mp3/song" the dot is at 6 and
    // the slash at 10, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return SameTextAscii(fileName.substr(dot + 1), "mp3");
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
}  // namespace

std::unique_ptr<TAudioDevice> MakeDefaultAudioDevice()
{
    return std::make_unique<TMpg123SdlDevice>();
}

TMediaPlayer::TMediaPlayer(std::unique_ptr<TAudioDevice> device) : device_(std::move(device)) {}

TMediaPlayer::~TMediaPlayer() = default;  // the device closes itself

void TMediaPlayer::SetDeviceTypeAutoSelect()
{
    // Automatic selection is the only device type, chosen again at each Open.
}

void TMediaPlayer::SetFileName(const std::string& fileName)
{
    fileName_ = fileName;
}

const std::string& TMediaPlayer::FileName() const
{
    return fileName_;
}

void TMediaPlayer::SetTimeFormatMilliseconds()
{
    RequireOpen();  // milliseconds are the only time format
}

void TMediaPlayer::Open()
{
    if (fileName_.empty()) throw EMCIDeviceError("Cannot open the media player: no file is named.");
    if (!HasMp3Extension(fileName_))
        throw EMCIDeviceError("Cannot play \"" + fileName_ +
                              "\": no audio device plays files of this type.");
    // The name checks come first, so a rejected name leaves the current song open. Closing before
    // the device opens means a failure there leaves the number at 0 and nothing paused.
    Close();
    device_->Open(fileName_);
    paused_ = false;
    // Each successful open takes a new number; counting starts at 1 because 0 stands for no
    // device.
    deviceId_ = nextDeviceId++;
}

void TMediaPlayer::Close()
{
    if (!device_->IsOpen()) return;
    device_->Close();
    paused_ = false;
    deviceId_ = 0;
}

void TMediaPlayer::Play()
{
    RequireOpen();
    device_->Play();
    paused_ = false;
}

void TMediaPlayer::Pause()
{
    RequireOpen();
    // Tested before IsPlaying, because a paused device also reports that it is not playing.
    if (paused_) {
        device_->Play();
        paused_ = false;
    } else if (device_->IsPlaying()) {
        device_->Pause();
        paused_ = true;
    }
}

void TMediaPlayer::Stop()
{
    RequireOpen();
    device_->Stop();
    paused_ = false;
}

void TMediaPlayer::Rewind()
{
    RequireOpen();
    device_->SeekMs(0);
}

int TMediaPlayer::Position() const
{
    return device_->IsOpen() ? ClampToInt(device_->PositionMs()) : 0;
}

void TMediaPlayer::SetPosition(int ms)
{
    RequireOpen();
    // The paused state is left alone, so a paused song stays paused at its new position.
    device_->SeekMs(ms);
}

int TMediaPlayer::Length() const
{
    RequireOpen();
    return ClampToInt(device_->LengthMs());
}

int TMediaPlayer::DeviceID() const
{
    return deviceId_;
}

TMPModes TMediaPlayer::Mode() const
{
    if (!device_->IsOpen()) return TMPModes::mpNotReady;
    // The device holds its position alike for pause and stop; only this flag tells them apart.
    if (paused_) return TMPModes::mpPaused;
    return device_->IsPlaying() ? TMPModes::mpPlaying : TMPModes::mpStopped;
}

bool TMediaPlayer::IsOpen() const
{
    return device_->IsOpen();
}

void TMediaPlayer::RequireOpen() const
{
    if (!device_->IsOpen()) throw EMCIDeviceError("The media player has no open device.");
}

int SetVolume(TMediaPlayer& player, int value)
{
    if (!player.IsOpen() || player.DeviceID() == 0) return kErrorInvalidDeviceId;
    // The cast comes before the division, which would otherwise be done in integers: 250 gives
    // 0.25, and 1500 is clamped to 1000 and gives 1.0.
    player.Device().SetGain(static_cast<double>(std::clamp(value, 0, kVolumeFull)) / kVolumeFull);
    return 0;
}
