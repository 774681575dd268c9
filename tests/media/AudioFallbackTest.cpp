// With no sound device the player falls back to SDL's dummy driver, and its clock still runs.
// SDL starts once per process, so each case runs in a fresh child process (gtest re-runs this
// test there) with its own SDL_AUDIODRIVER.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/media/Mpg123SdlDevice.h"
#include "platform/media/SdlAudioOutput.h"
#include "tests/media/AudioWait.h"
#include "tests/media/Mp3Fixtures.h"
#include "tests/support/TempFolder.h"

namespace {
struct TFallbackCase {
    const char* name;
    const char* driver;    // SDL_AUDIODRIVER in the child
    const char* audioDev;  // AUDIODEV in the child, or nullptr
};

const TFallbackCase kCases[] = {
    {"UnknownDriver", "cantovia_no_such_driver", nullptr},
    // ALSA starts, but the device it is told to open does not exist (nor a card, in CI).
    {"DriverWithoutDevice", "alsa", "cantovia_no_such_pcm"},
    // The disk driver would write the sound into a file of the working folder.
    {"DiskDriverRefused", "disk", nullptr},
};

// In the child: exit 0 when the song played on the dummy driver.
[[noreturn]] void PlayInChild(const TFallbackCase& c, const std::string& song)
{
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.audioDev != nullptr) setenv("AUDIODEV", c.audioDev, 1);
    int code = 0;
    try {
        TMpg123SdlDevice device;
        device.Open(song);
        device.Play();
        if (!WaitFor([&] { return device.PositionMs() >= 200; })) code = 3;
        const std::string driver = CurrentAudioDriverName();
        if (driver != "dummy") {
            std::fprintf(stderr, "driver in use: %s\n", driver.c_str());
            code = 2;
        }
        device.Close();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        code = 4;
    }
    if (std::filesystem::exists("sdlaudio.raw")) code = 5;
    std::fflush(stderr);
    std::exit(code);
}

class AudioFallbackDeathTest : public testing::TestWithParam<TFallbackCase> {};

TEST_P(AudioFallbackDeathTest, NoSoundDeviceFallsBackToTheDummyDriver)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempFolder folder;
    const std::string song = folder / "song.mp3";
    MakeToneMp3(song, {44100, 2, 1.0, "-b 128"});
    // The child runs in the temp folder, so a file the disk driver wrote would show there.
    const std::filesystem::path home = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    EXPECT_EXIT(PlayInChild(GetParam(), song), testing::ExitedWithCode(0), "");
    std::filesystem::current_path(home);
}

INSTANTIATE_TEST_SUITE_P(Sdl, AudioFallbackDeathTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
