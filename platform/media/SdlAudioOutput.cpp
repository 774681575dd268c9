#include "platform/media/SdlAudioOutput.h"

#include <mutex>

#include "platform/core/Exceptions.h"

namespace {
constexpr const char* kDummyDriver = "dummy";
constexpr const char* kDiskDriver = "disk";

std::mutex audioMutex;
bool audioStarted = false;
bool onDummyDriver = false;
int openDevices = 0;

bool DriverIs(const char* name)
{
    const char* current = SDL_GetCurrentAudioDriver();
    return current != nullptr && SDL_strcasecmp(current, name) == 0;
}

// Starts the audio subsystem on the driver SDL picks (SDL_AUDIODRIVER, else the first that
// works), or on the one given.
bool StartAudio(const char* driver)
{
    if (driver != nullptr) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    // SDL would otherwise turn Ctrl-C into a quit event that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (driver == nullptr && DriverIs(kDiskDriver)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Nobody pumps SDL's event queue: do not let device events pile up in it.
    SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
    SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
    return true;
}

void SwitchToDummyDriver()
{
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted = StartAudio(kDummyDriver);
    onDummyDriver = true;
}

[[noreturn]] void RaiseNoSound()
{
    throw EMCIDeviceError(std::string("Cannot open the sound output: ") + SDL_GetError() + ".");
}
}  // namespace

TSdlPlayback OpenSdlPlayback(const SDL_AudioSpec& want)
{
    std::lock_guard<std::mutex> lock(audioMutex);
    if (!audioStarted) {
        audioStarted = StartAudio(nullptr);
        if (!audioStarted) SwitchToDummyDriver();
        if (!audioStarted) RaiseNoSound();
    }
    TSdlPlayback playback;
    playback.device = SDL_OpenAudioDevice(nullptr, 0, &want, &playback.spec, 0);
    // Only switch while no device of ours plays on the real driver.
    if (playback.device == 0 && !onDummyDriver && openDevices == 0) {
        SwitchToDummyDriver();
        if (!audioStarted) RaiseNoSound();
        playback.device = SDL_OpenAudioDevice(nullptr, 0, &want, &playback.spec, 0);
    }
    if (playback.device == 0) RaiseNoSound();
    ++openDevices;
    playback.dummy = onDummyDriver || DriverIs(kDummyDriver);
    return playback;
}

void CloseSdlPlayback(SDL_AudioDeviceID device)
{
    SDL_CloseAudioDevice(device);
    std::lock_guard<std::mutex> lock(audioMutex);
    --openDevices;
}

std::string CurrentAudioDriverName()
{
    std::lock_guard<std::mutex> lock(audioMutex);
    const char* current = audioStarted ? SDL_GetCurrentAudioDriver() : nullptr;
    return current != nullptr ? current : "";
}
