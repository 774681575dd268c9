#pragma once
// Which library entries the music list shows for a selected tree node. No Qt.
#include "player/rules/Library.h"

#include <optional>
#include <string>
#include <vector>

// What a node selects, from its text and its parent's: for a root the group is its text and
// the sub-group is empty; otherwise the group is the parent's text and the sub-group its own.
struct TMusicListSelection {
    std::string Group, SubGroup;
    bool IsPlaylist = false;          // not a root, and the group is exactly "Playlists"
    bool ShowsEditPlaylists = false;  // the group is exactly "Playlists"
};

TMusicListSelection SelectionForNode(const std::string& nodeText,
                                     const std::optional<std::string>& parentText);

// The rows of the music list, as entry numbers (1 to SongCount) in row order. A playlist
// node reads its file afresh (ProgramDir + "/Playlists/" + sub-group + ".txt") and raises
// EInOutError when it cannot; see PlaylistEntries. Any other node lists, in library order,
// each entry whose artist equals the group ignoring case (or every entry when the group is
// exactly "All Files") and whose album equals the sub-group ignoring case (or any album
// when the sub-group is empty).
std::vector<int> MusicListEntries(const TLibrary& library, const TMusicListSelection& selection,
                                  const std::string& programDir);

// The entries of a playlist's lines for the music list: in library order, each entry once
// for every line equal to its file ignoring case (A-Z / a-z only).
std::vector<int> PlaylistEntries(const TLibrary& library, const std::vector<std::string>& lines);

// One row of the playlist panel's grid: an entry shown with the line as written.
struct TPlaylistRow {
    int Entry = 0;
    int Line = 0;  // index into the lines
};

// The playlist panel's rows: in line order, and for each line every entry whose file equals
// it ignoring case, in library order.
std::vector<TPlaylistRow> PlaylistRows(const TLibrary& library,
                                       const std::vector<std::string>& lines);
