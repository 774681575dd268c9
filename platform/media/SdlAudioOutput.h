#pragma once
// SDL2's audio for the whole process: the subsystem starts once, at the first device opened.
// When no sound device can be opened (no driver works, or the driver finds no device), the
// process switches once to SDL's `dummy` driver, which plays nothing but still runs in real
// time, so the play position advances on headless machines. SDL's `disk` driver, which writes
// the sound into a file of the working folder, is never used. User-interface thread only.
#include <SDL.h>

#include <cstdint>
#include <string>

struct TSdlPlayback {
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec spec{};  // what SDL granted: the format, rate and buffer that were asked for
    bool dummy = false;    // opened on the dummy driver
};

// Opens the default output device for `want` (its callback runs on SDL's audio thread once the
// device is unpaused; SDL converts to whatever the hardware needs). Raises EMCIDeviceError.
TSdlPlayback OpenSdlPlayback(const SDL_AudioSpec& want);
void CloseSdlPlayback(SDL_AudioDeviceID device);

// The name of the driver in use ("" before the first device opened).
std::string CurrentAudioDriverName();
