#pragma once
// The main window started over the fake audio device, with a music list filled straight into
// SongGrid from songs made by the window fixture (so their files exist).
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/FullScreen.h"
#include "player/lyricbanner.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <string>
#include <vector>

struct TSongRow {
    std::string artist, title;
};

class PlaybackTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fresh sponsor image: the song start's sponsor check then neither fetches nor warns.
        sponsorImage = temp.WriteFile("program/bin/data1.jpg", "not decoded here");
        CreateAndStart();
        dialogs->shown.clear();
    }

    // Puts the songs into the music list as rows 1.., each with a file of its own, and makes
    // `current` the current row. Returns the files' paths.
    std::vector<std::string> FillList(const std::vector<TSongRow>& songs, int current = 1)
    {
        std::vector<std::string> files;
        TStringGrid& grid = *MainForm->SongGrid;
        grid.SetRowCount(static_cast<int>(songs.size()) + 1);
        for (size_t i = 0; i < songs.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            const std::string file =
                AddSong("song" + std::to_string(row) + ".mp3", songs[i].artist, songs[i].title);
            const std::string cells[] = {songs[i].artist, songs[i].title, "", "", "  00", file};
            for (int col = 0; col < 6; ++col) grid.SetCells(col, row, cells[col]);
            files.push_back(file);
        }
        if (!songs.empty()) grid.SetRow(current);
        return files;
    }

    // A list of `count` songs "Artist n" - "Song n".
    std::vector<std::string> FillNumbered(int count, int current = 1)
    {
        std::vector<TSongRow> songs;
        for (int n = 1; n <= count; ++n)
            songs.push_back({"Artist " + std::to_string(n), "Song " + std::to_string(n)});
        return FillList(songs, current);
    }

    // Double-clicks the row, as the user starts a song.
    void StartRow(int row)
    {
        MainForm->SongGrid->SetRow(row);
        MainForm->SongGridDblClick();
    }

    // The song plays to its end and Timer1 sees it.
    void PlayToEndAndTick()
    {
        device->PlayToEnd();
        MainForm->Timer1->Tick();
    }

    std::string sponsorImage;

    int CurrentRow() const { return MainForm->SongGrid->Row(); }
    std::string Title() const { return Application->Title(); }
    int PauseFlag() const { return MainForm->PauseBtn->Tag; }

    static std::vector<TLabel*> SixLyricLabels()
    {
        return {MainForm->Line1,
                MainForm->Line2,
                MainForm->Line3,
                LyricsFullscreen->Line1Full,
                LyricsFullscreen->Line2Full,
                LyricsFullscreen->Line3Full};
    }
    static std::vector<TLabel*> TickerLabels()
    {
        return {BannerForm->Banner1, BannerForm->Banner2, BannerForm->Banner3};
    }
    static bool AllEmpty(const std::vector<TLabel*>& labels)
    {
        for (const TLabel* label : labels)
            if (!label->Caption().empty()) return false;
        return true;
    }
};
