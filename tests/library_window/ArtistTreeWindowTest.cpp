// The artist tree as the window builds it, and the node and row a rebuild comes back to.
#include "platform/ui/Application.h"
#include "player/rules/PlaylistFile.h"
#include "tests/library_window/LibraryWindowFixture.h"

#include <filesystem>

namespace librarywindow {
namespace {

// One song to write before the window starts. With Untagged set the three texts are not used and
// the file gets no tag.
struct TSong {
    std::string Artist, Title, Album;
    bool Untagged = false;
};

// Songs to write and the tree they must give. Albums stand in Artists too, indented by two blanks
// below their artist.
struct TTreeCase {
    const char* Name;
    std::vector<TSong> Songs;
    std::vector<std::string> Artists;  // the tree's lines after "All Files" and "Playlists"
};

using ArtistTreeWindowTest = LibraryWindowTest;

TEST_F(ArtistTreeWindowTest, TreeShapes)
{
    // The tree follows the sort order and opens a new artist node when the artist changes. In the
    // "AB" and "A" case artist and album sort as joined text, ABC, ABD, ABE, so A with album BD
    // falls between the two albums of AB, and AB appears twice. In the first case Fernando sorts
    // before Mamma Mia within the same album, so the node is spelled "gold" and not "Gold".
    const TTreeCase cases[] = {
        {"artists differing in case share the node of the first in sort order",
         {{"ABBA", "Mamma Mia", "Gold"}, {"abba", "SOS", "Arrival"}, {"Abba", "Fernando", "gold"}},
         {"abba", "  Arrival", "  gold"}},
        {"untagged files and blank artists stand under <unknown>, after digits, before letters",
         {{"1999", "Party", "Hits"},
          {"", "", "", true},
          {"   ", "Blank", "Demo"},
          {"Abc", "Song", ""}},
         {"1999", "  Hits", "<unknown>", "  <unknown>", "  Demo", "Abc", "  <unknown>"}},
        {"a first album named \"Force new album\" gets no node, a later one does",
         {{"Band", "One", "force NEW album"},
          {"Band", "Two", "Zed"},
          {"Crew", "Three", "Alpha"},
          {"Crew", "Four", "Force new album"}},
         {"Band", "  Zed", "Crew", "  Alpha", "  Force new album"}},
        {"an artist that begins another's name splits its runs",
         {{"AB", "c1", "C"}, {"AB", "e1", "E"}, {"A", "bd1", "BD"}},
         {"AB", "  C", "A", "  BD", "AB", "  E"}},
        {"an album named after its artist stays a child",
         {{"Queen", "Mustapha", "Jazz"}, {"Queen", "Mother", "Queen"}},
         {"Queen", "  Jazz", "  Queen"}},
    };
    for (const TTreeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Songs are numbered from 1 in each case, so a longer case before would leave extra files
        // behind if the folder were not emptied.
        std::filesystem::remove_all(musicDir);
        std::filesystem::create_directories(musicDir);
        int n = 0;
        for (const TSong& song : c.Songs) {
            const std::string file = "song" + std::to_string(++n) + ".mp3";
            if (song.Untagged)
                AddUntaggedSong(file);
            else
                AddSong(file, song.Artist, song.Title, song.Album);
        }
        Start();
        std::vector<std::string> expected = {"All Files", "Playlists"};
        expected.insert(expected.end(), c.Artists.begin(), c.Artists.end());
        EXPECT_EQ(TreeLines(), expected);
        EXPECT_EQ(SelectedText(), "All Files");
        // One row more than there are songs, because row 0 is the heading.
        EXPECT_EQ(MainForm->SongGrid->RowCount(), static_cast<int>(c.Songs.size()) + 1);
        // Images 0 and 3 go with the texts of the two fixed nodes; the others depend on the level,
        // 1 for artists and 2 for albums.
        for (TTreeNode* node : MainForm->SongTree->NodesInTreeOrder()) {
            const int image = TTreeView::ImageIndex(node);
            const int level = TTreeView::Level(node);
            const std::string text = TTreeView::Text(node);
            if (text == "All Files")
                EXPECT_EQ(image, 0);
            else if (text == "Playlists")
                EXPECT_EQ(image, 3);
            else
                EXPECT_EQ(image, level == 0 ? 1 : 2) << text;
        }
        // Each case builds the windows anew in Start, so those of this case have to go first.
        DestroyProgramWindows();
    }
}

TEST_F(ArtistTreeWindowTest, PlaylistNamedPlaylistsAdoptsTheOnesListedAfterIt)
{
    for (const char* name : {"Mix", "Playlists", "Road", "Calm"}) WritePlaylist(name, {});
    Start();
    std::vector<std::string> expected = {"All Files", "Playlists"};
    // The order of the names is whatever ListPlaylistNames gives, so the expected lines are built
    // from the same call. Names up to and including "Playlists" are indented by two blanks, later
    // ones by four, as its children.
    bool afterPlaylists = false;
    for (const std::string& name : ListPlaylistNames(programDir)) {
        expected.push_back((afterPlaylists ? "    " : "  ") + name);
        afterPlaylists = afterPlaylists || name == "Playlists";
    }
    EXPECT_EQ(TreeLines(), expected);
    // The nested playlist is one like the others: its parent is called "Playlists".
    WritePlaylist("Calm", {AddSong("a.mp3", "Artist", "Title")});
    RefreshMusicList();
    Select("Calm");
    EXPECT_EQ(Column(1), std::vector<std::string>{"Title"});
    EXPECT_TRUE(MainForm->AddtoPlaylistMenu->isVisible());
}

TEST_F(ArtistTreeWindowTest, AllFilesAsAnArtistEndsSelected)
{
    AddSong("1.mp3", "All Files", "Theirs", "Own");
    AddSong("2.mp3", "Zed", "Other", "Own");
    Start();
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"All Files", "Playlists", "All Files", "  Own",
                                                     "Zed", "  Own"}));
    TTreeNode* selected = MainForm->SongTree->Selected();
    EXPECT_EQ(TTreeView::Level(selected), 0);
    // Items 0 and 1 are the fixed nodes, so item 2 is the artist: selecting by the text "All
    // Files" ends at the last node that bears it.
    EXPECT_EQ(MainForm->SongTree->indexOfTopLevelItem(selected), 2);
    // It lists like "All Files": the group is compared exactly, not by node.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Theirs", "Other"}));
    // A node bearing the remembered text after it wins.
    Select(AlbumOf("Zed", "Own"));
    // The text remembered is "Own", which both artists' albums bear; the one under Zed comes last
    // in the tree.
    RefreshMusicList();
    EXPECT_EQ(MainForm->SongTree->Selected(), AlbumOf("Zed", "Own"));
}

TEST_F(ArtistTreeWindowTest, RebuildReselectsTheLastNodeBearingTheText)
{
    const std::string a1 = AddSong("1.mp3", "Alpha", "a1", "Greatest");
    AddSong("2.mp3", "Beta", "b1", "Greatest");
    const std::string b2 = AddSong("3.mp3", "Beta", "b2", "Other");
    WritePlaylist("Mix", {a1});
    Start();
    // Functions instead of node pointers, because After has to be looked up in the tree as it
    // stands once the rebuild is done.
    struct TCase {
        const char* Name;
        std::function<TTreeNode*()> Before, After;
    } cases[] = {
        {"first artist's album: the second artist's album of that name",
         [] { return AlbumOf("Alpha", "Greatest"); }, [] { return AlbumOf("Beta", "Greatest"); }},
        {"second artist's album", [] { return AlbumOf("Beta", "Greatest"); },
         [] { return AlbumOf("Beta", "Greatest"); }},
        {"playlist", [] { return FindTreeNode("Mix"); }, [] { return FindTreeNode("Mix"); }},
        {"artist", [] { return FindTreeNode("Beta"); }, [] { return FindTreeNode("Beta"); }},
        {"playlists root", [] { return FindTreeNode("Playlists"); },
         [] { return FindTreeNode("Playlists"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(c.Before());
        RefreshMusicList();
        // Only the text is remembered, not the parent. Selecting Greatest under Alpha therefore
        // ends at Greatest under Beta, the last node with that text.
        EXPECT_EQ(MainForm->SongTree->Selected(), c.After());
    }
    // The list is that of the node: Mix lists its one song.
    Select("Mix");
    RefreshMusicList();
    EXPECT_EQ(Column(5), std::vector<std::string>{a1});

    // A text no node bears any more: back to "All Files".
    Select("Other");
    // This was the only song on the album, so after the rebuild no node is called "Other".
    std::filesystem::remove(b2);
    RefreshMusicList();
    EXPECT_EQ(MainForm->SongTree->Selected(), MainForm->SongTree->FirstNode());
    // The heading and the two songs that are left.
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 3);
}

TEST_F(ArtistTreeWindowTest, ThreeNodesOrFewerAreNotRemembered)
{
    WritePlaylist("Only", {});
    Start();
    // The two fixed nodes and the playlist: the largest tree for which the selection is not kept.
    // With one node more, "Only" would be selected again.
    ASSERT_EQ(MainForm->SongTree->Count(), 3);
    Select("Only");
    RefreshMusicList();
    EXPECT_EQ(SelectedText(), "All Files");
    EXPECT_FALSE(MainForm->AddtoPlaylistMenu->isVisible());
    // With no songs just the heading is left, and the current row can only be 0.
    EXPECT_EQ(MainForm->SongGrid->RowCount(), 1);
    EXPECT_EQ(MainForm->SongGrid->Row(), 0);
}

TEST_F(ArtistTreeWindowTest, RebuildComesBackToTheLowestRowOfTheRememberedFile)
{
    // The folder listed twice gives every song twice, in adjacent rows.
    AddSong("1.mp3", "Artist", "One", "Album", 1);
    const std::string two = AddSong("2.mp3", "Artist", "Two", "Album", 2);
    const std::string three = AddSong("3.mp3", "Artist", "Three", "Album", 3);
    Start(MusicPathOfMusicFolder() + MusicPathOfMusicFolder());
    ASSERT_EQ(Column(5), (std::vector<std::string>{musicDir + "/1.mp3", musicDir + "/1.mp3", two,
                                                   two, three, three}));
    // Row 3 is the upper of the two rows of 2.mp3. The rebuild looks for the file and not the row
    // number, and ends at the lower one, row 4.
    MainForm->SongGrid->SetRow(3);
    RefreshMusicList();
    EXPECT_EQ(MainForm->SongGrid->Row(), 4);
    // The highlighted range has to move along with the current row, or another row would look
    // selected.
    EXPECT_EQ(MainForm->SongGrid->SelectionTop(), 4);
    EXPECT_EQ(MainForm->SongGrid->SelectionBottom(), 4);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Two");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Artist");

    // Under an artist node the row is found in that node's list.
    Select("Artist");
    // Already the lower row of 3.mp3, so here the row number stays the same.
    MainForm->SongGrid->SetRow(6);
    RefreshMusicList();
    EXPECT_EQ(SelectedText(), "Artist");
    EXPECT_EQ(MainForm->SongGrid->Row(), 6);

    // A file that is gone: row 1.
    std::filesystem::remove(three);
    RefreshMusicList();
    // Four rows remain, and none has the remembered file.
    EXPECT_EQ(MainForm->SongGrid->Row(), 1);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "One");
}

TEST_F(ArtistTreeWindowTest, RebuildShowsTheRowsSongOnlyWhileNoSongPlays)
{
    AddSong("1.mp3", "Artist", "One");
    AddSong("2.mp3", "Artist", "Two");
    Start();
    MainForm->SongGrid->SetRow(2);
    MainForm->SongDisplay->SetCaption("Playing now");
    MainForm->Timer1->SetEnabled(true);  // a song plays or is paused
    RefreshMusicList();
    MainForm->Timer1->SetEnabled(false);
    // The row comes back even while a song plays; only the display is left alone, so that it goes
    // on naming the song being played.
    EXPECT_EQ(MainForm->SongGrid->Row(), 2);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Playing now");

    // With one song the row never moves, so nothing is shown anew either.
    std::filesystem::remove(musicDir + "/1.mp3");
    MainForm->SongDisplay->SetCaption("Kept");
    RefreshMusicList();
    EXPECT_EQ(MainForm->SongGrid->Row(), 1);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Kept");
}

TEST_F(ArtistTreeWindowTest, RefreshMenuReadsTheFolderAgain)
{
    AddSong("1.mp3", "Artist", "One");
    Start();
    const std::string added = AddSong("2.mp3", "Artist", "Two");
    // Only the new song has lyrics, so column 2 shows that the refresh looks up the marks as well
    // as the files.
    WriteLyrics("Artist", "Two", {"0000100 line"});
    MainForm->RefreshMenu->trigger();
    EXPECT_EQ(Column(1), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"", "Yes"}));
    // The rebuild is complete when trigger returns: the cursor is back to normal and the
    // Rebuilding flag is cleared.
    EXPECT_EQ(Screen->Cursor(), TCursor::crDefault);
    EXPECT_FALSE(MainForm->Rebuilding);
    EXPECT_EQ(MainForm->RefreshMenu->shortcut(), QKeySequence(Qt::Key_F5));
}

TEST_F(ArtistTreeWindowTest, CollapsingTheArtistOfTheSelectedAlbumShowsTheArtistsSongs)
{
    AddSong("a.mp3", "Abba", "Mamma Mia", "Gold");
    AddSong("b.mp3", "Abba", "SOS", "Arrival");
    AddSong("c.mp3", "Beck", "Loser", "Mellow");
    Start();
    TTreeNode* gold = AlbumOf("Abba", "Gold");
    ASSERT_NE(gold, nullptr);
    Select(gold);
    ASSERT_EQ(Column(1), std::vector<std::string>{"Mamma Mia"});

    // Collapsing hides the selected album node, so the selection has to move up to the artist and
    // the list has to follow it.
    MainForm->SongTree->collapseItem(TTreeView::Parent(gold));
    EXPECT_EQ(SelectedText(), "Abba");
    // Arrival sorts before Gold, so SOS comes first although its file was added second. Beck's
    // song is not listed.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"SOS", "Mamma Mia"}));
}

TEST_F(ArtistTreeWindowTest, FindTreeNodeComparesExactlyAndTakesTheLast)
{
    AddSong("1.mp3", "Same", "t1", "Same");
    AddSong("2.mp3", "Zed", "t2", "Same");
    Start();
    // Three nodes bear this text: the artist, its album and Zed's album. The last in tree order is
    // returned.
    EXPECT_EQ(FindTreeNode("Same"), AlbumOf("Zed", "Same"));
    // Case counts in this search, and a text that no node bears gives nullptr, which callers have
    // to expect.
    EXPECT_EQ(FindTreeNode("same"), nullptr);
    EXPECT_EQ(FindTreeNode("All Files"), MainForm->SongTree->FirstNode());
}

}  // namespace
}  // namespace librarywindow
