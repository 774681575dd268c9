#include "player/rules/ArtistTree.h"

#include "platform/core/AsciiText.h"

namespace {

// Seeded as the previous album whenever an artist node opens, so the first album of every
// artist gets its node; an album spelled like this gets none.
constexpr const char* ForceNewAlbum = "Force new album";

int AppendNode(std::vector<TTreeNodeShape>& nodes, const std::string& text, int parent,
               TTreeImage image, TTreeNodeKind kind)
{
    // Every node here is added at the end of tree order: as a root, or as the last child
    // of a node whose subtree ends the list so far.
    const int level = parent < 0 ? 0 : nodes[parent].Level + 1;
    nodes.push_back({text, level, parent, image, kind});
    return static_cast<int>(nodes.size()) - 1;
}

}  // namespace

std::vector<TTreeNodeShape> ArtistTreeShape(const TLibrary& library,
                                            const std::vector<std::string>& playlistNames)
{
    std::vector<TTreeNodeShape> nodes;
    AppendNode(nodes, AllFilesText, -1, DriveImage, TTreeNodeKind::AllFiles);
    AppendPlaylistNodes(nodes, playlistNames);
    AppendArtistNodes(nodes, library);
    return nodes;
}

void AppendPlaylistNodes(std::vector<TTreeNodeShape>& nodes,
                         const std::vector<std::string>& playlistNames)
{
    AppendNode(nodes, PlaylistsText, -1, NoteImage, TTreeNodeKind::PlaylistsRoot);
    for (const auto& name : playlistNames)
        AppendNode(nodes, name, FindTreeNodeIndex(nodes, PlaylistsText), NoteImage,
                   TTreeNodeKind::Playlist);
}

void AppendArtistNodes(std::vector<TTreeNodeShape>& nodes, const TLibrary& library)
{
    std::string previousArtist, previousAlbum;  // upper-cased
    int artistNode = -1;
    for (int n = 1; n <= library.SongCount; ++n) {
        const std::string artist = UpperCaseAscii(library.Artists[n]);
        const std::string album = UpperCaseAscii(library.Albums[n]);
        if (artist != previousArtist) {
            artistNode =
                AppendNode(nodes, library.Artists[n], -1, PersonImage, TTreeNodeKind::Artist);
            previousAlbum = UpperCaseAscii(ForceNewAlbum);
        }
        if (album != previousAlbum)
            AppendNode(nodes, library.Albums[n], artistNode, DiscImage, TTreeNodeKind::Album);
        previousArtist = artist;
        previousAlbum = album;
    }
}

int FindTreeNodeIndex(const std::vector<TTreeNodeShape>& nodes, const std::string& text)
{
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
        if (nodes[i].Text == text) return i;
    return -1;
}

int NodeSelectedAfterRebuild(const std::vector<TTreeNodeShape>& nodes,
                             const std::string& rememberedText)
{
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i)
        if (nodes[i].Text == rememberedText || nodes[i].Text == AllFilesText) return i;
    return -1;
}
