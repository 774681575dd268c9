/*
 * Checks the artist tree as a flat list of nodes, each with its level, picture, text, kind and
 * parent index. The tests build a small library, sort it, pass it with playlist names to
 * ArtistTreeShape and compare the nodes, partly as outline texts. Sorting comes first because
 * artist nodes follow the order of the songs. The last test looks nodes up by text and checks
 * which one is selected after a rebuild.
 */
#include "player/rules/ArtistTree.h"

#include <gtest/gtest.h>

namespace {

// Title and track are the same for each song, so the order rests on artist and album alone; songs
// with equal keys differ just in their file, "f1", "f2" and so on.
TLibrary SortedLibraryOf(const std::vector<std::pair<std::string, std::string>>& artistAlbums)
{
    TLibrary library;
    ClearLibrary(library);
    int n = 0;
    for (const auto& [artist, album] : artistAlbums)
        AppendLibraryEntry(library, {artist, "t", album, "  01", "f" + std::to_string(++n), ""});
    SortLibrary(library);
    return library;
}

// A node as "<level>:<picture>:<text>", so a whole tree reads as one list.
std::vector<std::string> Outline(const std::vector<TTreeNodeShape>& nodes)
{
    std::vector<std::string> lines;
    for (const auto& node : nodes)
        lines.push_back(std::to_string(node.Level) + ":" + std::to_string(node.Image) + ":" +
                        node.Text);
    return lines;
}

}  // namespace

TEST(ArtistTree, ShapesInTreeOrder)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Pictures are 0 for All Files, 1 for artists, 2 for albums and 3 for playlists and their
    // root. In the split case the keys begin "ABC", "ABD" and "ABE", so the artists come as AB, A,
    // AB, and a change of artist from one song to the next starts a new node. In the last case "b"
    // lands on level 2 below the playlist "Playlists", while the lower-case "playlists" takes
    // nothing: "c" stays on level 2 beside it.
    struct {
        const char* name;
        Entries entries;
        std::vector<std::string> playlists;
        std::vector<std::string> outline;
    } cases[] = {
        {"empty library, no playlists", {}, {}, {"0:0:All Files", "0:3:Playlists"}},
        {"playlists in listing order, artists with their albums",
         {{"B", "x"}, {"A", "y"}, {"A", "x"}, {"A", "x"}},
         {"rock", "jazz"},
         {"0:0:All Files", "0:3:Playlists", "1:3:rock", "1:3:jazz", "0:1:A", "1:2:x", "1:2:y",
          "0:1:B", "1:2:x"}},
        {"artists differing in case share the node of the first in sort order",
         {{"abba", "Gold"}, {"ABBA", "gold"}, {"Abba", "Live"}},
         {},
         {"0:0:All Files", "0:3:Playlists", "0:1:abba", "1:2:Gold", "1:2:Live"}},
        {"<unknown> after digits and before letters",
         {{"Zed", "z"}, {"<unknown>", "<unknown>"}, {"<unknown>", "Tagged"}, {"10cc", "a"}},
         {},
         {"0:0:All Files", "0:3:Playlists", "0:1:10cc", "1:2:a", "0:1:<unknown>", "1:2:<unknown>",
          "1:2:Tagged", "0:1:Zed", "1:2:z"}},
        {"an album named like its artist stays a child",
         {{"Queen", "Queen"}, {"Queen", "Rhapsody"}},
         {},
         {"0:0:All Files", "0:3:Playlists", "0:1:Queen", "1:2:Queen", "1:2:Rhapsody"}},
        {"a first album \"Force new album\" gets no node, a later one does",
         {{"A", "FORCE NEW ALBUM"}, {"A", "Zed"}, {"B", "Alpha"}, {"B", "force new album"}},
         {},
         {"0:0:All Files", "0:3:Playlists", "0:1:A", "1:2:Zed", "0:1:B", "1:2:Alpha",
          "1:2:force new album"}},
        {"an artist that begins another's name splits it into two nodes",
         {{"AB", "E"}, {"A", "BD"}, {"AB", "C"}},
         {},
         {"0:0:All Files", "0:3:Playlists", "0:1:AB", "1:2:C", "0:1:A", "1:2:BD", "0:1:AB",
          "1:2:E"}},
        {"a playlist named Playlists takes the ones after it",
         {},
         {"a", "Playlists", "b", "playlists", "c"},
         {"0:0:All Files", "0:3:Playlists", "1:3:a", "1:3:Playlists", "2:3:b", "2:3:playlists",
          "2:3:c"}},
    };
    for (const auto& c : cases) {
        // The playlists are passed as listed, unsorted: "rock" stays before "jazz".
        const auto nodes = ArtistTreeShape(SortedLibraryOf(c.entries), c.playlists);
        EXPECT_EQ(Outline(nodes), c.outline) << c.name;
    }
}

TEST(ArtistTree, ParentsKindsAndLevelsAgree)
{
    const auto nodes =
        ArtistTreeShape(SortedLibraryOf({{"A", "x"}, {"A", "y"}}), {"p", "Playlists", "q"});
    // The loop below indexes two arrays of eight by node number, so another count must stop the
    // test here.
    ASSERT_EQ(nodes.size(), 8u);
    const TTreeNodeKind kinds[] = {TTreeNodeKind::AllFiles, TTreeNodeKind::PlaylistsRoot,
                                   TTreeNodeKind::Playlist, TTreeNodeKind::Playlist,
                                   TTreeNodeKind::Playlist, TTreeNodeKind::Artist,
                                   TTreeNodeKind::Album,    TTreeNodeKind::Album};
    // Parents are indexes into the node list, -1 at the top level. Node 4, "q", hangs below node
    // 3, the playlist named Playlists, and not below the root at 1, which makes its level 2. Both
    // albums hang below artist 5.
    const int parents[] = {-1, -1, 1, 1, 3, -1, 5, 5};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].Kind, kinds[i]) << i;
        EXPECT_EQ(nodes[i].Parent, parents[i]) << i;
        // Levels follow from the parents: one more than the parent's, or 0 without a parent.
        EXPECT_EQ(nodes[i].Level, parents[i] < 0 ? 0 : nodes[parents[i]].Level + 1) << i;
    }
}

TEST(ArtistTree, FindsTheLastNodeWithTheExactText)
{
    // The artist "All Files" sorts between A and B and so repeats the text of the top node further
    // down, at 5.
    const auto nodes = ArtistTreeShape(
        SortedLibraryOf({{"A", "Gold"}, {"B", "Gold"}, {"All Files", "x"}}), {"gold"});
    // All Files, Playlists, gold, A, Gold, All Files, x, B, Gold
    EXPECT_EQ(FindTreeNodeIndex(nodes, "Gold"), 8);
    EXPECT_EQ(FindTreeNodeIndex(nodes, "gold"), 2);  // case counts
    EXPECT_EQ(FindTreeNodeIndex(nodes, "Playlists"), 1);
    EXPECT_EQ(FindTreeNodeIndex(nodes, "missing"), -1);

    // After a rebuild: the last node bearing the remembered text or "All Files".
    EXPECT_EQ(NodeSelectedAfterRebuild(nodes, "Gold"), 8);  // either Gold ends on the second
    // "A" itself is node 3, but the search takes the last node that matches either text, and "All
    // Files" at 5 lies behind it.
    EXPECT_EQ(NodeSelectedAfterRebuild(nodes, "A"), 5);     // the artist "All Files" comes later
    EXPECT_EQ(NodeSelectedAfterRebuild(nodes, ""), 5);
    EXPECT_EQ(NodeSelectedAfterRebuild(nodes, "gone"), 5);
    const auto plain = ArtistTreeShape(SortedLibraryOf({{"A", "x"}}), {});
    // The nodes here are All Files, Playlists, A and x. Without a second "All Files" the fallback
    // is node 0, while "x" at 3 lies behind it and wins.
    EXPECT_EQ(NodeSelectedAfterRebuild(plain, "gone"), 0);
    EXPECT_EQ(NodeSelectedAfterRebuild(plain, "x"), 3);
}
