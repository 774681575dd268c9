#pragma once
// The shape of the artist tree as data, so the window only turns nodes into tree items.
// No Qt. Nodes are listed in tree order (a node, then its children, then its next sibling),
// the order every search over the tree uses.
#include "player/rules/Library.h"

#include <string>
#include <vector>

// Picture numbers of the tree's image list; a node's selected picture is the same.
enum TTreeImage { DriveImage = 0, PersonImage = 1, DiscImage = 2, NoteImage = 3 };

// How a node was made. The music list decides by the texts of a node and its parent, not by
// this (an album under an artist "Playlists" lists like a playlist).
enum class TTreeNodeKind { AllFiles, PlaylistsRoot, Playlist, Artist, Album };

struct TTreeNodeShape {
    std::string Text;
    int Level = 0;    // 0 for a root
    int Parent = -1;  // index of the parent node in the list; -1 for a root
    TTreeImage Image = DriveImage;
    TTreeNodeKind Kind = TTreeNodeKind::AllFiles;
};

inline constexpr const char* AllFilesText = "All Files";
inline constexpr const char* PlaylistsText = "Playlists";

// The whole tree after a rebuild: node 0 "All Files" (the window's own first node, which it
// keeps), the root "Playlists" with the playlist nodes, then the artists with their albums.
std::vector<TTreeNodeShape> ArtistTreeShape(const TLibrary& library,
                                            const std::vector<std::string>& playlistNames);

// Adds the root "Playlists" and one node per name, each as the last child of the node that
// FindTreeNodeIndex gives for "Playlists" when it is added (a playlist named "Playlists"
// takes the playlists found after it as its children).
void AppendPlaylistNodes(std::vector<TTreeNodeShape>& nodes,
                         const std::vector<std::string>& playlistNames);

// Adds the artist and album nodes of a sorted library: a root per run of entries whose
// artists are equal ignoring case, named after the run's first entry, and under it a node
// per run of albums equal ignoring case, except that a first album equal to
// "Force new album" ignoring case gets no node.
void AppendArtistNodes(std::vector<TTreeNodeShape>& nodes, const TLibrary& library);

// Index of the last node in tree order whose text equals text byte for byte; -1 for none.
int FindTreeNodeIndex(const std::vector<TTreeNodeShape>& nodes, const std::string& text);

// The node selected after a rebuild: the last node in tree order whose text equals the
// remembered text or "All Files"; -1 when there is none.
int NodeSelectedAfterRebuild(const std::vector<TTreeNodeShape>& nodes,
                             const std::string& rememberedText);
