#pragma once
// Shared set-up for the recorder tests: a started main window with a song open in the fake
// player (so its position can be set), rows of the music list filled directly, and readers
// for the six lyric labels.
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"
#include "player/Cantoviamain.h"
#include "player/FullScreen.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <string>
#include <utility>
#include <vector>

class RecorderTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CreateAndStart();
        MainForm->SetTop(20);  // room below, so FitToWorkArea leaves the heights alone
        const std::string song = AddSong("song.mp3", "Any Artist", "Any Title");
        MainForm->mp3player->SetFileName(song);
        MainForm->mp3player->Open();
    }

    // Rows of the music list (artist, title), the first one current.
    void SetRows(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        TStringGrid* grid = MainForm->SongGrid;
        grid->SetRowCount(static_cast<int>(rows.size()) + 1);
        for (size_t r = 0; r < rows.size(); ++r) {
            const int row = static_cast<int>(r) + 1;
            grid->SetCells(0, row, rows[r].first);
            grid->SetCells(1, row, rows[r].second);
            grid->SetCells(5, row, musicDir + "/song.mp3");
        }
        if (!rows.empty()) grid->SetRow(1);
    }

    void OpenPanel()
    {
        MainForm->RecordLyrics1->trigger();
        ASSERT_FALSE(MainForm->RecordPanel->isHidden());
    }

    void SetText(const std::string& text) { MainForm->LyricSourceLines->setPlainText(ToQt(text)); }

    // Sets the player's position and presses "Record Line".
    void StampAt(int ms)
    {
        device->position = ms;
        MainForm->RecordButton->click();
    }

    using Three = std::array<std::string, 3>;
    Three PanelLines() const
    {
        return {MainForm->Line1->Caption(), MainForm->Line2->Caption(), MainForm->Line3->Caption()};
    }
    Three FullScreenLines() const
    {
        return {LyricsFullscreen->Line1Full->Caption(), LyricsFullscreen->Line2Full->Caption(),
                LyricsFullscreen->Line3Full->Caption()};
    }
    // Both surfaces show the same three lines.
    void ExpectLines(const Three& expected, const std::string& when) const
    {
        EXPECT_EQ(PanelLines(), expected) << when;
        EXPECT_EQ(FullScreenLines(), expected) << when;
    }

    std::string LyricsPath(const std::string& fileName) const
    {
        return programDir + "/lyrics/" + fileName;
    }
};
