// The playlist panel as a whole: opening and closing with the window's height, the names list,
// new playlists (with the names that are refused) and deleting playlists.
#include "tests/playlists/PlaylistsFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace {

// --- opening and closing ---

TEST_F(PlaylistsTest, OpeningGrowsTheWindowOnceAndClosingShrinksItOnce)
{
    // 352 is the window's closed height and 200 the panel's. With the top at 20 the open window
    // ends at 572, inside the 738 px work area, so nothing is cut.
    struct Case {
        const char* when;
        int top;
        int openHeight;   // after the first and the second opening
        int closeHeight;  // after "Close"
    } cases[] = {
        {"room below", 20, 352 + 200, 352},
        // Centred (top 208): 208 + 552 passes the 738 px work area, so it is cut to 530 and
        // "Close" takes the panel's 200 px off that.
        {"cut at the work area", (768 - 352) / 2, 738 - 208, 738 - 208 - 200},
    };
    for (const auto& c : cases) {
        Start();
        // The top has to be set before opening, since the height is cut according to the room
        // below it.
        MainForm->SetTop(c.top);
        ASSERT_EQ(MainForm->Height(), 352) << c.when;

        OpenPanel();
        EXPECT_FALSE(MainForm->PlaylistPanel->isHidden()) << c.when;
        EXPECT_EQ(MainForm->Height(), c.openHeight) << c.when;
        // A second opening of a visible panel must not add the 200 px again.
        OpenPanel();
        EXPECT_EQ(MainForm->Height(), c.openHeight) << c.when << ", opened twice";

        MainForm->PlayListCloseButton->click();
        EXPECT_TRUE(MainForm->PlaylistPanel->isHidden()) << c.when;
        // Closing subtracts the panel's height and does not bring back the earlier one. In the cut
        // case 530 - 200 leaves 330, 22 px less than the window had at first.
        EXPECT_EQ(MainForm->Height(), c.closeHeight) << c.when;
        EXPECT_TRUE(dialogs->Texts().empty()) << c.when;
        // Each case needs fresh windows, because the cut one ends at a height other than 352.
        DestroyProgramWindows();
    }
}

TEST_F(PlaylistsTest, OpeningLinesTheSongsUpUnderTheMusicList)
{
    Start();
    MainForm->SetTop(20);
    MainForm->Splitter1->setSizes({150, 442});
    // All six widths differ, so a width copied to the wrong column would show.
    const int widths[] = {90, 100, 30, 120, 40, 200};
    for (int col = 0; col < 6; ++col) MainForm->SongGrid->SetColWidths(col, widths[col]);
    // A splitter may adjust the sizes it is given, so the width is confirmed before the panel is
    // compared with it.
    ASSERT_EQ(MainForm->SongTree->width(), 150);

    OpenPanel();
    EXPECT_EQ(MainForm->PlayListLeftPanel->width(), 150);
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(MainForm->PlayListGrid->ColWidths(col), widths[col]);
    for (int col = 0; col < 6; ++col)
        EXPECT_EQ(MainForm->PlayListGrid->Cells(col, 0), MainForm->SongGrid->Cells(col, 0));
    // A literal heading as well, because comparing the two grids would also pass if both had empty
    // headings.
    EXPECT_EQ(MainForm->PlayListGrid->Cells(5, 0), "FILE");
}

// --- the names list ---

TEST_F(PlaylistsTest, AnEmptyFolderListsNothingAndOnlyAddAndCloseAct)
{
    Start();
    const auto files = NumberedSongs(2);
    OpenPanel();
    EXPECT_TRUE(Names().empty());
    // One row is the heading row alone, and a current row of 0 means that no song row is chosen.
    EXPECT_EQ(MainForm->PlayListGrid->RowCount(), 1);
    EXPECT_EQ(MainForm->PlayListGrid->Row(), 0);

    // These three buttons need a chosen playlist. Without one they return silently: no warning, no
    // question before deleting, and no file written.
    for (QPushButton* button :
         {MainForm->AddSongButton, MainForm->DeleteSongButton, MainForm->DeletePlaylistButton})
        button->click();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(FindFiles(programDir + "/Playlists", "*").empty());
    EXPECT_EQ(MainForm->PlayListGrid->RowCount(), 1);

    MainForm->AddPlaylistButton->click();
    EXPECT_FALSE(MainForm->PlayListNamePanel->isHidden());
}

TEST_F(PlaylistsTest, TheTreesPlaylistIsChosenElseTheFirstName)
{
    WritePlaylist("only", {});
    Start();
    OpenPanel();
    // With no playlist node selected in the tree, the first name in the list is chosen.
    EXPECT_EQ(SelectedName(), "only");

    // A playlist node selected in the tree picks its name, also over the first one.
    const auto files = NumberedSongs(1);
    WritePlaylist("second", {files[0]});
    TTreeNode* root = MainForm->SongTree->AddRoot("Playlists", 3);
    TTreeNode* node = MainForm->SongTree->AddChild(root, "second", 3);
    MainForm->SongTree->SetSelected(node);
    // Opening an open panel reads the folder and the tree's selection again, so the playlist
    // written since the first opening is found.
    OpenPanel();
    EXPECT_EQ(SelectedName(), "second");
    EXPECT_EQ(GridFiles(), files);

    // A node whose playlist is gone leaves no name selected and the grid empty.
    TTreeNode* gone = MainForm->SongTree->AddChild(root, "gone", 3);
    MainForm->SongTree->SetSelected(gone);
    dialogs->shown.clear();  // the music list may report the missing file
    OpenPanel();
    // The first name is the choice only when the tree names no playlist. A selected node whose
    // file is missing does not fall back to it, although "only" and "second" are still listed.
    EXPECT_EQ(SelectedName(), std::nullopt);
    EXPECT_EQ(MainForm->PlayListGrid->RowCount(), 1);
}

TEST_F(PlaylistsTest, AFileWithTwoDotsListsUnderItsFirstPartAndCannotBeRead)
{
    WritePlaylist("party.2024", {});
    Start();
    OpenPanel();  // the chosen name's file does not exist: the standard error box
    // The listed name ends at the first dot, so "party.2024.txt" appears as "party". Reading it
    // then looks for "party.txt", which is not there.
    EXPECT_EQ(Names(), std::vector<std::string>{"party"});
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_EQ(MainForm->PlayListGrid->RowCount(), 1);
}

// --- new playlist ---

TEST_F(PlaylistsTest, NewPlaylistIsCreatedEmptyAndListed)
{
    Start();
    OpenPanel();
    MainForm->AddPlaylistButton->click();
    // Add sets this flag, and OK acts only while it is set.
    EXPECT_TRUE(MainForm->NewPlaylist);
    EXPECT_FALSE(MainForm->PlayListNamePanel->isHidden());

    // \xe9 is the single byte for an e with an acute accent in Latin-1. The escape stops before
    // the t, which is no hex digit; a letter from a to f there would be read as part of it.
    MainForm->PlaylistName->setText(ToQt("Road Trip \xe9t\xe9"));
    MainForm->PlaylistNameOkButton->click();
    EXPECT_TRUE(dialogs->shown.empty());
    const std::string file = PlaylistPath("Road Trip \xe9t\xe9");
    ASSERT_TRUE(FileExists(file));
    // The file is created at once with no bytes in it, not when the first song is added.
    EXPECT_EQ(TempFolder::ReadFile(file), "");
    EXPECT_TRUE(MainForm->PlayListNamePanel->isHidden());
    EXPECT_EQ(Names(), std::vector<std::string>{"Road Trip \xe9t\xe9"});
    EXPECT_EQ(SelectedName(), "Road Trip \xe9t\xe9");
    // After OK the edit keeps the name, whereas Cancel empties it.
    EXPECT_EQ(FromQt(MainForm->PlaylistName->text()), "Road Trip \xe9t\xe9");
}

TEST_F(PlaylistsTest, RefusedNamesWarnAndCreateNothing)
{
    WritePlaylist("taken", {"x"});
    Start();
    OpenPanel();
    const std::string separators = "A playlist name cannot contain \"/\" or \"\\\".";
    const std::string dot = "A playlist name cannot contain \".\".";
    // "../escape" contains both a dot and a separator and expects the separator warning, so that
    // check comes first. A dot is refused anywhere in the name, at the front as well as in the
    // middle.
    const struct {
        const char* name;
        std::string warning;
    } cases[] = {
        {"", "Please enter a name for new playlist."},
        {"taken", "Playlist already exists. Enter a different name."},
        {"../escape", separators},
        {"sub/list", separators},
        {"/tmp", separators},
        {"back\\slash", separators},
        {".", dot},
        {"..", dot},
        {"a.b", dot},
        {".hidden", dot},
    };
    // Both folders are listed because "../escape", taken from the Playlists folder, would land in
    // the program folder one level up.
    const auto before = FindFiles(programDir + "/Playlists", "*");
    const auto programBefore = FindFiles(programDir, "*");
    for (const auto& c : cases) {
        dialogs->shown.clear();
        MainForm->AddPlaylistButton->click();
        MainForm->PlaylistName->setText(ToQt(c.name));
        MainForm->PlaylistNameOkButton->click();
        ASSERT_EQ(dialogs->shown.size(), 1u) << c.name;
        EXPECT_EQ(dialogs->shown[0].kind, "dialog") << c.name;
        EXPECT_EQ(dialogs->shown[0].type, TMsgDlgType::mtWarning) << c.name;
        EXPECT_EQ(dialogs->shown[0].text, c.warning) << c.name;
        // The name panel stays open after a refusal, so the user can correct the name.
        EXPECT_FALSE(MainForm->PlayListNamePanel->isHidden()) << c.name;
    }
    EXPECT_EQ(FindFiles(programDir + "/Playlists", "*"), before);
    EXPECT_EQ(FindFiles(programDir, "*"), programBefore);
    EXPECT_FALSE(FileExists(temp.Path() + "/escape.txt"));
    // The refused duplicate must not empty the existing file: its one line is still there with its
    // line end.
    EXPECT_EQ(TempFolder::ReadFile(PlaylistPath("taken")), "x\r\n");
}

TEST_F(PlaylistsTest, OkActsOnlyAfterAddAndCancelForgetsTheName)
{
    Start();
    OpenPanel();
    MainForm->PlaylistName->setText("early");
    // The edit and the button work even while their panel is hidden, so the flag set by Add is
    // what stops this click.
    MainForm->PlaylistNameOkButton->click();  // "Add" not pressed yet
    EXPECT_FALSE(FileExists(PlaylistPath("early")));

    MainForm->AddPlaylistButton->click();
    MainForm->PlayListNameCancelButton->click();
    EXPECT_TRUE(MainForm->PlaylistName->text().isEmpty());
    EXPECT_TRUE(MainForm->PlayListNamePanel->isHidden());
    EXPECT_FALSE(MainForm->NewPlaylist);
    // Cancel has cleared the flag as well as the text, so a name typed afterwards is ignored too,
    // without a message.
    MainForm->PlaylistName->setText("late");
    MainForm->PlaylistNameOkButton->click();
    EXPECT_FALSE(FileExists(PlaylistPath("late")));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(PlaylistsTest, CreationWithoutThePlaylistsFolderShowsTheErrorAndKeepsThePanel)
{
    withPlaylistsFolder = false;
    Start();
    OpenPanel();
    EXPECT_TRUE(dialogs->shown.empty());  // no folder: no names, no message
    MainForm->AddPlaylistButton->click();
    MainForm->PlaylistName->setText("new");
    MainForm->PlaylistNameOkButton->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // A failed write shows an "error" box, where a refused name shows a "dialog" warning. In both
    // cases the name panel stays open.
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_FALSE(MainForm->PlayListNamePanel->isHidden());
    // Creating a playlist does not make the missing folder.
    EXPECT_FALSE(DirectoryExists(programDir + "/Playlists"));
}

// --- deleting a playlist ---

TEST_F(PlaylistsTest, DeleteAsksAndRemovesTheFileOnlyOnYes)
{
    WritePlaylist("rock", {"a"});
    Start();
    OpenPanel();
    ASSERT_EQ(SelectedName(), "rock");

    // The scripted dialogs answer from this list, so it must be filled before the click that asks.
    dialogs->answers = {TModalResult::mrNo};
    MainForm->DeletePlaylistButton->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    // The \r is part of the message and separates the name from the question.
    EXPECT_EQ(dialogs->shown[0].text, "Delete Playlist: rock\rAre you sure?");
    EXPECT_EQ(dialogs->shown[0].type, TMsgDlgType::mtConfirmation);
    EXPECT_TRUE(FileExists(PlaylistPath("rock")));
    EXPECT_EQ(Names(), std::vector<std::string>{"rock"});

    dialogs->answers = {TModalResult::mrYes};
    MainForm->DeletePlaylistButton->click();
    EXPECT_FALSE(FileExists(PlaylistPath("rock")));
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(SelectedName(), std::nullopt);
    // The list was not cleared between the clicks: two entries are the two questions, so a
    // successful deletion reports nothing.
    EXPECT_EQ(dialogs->shown.size(), 2u);
}

TEST_F(PlaylistsTest, DeletingTheTreesPlaylistLeavesNoNameSelected)
{
    WritePlaylist("first", {});
    WritePlaylist("second", {});
    Start();
    TTreeNode* root = MainForm->SongTree->AddRoot("Playlists", 3);
    MainForm->SongTree->SetSelected(MainForm->SongTree->AddChild(root, "second", 3));
    OpenPanel();
    ASSERT_EQ(SelectedName(), "second");

    // Leaves out anything the tree selection or the opening may have shown.
    dialogs->shown.clear();
    dialogs->answers = {TModalResult::mrYes};
    MainForm->DeletePlaylistButton->click();
    EXPECT_EQ(Names(), std::vector<std::string>{"first"});
    // The tree still has the deleted playlist's node selected, so the reloaded list looks for
    // "second", finds nothing and does not fall back to "first".
    EXPECT_EQ(SelectedName(), std::nullopt);
    EXPECT_EQ(MainForm->PlayListGrid->RowCount(), 1);
}

}  // namespace
