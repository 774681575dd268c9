/*
 * Starts the main window under various settings files and checks its place, size, panels and
 * captions, then how it resizes and shuts down. Settings and songs are written before
 * CreateAndStart, because start-up is what reads them; the checks then look at MainForm, the
 * scripted dialogs and the fake device. Closing writes the settings back to Cantovia.ini, so a
 * second start in the same test begins from what the first one left. Loops over cases destroy the
 * windows after each round to give the next a fresh start.
 */
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "player/Cantoviamain.h"
#include "player/Splash.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <QWindow>

#include <filesystem>

namespace {

using StartupTest = MainWindowTest;

TEST_F(StartupTest, WithoutSettingsOpensCentredWithDefaults)
{
    CreateAndStart();
    EXPECT_EQ(MainForm->Width(), 602);
    EXPECT_EQ(MainForm->Height(), 352);
    // Centring uses the whole 768 px desktop, not the 738 px work area: the top is 208, where the
    // work area would give 193.
    EXPECT_EQ(MainForm->Left(), (1024 - 602) / 2);
    EXPECT_EQ(MainForm->Top(), (768 - 352) / 2);
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_EQ(MainForm->Caption(), "Cantovia");
    EXPECT_FALSE(MainForm->SongListPanel->isHidden());
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
    EXPECT_TRUE(MainForm->PlaylistPanel->isHidden());
    EXPECT_TRUE(MainForm->RecordPanel->isHidden());
    EXPECT_TRUE(MainForm->ViewMusicList->isChecked());
    EXPECT_TRUE(MainForm->PanelView->isChecked());
    EXPECT_TRUE(MainForm->BannerView->isChecked());
    EXPECT_FALSE(MainForm->ViewFullScreen->isChecked());
    EXPECT_FALSE(MainForm->RecordLyrics1->isChecked());
    EXPECT_FALSE(MainForm->Scramble);
    EXPECT_EQ(MainForm->ScrambleLabel->Caption(), "Scramble:Off");
    // The visible image is the one that offers the change: "on" shows while shuffling is off.
    EXPECT_FALSE(MainForm->ScrambleOnButton->isHidden());
    EXPECT_TRUE(MainForm->ScrambleOffButton->isHidden());
    EXPECT_FALSE(MainForm->MusicPath.empty());
    EXPECT_EQ(MainForm->MusicPath.back(), ';');
    EXPECT_EQ(MainForm->ProgramDir, programDir);
    EXPECT_EQ(MainForm->SongTimeLabel->Caption(), "0:00");
    EXPECT_EQ(MainForm->Progress->width(), 0);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "");
    EXPECT_FALSE(SplashForm->isVisible());
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_TRUE(dialogs->Texts().empty());
}

// Each stored value stands alone. Without "left", the stored width of 700 still counts in the
// centring, (1024 - 700) / 2 = 162; with only "left", the top comes from the default height, 208.
TEST_F(StartupTest, StoredPlaceReplacesTheCentredOne)
{
    struct Case {
        std::vector<std::string> lines;
        int left, top;
    } cases[] = {
        {{"top=40", "left=30", "height=400", "width=700"}, 30, 40},
        {{"top=40", "height=400", "width=700"}, (1024 - 700) / 2, 40},
        {{"left=30"}, 30, (768 - 352) / 2},
    };
    for (const auto& c : cases) {
        WriteSettings(c.lines);
        CreateAndStart();
        EXPECT_EQ(MainForm->Left(), c.left) << c.lines[0];
        EXPECT_EQ(MainForm->Top(), c.top) << c.lines[0];
        DestroyProgramWindows();
    }
}

TEST_F(StartupTest, AStoredHeightTallerThanTheWorkAreaIsKept)
{
    // Taller than the 738 px work area, within the 768 px desktop.
    WriteSettings({"height=760"});
    CreateAndStart();
    EXPECT_EQ(MainForm->Height(), 760);
    // The top is 4, so the window ends at 764, below the work area's end at 738.
    EXPECT_EQ(MainForm->Top(), (768 - 760) / 2);
    EXPECT_EQ(MainForm->Left(), (1024 - 602) / 2);
}

// The file that sorts last is written first, so row 1 proves the list is sorted. File name, artist
// and title all put Abba first, so the test does not tell which of them decides.
TEST_F(StartupTest, TheCurrentRowsSongAndArtistAreShown)
{
    AddSong("z.mp3", "Zed", "Last Call");
    AddSong("a.mp3", "Abba", "First & Foremost");
    WriteSettings({"musicpath=" + MusicPathOfMusicFolder()});
    CreateAndStart();
    ASSERT_EQ(MainForm->SongGrid->Row(), 1);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "First & Foremost");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Abba");
}

TEST_F(StartupTest, AmpersandsShowAsTheyAre)
{
    CreateAndStart();
    MainForm->SongDisplay->SetCaption("Salt & Pepper");
    EXPECT_EQ(MainForm->SongDisplay->text().toStdString(), "Salt & Pepper");
    EXPECT_EQ(MainForm->SongDisplay->textFormat(), Qt::PlainText);
}

TEST_F(StartupTest, BottomPanelHeightRule)
{
    CreateAndStart();
    const int start = MainForm->Height();
    MainForm->ShowBottomPanel(MainForm->LyricsPanel);
    EXPECT_EQ(MainForm->Height(), start + 90);
    MainForm->ShowBottomPanel(MainForm->PlaylistPanel);
    EXPECT_EQ(MainForm->Height(), start + 290);
    // The panel shown last lies lowest; the lyrics panel stays above it.
    EXPECT_LT(MainForm->LyricsPanel->y(), MainForm->PlaylistPanel->y());
    // QRect's bottom() is the last row inside the rectangle, hence the + 1: the 200 px panel ends
    // exactly at the client area's lower edge.
    EXPECT_EQ(MainForm->PlaylistPanel->y() + 200, MainForm->ClientArea().bottom() + 1);
    MainForm->HideBottomPanel(MainForm->PlaylistPanel);
    MainForm->HideBottomPanel(MainForm->LyricsPanel);
    EXPECT_EQ(MainForm->Height(), start);
}

TEST_F(StartupTest, MusicListSwitchMovesTheLowerEdge)
{
    CreateAndStart();
    // A top of 100 leaves room below, so the growth checked first is not cut at the work area's
    // end.
    MainForm->SetTop(100);
    MainForm->ShowBottomPanel(MainForm->LyricsPanel);
    // The list gets what the parts above it and the 90 px lyrics panel leave over, here 180 px.
    MainForm->SetHeight(180 + MainForm->SongListPanel->y() + 90);
    const int listHeight = MainForm->SongListPanel->height();
    ASSERT_EQ(listHeight, 180);
    const int before = MainForm->Height();
    MainForm->ViewMusicList->trigger();
    EXPECT_TRUE(MainForm->SongListPanel->isHidden());
    EXPECT_FALSE(MainForm->ViewMusicList->isChecked());
    EXPECT_EQ(MainForm->Height(), before - 180);
    MainForm->ViewMusicList->trigger();
    EXPECT_FALSE(MainForm->SongListPanel->isHidden());
    // Hiding takes off the list's present height, but showing adds a fixed 200, so a list of 180
    // comes back with the window 20 px taller than before.
    EXPECT_EQ(MainForm->Height(), before - 180 + 200);

    // Growing past the work area is cut back to end there.
    MainForm->SetTop(500);
    // Off and on again: from a top of 500, the list's 200 and the lyrics panel's 90 alone would
    // reach 790, so the height is cut to 238.
    MainForm->ViewMusicList->trigger();
    MainForm->ViewMusicList->trigger();
    EXPECT_EQ(MainForm->Top() + MainForm->Height(), 738);
}

TEST_F(StartupTest, MinimumHeightHolds)
{
    CreateAndStart();
    MainForm->SetHeight(200);
    // Hiding the list would take the window below its minimum, so it stops at 156, the same floor
    // that SetHeight(10) meets.
    MainForm->ViewMusicList->trigger();
    EXPECT_EQ(MainForm->Height(), 156);
    MainForm->SetHeight(10);
    EXPECT_EQ(MainForm->Height(), 156);
    MainForm->SetWidth(10);
    EXPECT_EQ(MainForm->Width(), 553);
}

std::vector<std::string> SettingsAfterClosing(MainWindowTest& test, bool byMenu)
{
    if (byMenu) {
        MainForm->Exit1->trigger();
    } else {
        // What the title bar's close button does: the window system asks the window to close.
        MainForm->windowHandle()->close();
    }
    EXPECT_FALSE(MainForm->isVisible());
    // The file is read only after the windows are gone, because destroying the main window runs
    // FormDestroy, which writes the settings.
    DestroyProgramWindows();
    return ReadTextLines(test.programDir + "/Cantovia.ini");
}

TEST_F(StartupTest, ExitAndTitleBarCloseRunTheSameShutdown)
{
    CreateAndStart();
    const auto byMenu = SettingsAfterClosing(*this, true);
    // This start reads the file the first shutdown wrote, so equal results also show that the
    // settings survive being loaded and saved again.
    CreateAndStart();
    const auto byTitleBar = SettingsAfterClosing(*this, false);
    EXPECT_EQ(byMenu.size(), 18u);
    EXPECT_EQ(byMenu, byTitleBar);
}

TEST_F(StartupTest, ShutDownStopsAndClosesOnlyAnOpenSong)
{
    const struct {
        bool openFails;
        std::vector<std::string> calls;
    } cases[] = {{false, {"Stop", "Close"}}, {true, {}}};
    for (const auto& c : cases) {
        AddSong("song.mp3", "Artist", "Song");
        WriteSettings({"musicpath=" + MusicPathOfMusicFolder()});
        CreateAndStart();
        device->failOpen = c.openFails;
        MainForm->SongGrid->SetRow(1);
        CallHandler([] { MainForm->SongGridDblClick(); });
        // The player holds a file name even when opening failed, so a name alone does not mean
        // that there is a song to stop and close.
        ASSERT_FALSE(MainForm->mp3player->FileName().empty());
        device->calls.clear();
        // With the old file removed, its presence afterwards proves that FormDestroy wrote it,
        // whether or not a song was open.
        std::filesystem::remove(programDir + "/Cantovia.ini");
        MainForm->FormDestroy();  // what destroying the window runs
        EXPECT_TRUE(std::filesystem::exists(programDir + "/Cantovia.ini")) << c.openFails;
        EXPECT_EQ(device->calls, c.calls) << c.openFails;
        DestroyProgramWindows();
    }
}

TEST_F(StartupTest, StartupErrorIsShownAndTheWindowStillAppears)
{
    // Reading this "settings file" fails with an input/output error.
    std::filesystem::create_symlink("/proc/self/mem", programDir + "/Cantovia.ini");
    CreateAndStart();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_FALSE(SplashForm->isVisible());
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    // With no settings read, the window falls back to the default width and is centred.
    EXPECT_EQ(MainForm->Left(), (1024 - 602) / 2);
    // This removes the link itself, not its target, so a later write of the settings cannot follow
    // it into the process's memory.
    std::filesystem::remove(programDir + "/Cantovia.ini");
}

}  // namespace
