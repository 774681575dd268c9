#pragma once
// A fixture for the window tests: a fresh program folder (with lyrics/, Playlists/, bin/), a
// music folder, the six windows created over a fake audio device, scripted dialogs and a set
// screen of 1024 x 768 (work area 738 px high).
#include "platform/ui/Dialogs.h"
#include "player/ProgramMain.h"
#include "tests/support/FakeAudioDevice.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using TFakeAudioDevice = FakeAudioDevice;

class MainWindowTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Lays out the program folder; call before CreateWindows to leave folders out.
    bool withLyricsFolder = true, withPlaylistsFolder = true, withBinFolder = true;

    // Creates the six windows; StartUp runs the start-up sequence (the first showing).
    void CreateWindows();
    void StartUp();
    void CreateAndStart()
    {
        CreateWindows();
        StartUp();
    }

    // Fixture files. Songs are small files with an ID3v1 tag; the fake device plays them.
    std::string AddSong(const std::string& relative, const std::string& artist, const std::string& title,
                        const std::string& album = "", int track = 0);
    std::string WriteLyrics(const std::string& artist, const std::string& title,
                            const std::vector<std::string>& lines);
    void WriteSettings(const std::vector<std::string>& lines);
    std::string WritePlaylist(const std::string& name, const std::vector<std::string>& lines);
    // Music path of the music folder: "<music>/;".
    std::string MusicPathOfMusicFolder() const { return musicDir + "/;"; }

    TempFolder temp;
    std::string programDir;
    std::string musicDir;
    TFakeAudioDevice* device = nullptr;  // owned by the main window's player
    TScriptedDialogs* dialogs = nullptr;  // owned by the dialogs interface while the test runs

private:
    std::unique_ptr<TDialogs> previousDialogs_;
};
