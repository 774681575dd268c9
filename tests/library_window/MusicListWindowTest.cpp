// The music list per tree node, playlist nodes, the list's click and its look.
#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"
#include "tests/library_window/LibraryWindowFixture.h"

#include <QHeaderView>

#include <filesystem>
#include <functional>

namespace librarywindow {
namespace {

using MusicListWindowTest = LibraryWindowTest;
using TNodeOf = std::function<TTreeNode*()>;

// What row 0 should hold, compared again after fills and errors to show that emptying the list
// spares the header.
const std::vector<std::string> Header = {"ARTIST", "SONG", "LYRICS", "ALBUM", "TRACK", "FILE"};

std::vector<std::string> HeaderRow()
{
    std::vector<std::string> cells;
    // Reads row 0 itself, which Column leaves out.
    for (int col = 0; col < 6; ++col) cells.push_back(MainForm->SongGrid->Cells(col, 0));
    return cells;
}

TEST_F(MusicListWindowTest, ListsPerNodeKind)
{
    AddSong("1.mp3", "Abba", "Waterloo", "Waterloo", 1);
    AddSong("2.mp3", "ABBA", "Mamma Mia", "Abba", 2);
    AddSong("3.mp3", "abba", "SOS", "waterloo", 3);
    // The literal is split because "c" is also a hexadecimal digit: written in one piece, it would
    // be taken into the escape before it.
    AddSong("4.mp3",
            "\xC9"
            "cole",
            "Grande", "Cours");
    AddSong("5.mp3",
            "\xE9"
            "cole",
            "Petite", "Cours");  // the library's last entry
    AddSong("6.mp3", "Zulu", "Last", "Zed", 9);
    // The name differs from the root's in case only. The root therefore lists this song as an
    // artist's, while the node PLAYLISTS stays an ordinary artist whose child is an album and not
    // a playlist.
    AddSong("7.mp3", "PLAYLISTS", "Odd", "Named");
    Start();
    // Stops if the tree is wrong, since the cases below would then look up nodes that are not
    // there.
    ASSERT_EQ(TreeLines(),
              (std::vector<std::string>{"All Files", "Playlists", "ABBA", "  Abba", "  Waterloo",
                                        "PLAYLISTS", "  Named", "Zulu", "  Zed",
                                        "\xC9"
                                        "cole",
                                        "  Cours",
                                        "\xE9"
                                        "cole",
                                        "  Cours"}));
    struct TCase {
        const char* Name;
        // Looked up when its case runs. Artists are found by text, albums through their artist,
        // because "Cours" occurs under two of them.
        TNodeOf Node;
        std::vector<std::string> Titles;
        bool EditPlaylists;
    } cases[] = {
        {"all files",
         [] { return FindTreeNode("All Files"); },
         {"Mamma Mia", "Waterloo", "SOS", "Odd", "Last", "Grande", "Petite"},
         false},
        {"artist, every case of a-z",
         [] { return FindTreeNode("ABBA"); },
         {"Mamma Mia", "Waterloo", "SOS"},
         false},
        {"album, ignoring case",
         [] { return AlbumOf("ABBA", "Waterloo"); },
         {"Waterloo", "SOS"},
         false},
        {"album named like the artist",
         [] { return AlbumOf("ABBA", "Abba"); },
         {"Mamma Mia"},
         false},
        {"accented capital is another artist",
         [] {
             return FindTreeNode(
                 "\xC9"
                 "cole");
         },
         {"Grande"},
         false},
        {"last entry under its artist",
         [] {
             return FindTreeNode(
                 "\xE9"
                 "cole");
         },
         {"Petite"},
         false},
        {"last entry under its album",
         [] {
             return AlbumOf(
                 "\xE9"
                 "cole",
                 "Cours");
         },
         {"Petite"},
         false},
        {"playlists root lists an artist of that name",
         [] { return FindTreeNode("Playlists"); },
         {"Odd"},
         true},
        {"album of the artist PLAYLISTS is an album",
         [] { return AlbumOf("PLAYLISTS", "Named"); },
         {"Odd"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the selection so that choosing the node is a change and fills the list. "All
        // Files" is already selected after start-up, and choosing it again would test nothing.
        Select(static_cast<TTreeNode*>(nullptr));
        MainForm->SongDisplay->SetCaption("before");
        // A value other than the expected one, so that the check for "MP3" below proves the fill
        // sets it.
        MainForm->DeviceKind = "CDROM";
        Select(c.Node());
        // Titles come in library order: for ABBA, the album "Abba" stands before both spellings of
        // Waterloo, whose two songs follow by track.
        EXPECT_EQ(Column(1), c.Titles);
        EXPECT_EQ(MainForm->AddtoPlaylistMenu->isVisible(), c.EditPlaylists);
        // A new list starts on its first song, with that single row selected.
        EXPECT_EQ(MainForm->SongGrid->Row(), 1);
        EXPECT_EQ(MainForm->SongGrid->SelectionTop(), 1);
        EXPECT_EQ(MainForm->SongGrid->SelectionBottom(), 1);
        EXPECT_EQ(HeaderRow(), Header);
        EXPECT_EQ(MainForm->DeviceKind, "MP3");
        EXPECT_EQ(MainForm->SongDisplay->Caption(), "before");  // a fill runs no click
    }
}

TEST_F(MusicListWindowTest, RowHoldsTheEntrysSixTexts)
{
    // Blanks around the artist and before the title are there on purpose: the row shows the artist
    // trimmed and the title with its leading blank. Track 7 becomes "  07".
    const std::string tagged = AddSong("sub/1.mp3", "  Artist  ", " Title", "Album", 7);
    // The lyrics are stored under the names as the list shows them, the artist trimmed and the
    // title not; that is what makes the row say "Yes".
    WriteLyrics("Artist", " Title", {"0000100 line"});
    const std::string untagged = AddUntaggedSong("2.mp3");
    Start();
    auto row = [](int r) {
        std::vector<std::string> cells;
        for (int col = 0; col < 6; ++col) cells.push_back(MainForm->SongGrid->Cells(col, r));
        return cells;
    };
    // The untagged file comes first because "<" sorts before letters. Its lyrics and track cells
    // hold a single blank and are not empty.
    EXPECT_EQ(row(1), (std::vector<std::string>{"<unknown>", "<unknown>", " ", "<unknown>", " ",
                                                untagged}));
    EXPECT_EQ(row(2),
              (std::vector<std::string>{"Artist", " Title", "Yes", "Album", "  07", tagged}));
}

TEST_F(MusicListWindowTest, EmptyLibraryLeavesTheHeaderRowCurrent)
{
    Start();
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"All Files", "Playlists"}));
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 1);
    // Row 0 is the header, the only row there is to stand on.
    EXPECT_EQ(MainForm->SongGrid->Row(), 0);
    EXPECT_EQ(HeaderRow(), Header);
    MainForm->SongDisplay->SetCaption("kept");
    // A click on the header row must leave the display alone, since no song belongs to it.
    MainForm->SongGridClick();
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "kept");
}

TEST_F(MusicListWindowTest, PlaylistListsInLibraryOrderOncePerMatchingLine)
{
    const std::string one = AddSong("1.mp3", "Alpha", "One");
    AddSong("2.mp3", "Beta", "Two");
    const std::string three = AddSong("3.mp3", "Gamma", "Three");
    const std::string accented = AddSong("\xE9t\xE9.mp3", "Delta", "Summer");
    std::string accentedOtherCase = accented;
    // The file name is seven bytes long, three before ".mp3", so this replaces just those three
    // and keeps the folder as it is.
    accentedOtherCase.replace(accentedOtherCase.size() - 7, 3, "\xC9t\xC9");
    WritePlaylist("Mix",
                  {three, UpperCaseAscii(one), three, musicDir + "/none.mp3", accentedOtherCase});
    Start();
    Select("Mix");
    // Line by line: 3.mp3 counts twice, 1.mp3 matches in spite of its capitals, none.mp3 has no
    // entry, and the accented name differs in letters outside A-Z. The rows then follow the
    // library, so "One" comes first.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"One", "Three", "Three"}));
    EXPECT_EQ(Column(5), (std::vector<std::string>{one, three, three}));
    EXPECT_TRUE(MainForm->AddtoPlaylistMenu->isVisible());
    // Every fill reads the file afresh.
    WritePlaylist("Mix", {accented});
    // Leaving the node and coming back causes a new fill, which then reads the rewritten file.
    Select("All Files");
    EXPECT_FALSE(MainForm->AddtoPlaylistMenu->isVisible());
    Select("Mix");
    EXPECT_EQ(Column(1), std::vector<std::string>{"Summer"});
    // An empty file is a playlist without songs.
    WritePlaylist("Mix", {});
    Select("All Files");
    Select("Mix");
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 1);
    EXPECT_EQ(MainForm->SongGrid->Row(), 0);
}

TEST_F(MusicListWindowTest, UnreadablePlaylistEndsTheFillWithTheErrorBox)
{
    const std::string one = AddSong("1.mp3", "Alpha", "One");
    const std::string gone = WritePlaylist("Gone", {one});
    // Listed as "Best"; the file of that name does not exist.
    temp.WriteFile("program/Playlists/Best.of.txt", "");
    Start();
    ASSERT_EQ(MainForm->SongGrid->RowCount(), 2);
    // Removed after start-up, so the node is still in the tree while its file is gone.
    std::filesystem::remove(gone);

    Select("Gone");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    // The songs listed before are cleared; the failed playlist does not leave them standing under
    // its node.
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 1);
    EXPECT_EQ(MainForm->SongGrid->Row(), 0);
    EXPECT_EQ(HeaderRow(), Header);
    // The menu depends on the kind of node, not on whether its file could be read.
    EXPECT_TRUE(MainForm->AddtoPlaylistMenu->isVisible());
    // Called directly, the handler lets the exception out. When it ran through the selection
    // above, the same error ended in the message box.
    EXPECT_THROW(MainForm->SongTreeChange(), EInOutError);

    // A rebuild that comes back to such a node shows the box once and still ends whole.
    dialogs->shown.clear();
    // "Best.of.txt" is listed under the text before its first dot, but opening "Best" looks for
    // "Best.txt".
    Select("Best");
    ASSERT_EQ(dialogs->shown.size(), 1u);
    RefreshMusicList();
    // One box from the selection and a single one from the rebuild. A second fill of the same node
    // during the rebuild would make it 3.
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].kind, "error");
    // The tree has more than three nodes, so the selection is remembered, and the failed read does
    // not send it back to "All Files".
    EXPECT_EQ(SelectedText(), "Best");
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 1);
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_FALSE(MainForm->Rebuilding);
    // The tree and the list have their events back.
    Select("All Files");
    // The header and the one song: selecting a node fills the list again, which it would not do
    // with the event still detached.
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 2);
}

TEST_F(MusicListWindowTest, ClickShowsTheRowWhileNoSongPlays)
{
    AddSong("1.mp3", "Alpha", "One");
    AddSong("2.mp3", "Beta", "Two");
    AddSong("3.mp3", "Gamma", "Three");
    Start();
    // Moving to a row counts as a click on it, so the display follows without a separate call.
    MainForm->SongGrid->SetRow(2);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Two");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Beta");
    MainForm->Timer1->SetEnabled(true);  // playing or paused
    MainForm->SongGrid->SetRow(3);
    // Row 3 is tried both ways, by moving to it and by a direct click. With the timer running,
    // neither may replace what is displayed.
    MainForm->SongGridClick();
    MainForm->Timer1->SetEnabled(false);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Two");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Beta");
}

TEST_F(MusicListWindowTest, GridLook)
{
    // The windows are created but the program is not started, so these values and the header come
    // from creation alone, not from filling the list.
    CreateWindows();
    const TStringGrid& grid = *MainForm->SongGrid;
    EXPECT_EQ(grid.Color(), QColor(0, 0, 0));
    EXPECT_EQ(grid.FontColor(), DelphiColor(9628562));
    EXPECT_EQ(grid.FixedColor(), DelphiColor(4542783));
    EXPECT_EQ(grid.font().family(), "Arial");
    EXPECT_TRUE(grid.font().bold());
    EXPECT_EQ(grid.font().pixelSize(), 11);
    EXPECT_EQ(grid.DefaultRowHeight(), 15);
    EXPECT_FALSE(grid.showGrid());
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    // The selection is one unbroken block of whole rows, which is why a top and a bottom row are
    // enough to describe it elsewhere.
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(HeaderRow(), Header);
    // Hidden from the beginning; it appears once the playlists root or a playlist is selected.
    EXPECT_FALSE(MainForm->AddtoPlaylistMenu->isVisible());
}

}  // namespace
}  // namespace librarywindow
