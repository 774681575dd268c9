// The media player component over a fake device: what it forwards, what it refuses without an
// open device, the choice of device by extension, the pause toggle and the volume command.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/media/MediaPlayer.h"
#include "tests/support/FakeAudioDevice.h"

using testing::HasSubstr;

namespace {
class MediaPlayerTest : public testing::Test {
protected:
    // The player takes ownership of the fake device, and the raw pointer is kept to inspect it.
    // That pointer is valid only as long as the player lives.
    MediaPlayerTest()
    {
        auto device = std::make_unique<FakeAudioDevice>();
        fake = device.get();
        player = std::make_unique<TMediaPlayer>(std::move(device));
    }
    // Opens a song and then clears the log, so a test sees only the calls it causes itself.
    void OpenSong(const std::string& name = "/music/song.mp3")
    {
        player->SetDeviceTypeAutoSelect();
        player->SetFileName(name);
        player->Open();
        fake->ClearCalls();
    }

    FakeAudioDevice* fake;
    std::unique_ptr<TMediaPlayer> player;
};

TEST_F(MediaPlayerTest, WithoutAnOpenDeviceOnlyThePositionCanBeRead)
{
    const std::vector<std::pair<const char*, std::function<void(TMediaPlayer&)>>> operations = {
        {"Play", [](TMediaPlayer& p) { p.Play(); }},
        {"Pause", [](TMediaPlayer& p) { p.Pause(); }},
        {"Stop", [](TMediaPlayer& p) { p.Stop(); }},
        {"Rewind", [](TMediaPlayer& p) { p.Rewind(); }},
        {"SetPosition", [](TMediaPlayer& p) { p.SetPosition(3000); }},
        {"Length", [](TMediaPlayer& p) { (void)p.Length(); }},
        {"SetTimeFormatMilliseconds", [](TMediaPlayer& p) { p.SetTimeFormatMilliseconds(); }},
    };
    for (int round = 0; round < 2; ++round) {  // before any song, and after one was closed
        for (const auto& [name, operation] : operations)
            EXPECT_THROW(operation(*player), EMCIDeviceError) << name << " round " << round;
        EXPECT_EQ(player->Position(), 0);
        EXPECT_EQ(player->Mode(), TMPModes::mpNotReady);
        EXPECT_EQ(player->DeviceID(), 0);
        // The refusal happens in the player: none of these commands may reach the device.
        EXPECT_TRUE(fake->calls.empty()) << fake->CallText();
        OpenSong();
        // Leaves a non-zero position before closing, so that the 0 expected in the second round is
        // not merely the value the fake started with.
        fake->position = 5000;
        player->Close();
        fake->ClearCalls();
    }
    player->Close();  // closing a closed player does nothing
    EXPECT_TRUE(fake->calls.empty()) << fake->CallText();
}

TEST_F(MediaPlayerTest, TheExtensionChoosesTheDeviceAndOnlyMp3IsPlayed)
{
    // What counts is the text after the last dot of the file name, in upper or lower case. In
    // /music/folder.mp3/song the dot belongs to the folder, and a space after mp3 makes it a
    // different extension.
    const struct {
        const char* fileName;
        bool opens;
    } cases[] = {
        {"/music/song.mp3", true},         {"/music/SONG.MP3", true},
        {"/music/a.b.Mp3", true},          {"/music/song.wav", false},
        {"/music/song.mp3.txt", false},    {"/music/mp3", false},
        {"/music/folder.mp3/song", false}, {"/music/song.mp", false},
        {"/music/song.mp3 ", false},
    };
    for (const auto& c : cases) {
        fake->ClearCalls();
        player->SetFileName(c.fileName);
        if (c.opens) {
            EXPECT_NO_THROW(player->Open()) << c.fileName;
            EXPECT_EQ(fake->calls.back(), std::string("Open:") + c.fileName);
            EXPECT_NE(player->DeviceID(), 0);
        } else {
            try {
                player->Open();
                ADD_FAILURE() << c.fileName << " opened";
            } catch (const EMCIDeviceError& error) {
                EXPECT_THAT(error.Message(), HasSubstr(c.fileName));
            }
            EXPECT_FALSE(player->IsOpen()) << c.fileName;
            // A refused name is turned away before the device is asked to open it.
            EXPECT_TRUE(fake->calls.empty()) << c.fileName << ": " << fake->CallText();
        }
        // Without this, the next case would find a song still open, and its Open could log a
        // Close, which the refused cases do not allow.
        player->Close();
    }
    player->SetFileName("");
    EXPECT_THROW(player->Open(), EMCIDeviceError);
}

TEST_F(MediaPlayerTest, OpenClosesThePreviousSongAndAFailedOpenLeavesNoDevice)
{
    OpenSong("/music/a.mp3");
    const int firstId = player->DeviceID();
    player->SetFileName("/music/b.mp3");
    player->Open();
    EXPECT_EQ(fake->CallText(), "Close Open:/music/b.mp3");
    EXPECT_NE(player->DeviceID(), 0);
    // A new open gives a new number, so an ID kept from the first song does not match the second.
    EXPECT_NE(player->DeviceID(), firstId);
    EXPECT_EQ(player->FileName(), "/music/b.mp3");

    fake->ClearCalls();
    fake->failOpen = true;
    fake->openError = "Cannot play \"/music/c.mp3\": the file holds no MP3 audio.";
    player->SetFileName("/music/c.mp3");
    try {
        player->Open();
        ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& error) {
        EXPECT_EQ(error.Message(), fake->openError);
    }
    // The old song is closed before the new one is tried, so after a failure there is no song to
    // go back to.
    EXPECT_EQ(fake->CallText(), "Close Open:/music/c.mp3");
    EXPECT_FALSE(player->IsOpen());
    EXPECT_EQ(player->DeviceID(), 0);
    EXPECT_EQ(player->Mode(), TMPModes::mpNotReady);
    EXPECT_THROW(player->Play(), EMCIDeviceError);
}

TEST_F(MediaPlayerTest, PausePausesAPlayingSongResumesAPausedOneAndLeavesAStoppedOne)
{
    OpenSong();
    player->Play();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    player->Pause();
    EXPECT_EQ(player->Mode(), TMPModes::mpPaused);
    player->Pause();
    EXPECT_EQ(player->Mode(), TMPModes::mpPlaying);
    // Resuming is sent as an ordinary Play; the device has no toggle of its own, and the player
    // chooses the command by its mode.
    EXPECT_EQ(fake->CallText(), "Play Pause Play");

    fake->ClearCalls();
    player->Stop();
    player->Pause();
    // Pausing a stopped song sends nothing, so it cannot start it by mistake.
    EXPECT_EQ(fake->CallText(), "Stop");
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped);

    // Play after a pause clears it, so the next Pause pauses again.
    player->Play();
    player->Pause();
    // This leaves the song playing after a pause. A paused state that was not cleared would turn
    // the next Pause into a Play.
    player->Play();
    fake->ClearCalls();
    player->Pause();
    EXPECT_EQ(fake->CallText(), "Pause");
}

TEST_F(MediaPlayerTest, PositionCommandsGoToTheDevice)
{
    OpenSong();
    fake->length = 10000;
    player->SetTimeFormatMilliseconds();
    player->SetPosition(3000);
    EXPECT_EQ(player->Position(), 3000);
    player->Rewind();
    EXPECT_EQ(player->Position(), 0);
    player->SetPosition(14000);  // the device clamps
    EXPECT_EQ(player->Position(), 10000);
    EXPECT_EQ(player->Length(), 10000);
    // Rewind is a seek to 0, and 14000 is passed on unchanged: the limit of 10000 is applied by
    // the device and not by the player.
    EXPECT_EQ(fake->CallText(), "Seek:3000 Seek:0 Seek:14000");
    // No Play was sent through the player, so the stopped mode has to come from the device's own
    // state.
    fake->PlayToEnd();
    EXPECT_EQ(player->Mode(), TMPModes::mpStopped);
}

TEST_F(MediaPlayerTest, SetVolumeSendsALinearGainClampedToTheScale)
{
    // Unlike the player's methods, SetVolume reports a missing device by a non-zero result and
    // does not throw.
    EXPECT_NE(SetVolume(*player, 352), 0);  // no device: refused, nothing changes
    EXPECT_TRUE(fake->calls.empty()) << fake->CallText();

    OpenSong();
    // The gain is the value divided by 1000 and held between 0 and 1: 352 gives 0.352, -16 gives 0
    // and 1288 gives 1. Values outside the scale still count as success.
    const struct {
        int value;
        const char* call;
    } cases[] = {{352, "Gain:0.352"}, {0, "Gain:0"},   {992, "Gain:0.992"},
                 {1000, "Gain:1"},    {-16, "Gain:0"}, {1288, "Gain:1"}};
    for (const auto& c : cases) {
        fake->ClearCalls();
        EXPECT_EQ(SetVolume(*player, c.value), 0) << c.value;
        EXPECT_EQ(fake->CallText(), c.call) << c.value;
    }

    player->Close();
    fake->ClearCalls();
    EXPECT_NE(SetVolume(*player, 500), 0);
    EXPECT_TRUE(fake->calls.empty()) << fake->CallText();
}
}  // namespace
