// The scan's message box in the middle of a rebuild: its text, and what may run while it waits.
#include "platform/ui/Application.h"
#include "tests/library_window/LibraryWindowFixture.h"

#include <filesystem>
#include <functional>

namespace librarywindow {
namespace {

using RebuildMessageTest = LibraryWindowTest;

TEST_F(RebuildMessageTest, ShortFileIsReportedAtEveryRebuild)
{
    AddSong("good.mp3", "Artist", "Good");
    const std::string shortFile = temp.WriteFile("music/short.mp3", std::string(50, 'x'));
    temp.MakeFolder("music/folder.mp3");  // a folder named like a song adds nothing
    Start();
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"The file does not exist: " + shortFile});
    EXPECT_EQ(dialogs->shown.at(0).kind, "message");
    EXPECT_EQ(Column(1), std::vector<std::string>{"Good"});
    RefreshMusicList();
    EXPECT_EQ(dialogs->Texts().size(), 2u);
    EXPECT_EQ(MainForm->SongCount, 1);
}

// Runs `during` while the first message box of a rebuild is open, as the timers may; a box
// that opens inside it is counted instead.
class TBoxHook : public TScriptedDialogs {
public:
    std::function<void()> during;
    int nestedBoxes = 0;

    void ShowMessage(const TBoxText& text) override
    {
        TScriptedDialogs::ShowMessage(text);
        if (inside_) {
            ++nestedBoxes;
            return;
        }
        inside_ = true;
        if (during) during();
        inside_ = false;
    }

private:
    bool inside_ = false;
};

TEST_F(RebuildMessageTest, NoSecondRebuildStartsWhileTheBoxIsOpen)
{
    const std::string good = AddSong("a.mp3", "Artist", "Good");
    AddSong("b.mp3", "Artist", "Other");
    // In a subfolder, so the box opens once both songs are read.
    temp.WriteFile("music/sub/short.mp3", std::string(50, 'x'));
    WritePlaylist("Mix", {good});
    Start();
    Select("Mix");
    ASSERT_EQ(Column(1), std::vector<std::string>{"Good"});

    auto owned = std::make_unique<TBoxHook>();
    TBoxHook* hook = owned.get();
    auto fixtureDialogs = SetDialogs(std::move(owned));
    struct TSeen {
        bool rebuilding = false;
        int rowsAfterRefresh = -1, rowsAfterSelect = -1, songsAfterRefresh = -1;
        TCursor cursor = TCursor::crDefault;
    } seen;
    hook->during = [&] {
        seen.rebuilding = MainForm->Rebuilding;
        seen.cursor = Screen->Cursor();
        MainForm->RefreshMenuClick();
        RefreshMusicList();
        seen.rowsAfterRefresh = MainForm->SongGrid->RowCount();
        seen.songsAfterRefresh = MainForm->SongCount;
        Select("Mix");  // the tree's change does not fill the list from a half-read library
        seen.rowsAfterSelect = MainForm->SongGrid->RowCount();
    };
    MainForm->RefreshMenuClick();
    const auto keepHook = SetDialogs(std::move(fixtureDialogs));

    EXPECT_EQ(hook->shown.size(), 1u);
    EXPECT_EQ(hook->nestedBoxes, 0);
    EXPECT_TRUE(seen.rebuilding);
    EXPECT_EQ(seen.cursor, TCursor::crHourGlass);
    EXPECT_EQ(seen.rowsAfterRefresh, 1);
    EXPECT_EQ(seen.songsAfterRefresh, 2);
    EXPECT_EQ(seen.rowsAfterSelect, 1);

    // The rebuild ends as if nothing had happened meanwhile.
    EXPECT_FALSE(MainForm->Rebuilding);
    EXPECT_EQ(MainForm->SongCount, 2);
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"All Files", "Playlists", "  Mix", "Artist",
                                                     "  <unknown>"}));
    EXPECT_EQ(SelectedText(), "Mix");
    EXPECT_EQ(Column(1), std::vector<std::string>{"Good"});
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);

    // And the next one runs.
    std::filesystem::remove(musicDir + "/sub/short.mp3");
    AddSong("c.mp3", "Artist", "Third");
    MainForm->RefreshMenuClick();
    EXPECT_EQ(MainForm->SongCount, 3);
}

TEST_F(RebuildMessageTest, ASongEndDuringTheBoxPlaysTheNextRowOnceTheListIsBack)
{
    const std::string first = AddSong("a.mp3", "Artist", "1 One");
    const std::string second = AddSong("b.mp3", "Artist", "2 Two");
    AddSong("c.mp3", "Artist", "3 Three");
    temp.WriteFile("music/sub/short.mp3", std::string(50, 'x'));
    temp.WriteFile("program/bin/data1.jpg", "fresh");  // the song start neither fetches nor warns
    Start();
    MainForm->SongGrid->SetRow(1);
    MainForm->SongGridDblClick();
    ASSERT_EQ(device->fileName, first);

    auto owned = std::make_unique<TBoxHook>();
    TBoxHook* hook = owned.get();
    auto fixtureDialogs = SetDialogs(std::move(owned));
    struct {
        std::string playing;
        bool timer1 = true;
    } seen;
    hook->during = [&] {
        device->PlayToEnd();
        MainForm->Timer1->Tick();  // the song ends while the rebuild has emptied the list
        seen.playing = device->fileName;
        seen.timer1 = MainForm->Timer1->Enabled();
    };
    MainForm->RefreshMenuClick();
    const auto keepHook = SetDialogs(std::move(fixtureDialogs));

    EXPECT_EQ(seen.playing, first) << "nothing to start while the list is empty";
    EXPECT_FALSE(seen.timer1);
    EXPECT_EQ(MainForm->SongGrid->Row(), 2) << "the row after the one the rebuild came back to";
    EXPECT_EQ(device->fileName, second);
    EXPECT_TRUE(device->playing);
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_EQ(hook->nestedBoxes, 0);

    // The next rebuild, without a song end, starts nothing.
    device->ClearCalls();
    MainForm->RefreshMenuClick();
    EXPECT_EQ(device->CallText(), "");
}

TEST_F(RebuildMessageTest, PlainRoutinesWorkOutsideARebuild)
{
    const std::string song = AddSong("sub/a.mp3", "The Band", "Hit", "Album", 9);
    WriteLyrics("The Band", "Hit", {"0000100 line"});
    const std::string shortFile = temp.WriteFile("music/short.mp3", "tiny");
    Start();
    ClearLibrary(MainForm->Library);
    AddSongToLibrary("");
    AddSongToLibrary(musicDir + "/missing.mp3");
    AddSongToLibrary(musicDir + "/sub");
    EXPECT_EQ(MainForm->SongCount, 0);
    AddSongToLibrary(song);
    ScanFolder(musicDir + "/");
    ASSERT_EQ(MainForm->SongCount, 1);
    EXPECT_EQ(LibraryEntryAt(MainForm->Library, 1).Artist, "The Band");
    EXPECT_EQ(LibraryEntryAt(MainForm->Library, 1).HasLyrics, "Yes");
    EXPECT_EQ(LibraryEntryAt(MainForm->Library, 1).Track, "  09");
    // Start-up and the folder scan each met the short file once.
    EXPECT_EQ(dialogs->Texts(),
              (std::vector<std::string>{"The file does not exist: " + shortFile,
                                        "The file does not exist: " + shortFile}));
}

}  // namespace
}  // namespace librarywindow
