/*
 * Checks how a tree node becomes rows of the music list, using a hand-built library of seven
 * entries and playlist files in a temporary folder. A node's text and its parent's text form a
 * selection, and the selection, the library and the program folder together give entry numbers
 * that count from 1. The last test skips the selection and goes straight from playlist lines to
 * panel rows. The test framework builds a new fixture per test, so changes to the library or the
 * playlist files do not carry over.
 */
#include "platform/core/Exceptions.h"
#include "player/rules/MusicList.h"
#include "player/rules/PlaylistFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class MusicListTest : public ::testing::Test {
protected:
    // Must stay the first member: programDir is initialised through it, and members are
    // initialised in order of declaration.
    TempFolder temp;
    std::string programDir = temp.MakeFolder("program");
    TLibrary library;

    void SetUp() override
    {
        temp.MakeFolder("program/Playlists");
        ClearLibrary(library);
        // In library (sort) order.
        const TLibraryEntry entries[] = {
            {"<unknown>", "<unknown>", "<unknown>", " ", "/m/u.mp3", " "},
            {"abba", "s1", "Gold", "  01", "/m/abba1.mp3", ""},
            {"ABBA", "s2", "gold", "  02", "/m/ABBA2.mp3", "Yes"},
            {"Abba", "s3", "Live", "  01", "/m/abba3.mp3", ""},
            {"\xc9mile", "s4", "\xe9t\xe9", "  01",
             "/m/\xc9"
             "mile.mp3",
             ""},
            {"\xe9mile", "s5", "\xc9T\xc9", "  01",
             "/m/\xe9"
             "mile.mp3",
             ""},
            {"Zed", "s6", "Last", "  09", "/m/zed.mp3", ""},
        };
        // The position in the array gives the entry number the tests expect: the artists spelled
        // abba are 2 to 4, and Zed is 7.
        for (const auto& entry : entries) AppendLibraryEntry(library, entry);
    }

    std::vector<int> List(const std::string& node, const std::optional<std::string>& parent)
    {
        // No parent stands for a top-level node; with a parent, the node is an album or a
        // playlist.
        return MusicListEntries(library, SelectionForNode(node, parent), programDir);
    }
    void Playlist(const std::string& name, const std::string& bytes)
    {
        // The bytes go out as given, so a test decides on the line ends itself. The name comes
        // without its ".txt".
        temp.WriteFile("program/Playlists/" + name + ".txt", bytes);
    }
};

}  // namespace

TEST_F(MusicListTest, RowsPerKindOfNode)
{
    // Serves the last case, and also shows that the root of the same name does not read it: the
    // root gives no rows although this file matches entry 7.
    Playlist("Playlists", "/m/zed.mp3\r\n");
    struct {
        const char* name;
        std::string node;
        std::optional<std::string> parent;
        // Expected entry numbers. "GOLD" under "abba", for example, first fits the artist of 2, 3
        // and 4, then drops 4 because its album is "Live".
        std::vector<int> rows;
    } cases[] = {
        {"All Files lists every entry", "All Files", std::nullopt, {1, 2, 3, 4, 5, 6, 7}},
        {"an artist, ignoring case of A-Z only", "ABBA", std::nullopt, {2, 3, 4}},
        {"accented capitals differ from small letters", "\xc9mile", std::nullopt, {5}},
        {"an album of its artist, ignoring case", "GOLD", "abba", {2, 3}},
        {"the last entry under its artist and album", "Last", "Zed", {7}},
        {"an album compares accents unchanged", "\xe9t\xe9", "\xc9mile", {5}},
        {"the Playlists root lists artists called Playlists", "Playlists", std::nullopt, {}},
        {"an album under an artist All Files matches any artist", "gold", "All Files", {2, 3}},
        {"<unknown> is a name like any other", "<UNKNOWN>", std::nullopt, {1}},
        {"a playlist named Playlists nested under another", "Playlists", "Playlists", {7}},
    };
    for (const auto& c : cases) EXPECT_EQ(List(c.node, c.parent), c.rows) << c.name;

    TLibrary empty;
    ClearLibrary(empty);
    EXPECT_TRUE(
        MusicListEntries(empty, SelectionForNode("All Files", std::nullopt), programDir).empty());
}

TEST_F(MusicListTest, SelectionOfANode)
{
    // The root offers playlist editing without being a playlist itself, so its rows come from
    // comparing artists and not from a file.
    const auto root = SelectionForNode("Playlists", std::nullopt);
    EXPECT_TRUE(root.ShowsEditPlaylists);
    EXPECT_FALSE(root.IsPlaylist);
    const auto playlist = SelectionForNode("rock", "Playlists");
    EXPECT_TRUE(playlist.IsPlaylist);
    EXPECT_EQ(playlist.SubGroup, "rock");
    EXPECT_FALSE(SelectionForNode("rock", "playlists").IsPlaylist);  // exactly "Playlists"
    EXPECT_FALSE(SelectionForNode("All Files", std::nullopt).ShowsEditPlaylists);
    // The parent's text becomes the group and the node's own text the subgroup, each in the
    // spelling given.
    const auto album = SelectionForNode("Gold", "Abba");
    EXPECT_EQ(album.Group, "Abba");
    EXPECT_EQ(album.SubGroup, "Gold");
}

TEST_F(MusicListTest, PlaylistNodeListsInLibraryOrderOncePerMatchingLine)
{
    Playlist("mix",
             "/m/zed.mp3\r\n"
             "/M/ABBA1.MP3\n"       // other letter case, LF only
             "/m/missing.mp3\r\n"   // in no entry: shows nowhere
             "/m/zed.mp3\r\n"       // twice: two adjacent rows
             "/m/\xc9MILE.mp3\r\n"  // A-Z folded, the accented capital kept: entry 5
             "/m/\xe9mile.MP3");    // the last line without CR LF: entry 6
    // The order is the library's, not the file's: zed.mp3 stands first in the file but comes last
    // here, and its two lines give 7 twice.
    EXPECT_EQ(List("mix", "Playlists"), (std::vector<int>{2, 5, 6, 7, 7}));

    Playlist("empty", "");
    EXPECT_TRUE(List("empty", "Playlists").empty());
    // The file is read afresh at every fill.
    Playlist("empty", "/m/u.mp3\r\n");
    EXPECT_EQ(List("empty", "Playlists"), std::vector<int>{1});
}

TEST_F(MusicListTest, UnreadablePlaylistRaises)
{
    EXPECT_THROW(List("deleted", "Playlists"), EInOutError);
    // An album text reaching out of the folder is no playlist name.
    temp.WriteFile("program/outside.txt", "/m/zed.mp3\r\n");
    // The file exists and "Playlists/../outside.txt" would reach it, so the exception comes from
    // refusing the name, not from a missing file.
    EXPECT_THROW(List("../outside", "Playlists"), EInOutError);
}

TEST_F(MusicListTest, PlaylistPanelRowsFollowTheLines)
{
    // Files is indexed by entry number, so this changes entry 4, which now has the same file as
    // entry 2.
    library.Files[4] = "/m/abba1.mp3";  // two entries of one file
    const std::vector<std::string> lines = {"/m/zed.mp3", "/m/nowhere.mp3", "/M/Abba1.mp3"};
    const auto rows = PlaylistRows(library, lines);
    // Stops here on a wrong size, because the checks below index the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Entry, 7);
    EXPECT_EQ(rows[0].Line, 0);
    EXPECT_EQ(rows[1].Entry, 2);
    EXPECT_EQ(rows[1].Line, 2);
    EXPECT_EQ(rows[2].Entry, 4);
    EXPECT_EQ(rows[2].Line, 2);
}
