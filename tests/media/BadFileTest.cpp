// Files the player cannot play: each gives the device error with a message that names the
// file and says why, leaves no device open and nothing leaked, and the player stays usable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "platform/media/MediaPlayer.h"
#include "platform/media/Mpg123Decoder.h"
#include "tests/media/AudioWait.h"
#include "tests/media/Mp3Fixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

using testing::HasSubstr;

namespace {
// One row of the refusal table. The row holds a recipe rather than a file: make runs inside the
// test, once the folder exists, and reason only has to occur somewhere in the error message.
struct TBadFile {
    const char* name;
    std::function<std::string(const TempFolder&)> make;  // returns the path
    const char* reason;
};

std::string RandomBytes(size_t size)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(20240601);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

const TBadFile kBadFiles[] = {
    {"Empty", [](const TempFolder& f) { return f.WriteFile("empty.mp3", ""); },
     "the file is empty"},
    {"RandomBytes",
     [](const TempFolder& f) { return f.WriteFile("noise.mp3", RandomBytes(65536)); },
     "the file holds no MP3 audio"},
    {"WaveRenamed",
     [](const TempFolder& f) {
         // A genuine WAV under an .mp3 name: the refusal has to come from the content, not the
         // extension.
         WriteToneWav(f / "wave.mp3", {44100, 2, 1.0, ""});
         return f / "wave.mp3";
     },
     "the file holds no MP3 audio"},
    {"Missing", [](const TempFolder& f) { return f / "missing.mp3"; }, "No such file or directory"},
    {"Folder", [](const TempFolder& f) { return f.MakeFolder("album.mp3"); }, "it is a folder"},
};

class BadFileTest : public testing::Test {
protected:
    void SetUp() override { MakeToneMp3(good, {44100, 2, 1.0, "-b 128"}); }
    // Also called while the player still has the good song open, so a failed Open must leave that
    // one closed too, with the position back at 0. An exception of another type is not caught here
    // and fails the test.
    void ExpectRefused(const std::string& path, const std::string& reason)
    {
        player.SetFileName(path);
        try {
            player.Open();
            ADD_FAILURE() << path << " opened";
        } catch (const EMCIDeviceError& error) {
            EXPECT_THAT(error.Message(), HasSubstr("\"" + path + "\""));
            EXPECT_THAT(error.Message(), HasSubstr(reason));
        }
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.Position(), 0);
    }

    // The order of these members matters: good is built from folder, and player, declared last, is
    // destroyed before the folder.
    TempFolder folder;
    std::string good = folder / "good.mp3";
    TMediaPlayer player;  // the real device
};

TEST_F(BadFileTest, UnplayableFilesRaiseTheDeviceErrorAndLeakNothing)
{
    std::vector<std::pair<std::string, std::string>> bad;
    // The files are made before the descriptors are counted, so that only the player's own
    // openings can change the count.
    for (const TBadFile& file : kBadFiles) bad.emplace_back(file.make(folder), file.reason);

    const int descriptors = OpenFileDescriptors();
    // Three rounds over five files give 15 refusals, each followed by a good opening, so even a
    // single descriptor lost per refusal would show.
    for (int round = 0; round < 3; ++round) {
        for (const auto& [path, reason] : bad) {
            SCOPED_TRACE(path);
            ExpectRefused(path, reason);
            player.SetFileName(good);  // the player stays usable
            player.Open();
            player.Play();
            EXPECT_TRUE(player.IsOpen());
        }
    }
    // The last round leaves the good song open; its descriptors must be gone before the counts are
    // compared.
    player.Close();
    EXPECT_EQ(OpenFileDescriptors(), descriptors);
}

TEST_F(BadFileTest, FileWithoutReadPermissionIsRefused)
{
    const std::string path = folder / "locked.mp3";
    std::filesystem::copy_file(good, path);
    GiveToUnprivilegedUser(folder.Path());
    // Taken away last, as the copy has to be written first.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    // Root reads any file: the opening runs as an ordinary user, in a process of its own
    // (the decoder is what opens the file; this process's audio device stays out of it).
    const std::string outcome = RunUnprivileged([&]() -> std::string {
        try {
            TMpg123Decoder decoder(path);
            // This text holds neither the path nor the reason, so an opening that succeeds fails
            // both checks below.
            return "opened";
        } catch (const EMCIDeviceError& error) {
            return error.Message();
        }
    });
    EXPECT_THAT(outcome, HasSubstr("\"" + path + "\""));
    EXPECT_THAT(outcome, HasSubstr("Permission denied"));
}

TEST_F(BadFileTest, FileCutMidFramePlaysToACleanEnd)
{
    const std::string bytes = ReadBytes(good);
    // For example, 16000 bytes would be cut to 10666 + 57 = 10723.
    const std::string cut = folder.WriteFile("cut.mp3", bytes.substr(0, bytes.size() * 2 / 3 + 57));
    player.SetFileName(cut);
    player.Open();
    const int length = player.Length();
    EXPECT_GT(length, 0);
    // Starting near the end keeps the wait well within WaitFor's bound.
    player.SetPosition(length - 150);
    player.Play();
    ASSERT_TRUE(WaitFor([&] { return player.Mode() == TMPModes::mpStopped; }));
    EXPECT_EQ(player.Position(), length);
}

TEST_F(BadFileTest, LargeId3v2TagInFrontStillPlays)
{
    player.SetFileName(good);
    player.Open();
    const int plainLength = player.Length();
    // 3 << 20 is 3145728 bytes, far more than the second of sound behind it; counting the tag as
    // audio would change the length.
    const std::string tagged = folder.WriteFile("tagged.mp3", Id3v2Tag(3 << 20) + ReadBytes(good));
    player.SetFileName(tagged);
    player.Open();
    EXPECT_EQ(player.Length(), plainLength);
    player.Play();
    EXPECT_TRUE(WaitFor([&] { return player.Position() >= 100; }));
}
}  // namespace
