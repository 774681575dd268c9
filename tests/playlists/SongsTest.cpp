// The songs of a playlist: the grid's rows, adding the music list's selected block and
// deleting a song, and the grid's click and double click acting on the music list.
#include "tests/playlists/PlaylistsFixture.h"

#include "platform/core/AsciiText.h"
#include "platform/ui/Application.h"

#include <QPushButton>

#include <filesystem>

namespace {

std::vector<std::string> FileLines(const std::string& path)
{
    return ReadTextLines(path);
}

// --- the grid ---

TEST_F(PlaylistsTest, TheGridFollowsTheFileAndShowsEachLineAsWritten)
{
    Start();
    const auto files = NumberedSongs(3);
    const std::string upper = UpperCaseAscii(files[0]);
    // Four lines give three rows: missing.mp3 matches no library entry and gets no row, while the
    // capitalised path still finds entry 1, because lines and entries are compared without regard
    // to letter case.
    WritePlaylist("mix", {files[2], musicDir + "/missing.mp3", upper, files[1]});
    OpenPanel();

    EXPECT_EQ(GridTitles(), (std::vector<std::string>{"Song 3", "Song 1", "Song 2"}));
    EXPECT_EQ(GridFiles(), (std::vector<std::string>{files[2], upper, files[1]}));
    // Columns 0 to 4 are filled from the matched library entry, but column 5 keeps the spelling of
    // the playlist line. Deleting a song relies on that spelling, so replacing it with the
    // library's path would break the match with the file.
    const std::vector<std::string> row2 = {"Artist 1", "Song 1", "", "Album", "  01", upper};
    for (int col = 0; col < 6; ++col) EXPECT_EQ(MainForm->PlayListGrid->Cells(col, 2), row2[col]);
    EXPECT_EQ(MainForm->PlayListGrid->Row(), 1);
    EXPECT_EQ(MainForm->PlayListGrid->SelectionTop(), 1);
    EXPECT_EQ(MainForm->PlayListGrid->SelectionBottom(), 1);
    EXPECT_EQ(MainForm->PlayListGrid->FixedColor(), QColor(63, 81, 69));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PlaylistsTest, ALineMatchingTwoEntriesShowsBoth)
{
    Start();
    // Two library files that differ only in letter case both belong to the line.
    const std::string lower = AddSong("twin.mp3", "A", "lower");
    const std::string upper = AddSong("TWIN.mp3", "A", "upper");
    SetLibrary({lower, upper});
    // One line is enough for two rows here. Both rows carry the line's own path in column 5, so
    // the lower-case path is expected twice, although the second entry's file is spelled in
    // capitals.
    WritePlaylist("twins", {lower});
    OpenPanel();
    EXPECT_EQ(GridTitles(), (std::vector<std::string>{"Song 1", "Song 2"}));
    EXPECT_EQ(GridFiles(), (std::vector<std::string>{lower, lower}));
}

TEST_F(PlaylistsTest, ChoosingANameFillsTheGridAndAFillRaisesNoClick)
{
    Start();
    const auto files = NumberedSongs(2);
    WritePlaylist("a", {files[0]});
    WritePlaylist("b", {files[1], files[0]});
    OpenPanel();
    int clicks = 0;
    // The counter is hooked in only after the panel is open, so it counts just what choosing a
    // name raises. A change of the grid's current row normally counts as a click, so a fill has to
    // set its row without raising one.
    MainForm->PlayListGrid->OnClick = [&clicks] { ++clicks; };

    // The test doesn't depend on which playlist is selected on opening. If "a" is selected, "b" is
    // chosen and two rows are expected; otherwise "a" is chosen and one row is expected.
    const std::string other = SelectedName() == "a" ? "b" : "a";
    Choose(other);
    EXPECT_EQ(SelectedName(), other);
    EXPECT_EQ(GridFiles().size(), other == "a" ? 1u : 2u);
    EXPECT_EQ(clicks, 0);
}

// --- adding songs ---

TEST_F(PlaylistsTest, AddingABlockAppendsItsPathsInOrder)
{
    Start();
    const auto files = NumberedSongs(5);
    WritePlaylist("list", {files[0]});
    OpenPanel();

    // Row n of the music list holds files[n - 1], so rows 2 to 4 stand for files[1] to files[3].
    SelectBlock(2, 4);
    ASSERT_EQ(MainForm->SongGrid->SelectionTop(), 2);
    ASSERT_EQ(MainForm->SongGrid->SelectionBottom(), 4);
    MainForm->AddSongButton->click();
    const std::vector<std::string> expected = {files[0], files[1], files[2], files[3]};
    EXPECT_EQ(FileLines(PlaylistPath("list")), expected);
    // The raw bytes are compared as well, because a list of lines doesn't show the line ends: each
    // line, the last one included, must end in CR LF.
    EXPECT_EQ(TempFolder::ReadFile(PlaylistPath("list")),
              files[0] + "\r\n" + files[1] + "\r\n" + files[2] + "\r\n" + files[3] + "\r\n");
    EXPECT_EQ(GridFiles(), expected);
    // Adding fills the grid again, and the first row is current afterwards, not the first added
    // one.
    EXPECT_EQ(MainForm->PlayListGrid->Row(), 1);
}

TEST_F(PlaylistsTest, AddingASongTwiceGivesTwoLinesAndTwoRows)
{
    Start();
    const auto files = NumberedSongs(2);
    WritePlaylist("list", {});
    OpenPanel();
    MainForm->SongGrid->SetRow(2);
    // Neither click changes the music list's selection, so the second one adds the same row again.
    // Duplicates are kept in the file and in the grid.
    MainForm->AddSongButton->click();
    MainForm->AddSongButton->click();
    EXPECT_EQ(FileLines(PlaylistPath("list")), (std::vector<std::string>{files[1], files[1]}));
    EXPECT_EQ(GridFiles(), (std::vector<std::string>{files[1], files[1]}));
}

TEST_F(PlaylistsTest, AnEmptyMusicListAddsNothing)
{
    Start();
    SetLibrary({});
    // "kept" matches no library entry, so it has no row in the grid; only the file can show that
    // it was left as it was.
    WritePlaylist("list", {"kept"});
    OpenPanel();
    MainForm->AddSongButton->click();
    EXPECT_EQ(FileLines(PlaylistPath("list")), std::vector<std::string>{"kept"});
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PlaylistsTest, AddingToAPlaylistWhoseFileIsGoneShowsTheErrorAndWritesNothing)
{
    Start();
    NumberedSongs(1);
    WritePlaylist("gone", {});
    OpenPanel();
    // The file goes away after the panel has read the folder, so the name is still selected when
    // the button is pressed. Adding must report the failure and must not bring the playlist back
    // as a new file.
    std::filesystem::remove(PlaylistPath("gone"));
    MainForm->AddSongButton->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_FALSE(FileExists(PlaylistPath("gone")));
}

// --- deleting a song ---

TEST_F(PlaylistsTest, DeletingARowLeavesTheNextRowCurrent)
{
    const struct {
        int songs, deleted, currentAfter;
    } cases[] = {
        {5, 3, 3},  // the row below moves up into the deleted row's place
        {5, 5, 4},  // the last row: the new last row
        {1, 1, 0},  // the only song: the header row alone
    };
    for (const auto& c : cases) {
        // Each case builds its own windows and takes them down at the end of the loop, so no row
        // or selection carries over to the next case.
        Start();
        MainForm->SetTop(20);
        const auto files = NumberedSongs(c.songs);
        WritePlaylist("list", files);
        OpenPanel();
        MainForm->PlayListGrid->SetRow(c.deleted);

        MainForm->DeleteSongButton->click();
        std::vector<std::string> rest = files;
        // Grid rows count from 1 below the header and the vector counts from 0: deleting row 3 of
        // 5 erases index 2.
        rest.erase(rest.begin() + (c.deleted - 1));
        EXPECT_EQ(FileLines(PlaylistPath("list")), rest) << c.songs << "/" << c.deleted;
        EXPECT_EQ(GridFiles(), rest) << c.songs << "/" << c.deleted;
        EXPECT_EQ(MainForm->PlayListGrid->Row(), c.currentAfter) << c.songs << "/" << c.deleted;
        // RowCount includes the header, so after one deletion it equals the former number of
        // songs: 5 songs leave 4 rows and the header, and 1 song leaves the header alone.
        EXPECT_EQ(MainForm->PlayListGrid->RowCount(), c.songs) << c.songs << "/" << c.deleted;
        EXPECT_TRUE(dialogs->shown.empty());
        DestroyProgramWindows();
    }
}

TEST_F(PlaylistsTest, DeletingASongRemovesEveryLineSpelledLikeItsRow)
{
    Start();
    const auto files = NumberedSongs(3);
    const std::string upper = UpperCaseAscii(files[0]);
    const std::string orphan = musicDir + "/not in the library.mp3";
    WritePlaylist("list", {files[0], orphan, files[1], upper, files[0], files[2]});
    OpenPanel();
    // Rows follow the lines: files[0], files[1], upper, files[0], files[2].
    ASSERT_EQ(GridFiles(),
              (std::vector<std::string>{files[0], files[1], upper, files[0], files[2]}));

    MainForm->PlayListGrid->SetRow(4);  // the second copy of files[0]
    MainForm->DeleteSongButton->click();
    // Both lines spelled exactly like files[0] are gone, the first and the fifth. The capitalised
    // line stays, although it names the same library entry, because deletion compares letter case
    // and the fill doesn't.
    EXPECT_EQ(FileLines(PlaylistPath("list")),
              (std::vector<std::string>{orphan, files[1], upper, files[2]}));
    EXPECT_EQ(GridFiles(), (std::vector<std::string>{files[1], upper, files[2]}));
    // Two of five rows disappeared, so row 4 no longer exists and the new last row, 3, becomes
    // current.
    EXPECT_EQ(MainForm->PlayListGrid->Row(), 3);

    MainForm->PlayListGrid->SetRow(2);  // the line in capitals goes alone
    MainForm->DeleteSongButton->click();
    EXPECT_EQ(FileLines(PlaylistPath("list")),
              (std::vector<std::string>{orphan, files[1], files[2]}));
}

TEST_F(PlaylistsTest, DeleteSongWithoutASongRowDoesNothing)
{
    Start();
    NumberedSongs(1);
    WritePlaylist("list", {"not in the library"});
    OpenPanel();
    // The playlist has a line but no matching song, so only the header is left and row 0 is
    // current. Delete must then leave the file alone and not take its first line.
    ASSERT_EQ(MainForm->PlayListGrid->Row(), 0);
    MainForm->DeleteSongButton->click();
    EXPECT_EQ(FileLines(PlaylistPath("list")), std::vector<std::string>{"not in the library"});
}

// --- the grid's click and double click ---

TEST_F(PlaylistsTest, TheGridsDoubleClickPlaysTheMusicListsRow)
{
    Start();
    const auto files = NumberedSongs(3);
    WritePlaylist("list", {files[0]});
    OpenPanel();
    // The two grids are set to different songs: the playlist's row holds files[0] and the music
    // list's row holds files[2]. Only the music list's row can lead to the results expected below.
    MainForm->SongGrid->SetRow(3);
    // The handler is called directly, so the test stops here if none is set.
    ASSERT_TRUE(MainForm->PlayListGrid->OnDblClick);
    MainForm->PlayListGrid->OnDblClick();
    EXPECT_EQ(MainForm->mp3player->FileName(), files[2]);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Song 3");
}

TEST_F(PlaylistsTest, TheGridsClickShowsTheMusicListsRow)
{
    Start();
    const auto files = NumberedSongs(3);
    WritePlaylist("list", {files[0], files[1]});
    OpenPanel();
    MainForm->SongGrid->SetRow(3);
    // The caption is emptied first, so that "Song 3" can only have come from the click below.
    MainForm->SongDisplay->SetCaption("");
    MainForm->PlayListGrid->SetRow(2);  // a change of the current row is a click
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Song 3");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Artist 3");
}

}  // namespace
