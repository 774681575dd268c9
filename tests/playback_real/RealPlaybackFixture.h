#pragma once
// The six windows over the real audio device (SDL's dummy driver in CI), a program folder and
// a music folder of tone MP3s made by lame, scripted dialogs and a 1024 x 768 screen. The Qt
// event loop runs the timers; tests wait on conditions with generous bounds.
#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/rules/LyricsFile.h"
#include "tests/media/Mp3Fixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class RealPlaybackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programDir = temp.MakeFolder("program");
        for (const char* folder : {"program/lyrics", "program/Playlists", "program/bin"})
            temp.MakeFolder(folder);
        musicDir = temp.MakeFolder("music");
        temp.WriteFile("program/bin/data1.jpg",
                       "fresh");  // the sponsor check neither fetches nor warns
        Screen->SetSizes(1024, 768, 738, 1024, 768);
        auto scripted = std::make_unique<TScriptedDialogs>();
        dialogs = scripted.get();
        previousDialogs_ = SetDialogs(std::move(scripted));
        Application->SetProgramFolder(programDir);
        CreateProgramWindows(MakeDefaultAudioDevice());
        MainForm->show();
        dialogs->shown.clear();
    }

    void TearDown() override
    {
        if (MainForm) DestroyProgramWindows();
        SetDialogs(std::move(previousDialogs_));
        Application->SetProgramFolder("");
        Screen->ResetSizes();
    }

    struct TSong {
        std::string artist, title;
        double seconds;
        std::vector<std::string> lyrics;  // none: no lyrics file
    };

    // Makes each song's MP3 (and lyrics file) and puts the songs into the music list.
    void FillList(const std::vector<TSong>& songs)
    {
        TStringGrid& grid = *MainForm->SongGrid;
        grid.SetRowCount(static_cast<int>(songs.size()) + 1);
        for (size_t i = 0; i < songs.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            const std::string file = musicDir + "/song" + std::to_string(row) + ".mp3";
            TToneSpec tone;
            tone.seconds = songs[i].seconds;
            MakeToneMp3(file, tone);
            if (!songs[i].lyrics.empty())
                WriteTextLines(*LyricsFileName(programDir, songs[i].artist, songs[i].title),
                               songs[i].lyrics);
            const std::string cells[] = {songs[i].artist, songs[i].title, "", "", "  00", file};
            for (int col = 0; col < 6; ++col) grid.SetCells(col, row, cells[col]);
            files.push_back(file);
        }
        grid.SetRow(1);
    }

    // Runs the event loop until the condition holds or the bound passes; true when it held.
    static bool RunUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds bound = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            QEventLoop slice;  // runs the timers for a few milliseconds without spinning
            QTimer::singleShot(5, &slice, &QEventLoop::quit);
            slice.exec();
        }
        return true;
    }

    TempFolder temp;
    std::string programDir, musicDir;
    std::vector<std::string> files;
    TScriptedDialogs* dialogs = nullptr;

private:
    std::unique_ptr<TDialogs> previousDialogs_;
};
