/*
 * Resolves a selected tree node into library entry numbers in two steps: SelectionForNode reduces
 * the node's and its parent's text to a group and sub-group, and MusicListEntries filters the
 * library by these or reads the playlist's file. PlaylistEntries and PlaylistRows match lines to
 * library files through a hash map but loop the opposite way, so one result follows the library
 * and the other the lines.
 */
#include "player/rules/MusicList.h"

#include "platform/core/AsciiText.h"
#include "player/rules/ArtistTree.h"
#include "player/rules/PlaylistFile.h"

#include <string_view>
#include <unordered_map>

namespace {

// Hash and equality of texts ignoring ASCII case, so that a playlist line and a library
// file are matched through one hash lookup.
struct TCaseBlindHash {
    size_t operator()(std::string_view text) const
    {
        // Lower-cased into a reused buffer: a loop the compiler vectorises, then the library's
        // byte hash, instead of a byte-at-a-time hash over 50,000 paths per fill.
        thread_local std::string lowered;
        lowered.assign(text);
        // The unsigned subtraction makes one comparison enough: 'A' gives 0 and 'Z' 25, while
        // bytes below 'A' wrap round to large values and stay unchanged.
        for (char& c : lowered)
            c = static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c + 32) : c;
        return std::hash<std::string_view>{}(lowered);
    }
};
struct TCaseBlindEqual {
    // Must ignore the same letters as TCaseBlindHash: texts equal here but hashed differently
    // would be missed by find.
    bool operator()(std::string_view a, std::string_view b) const { return SameTextAscii(a, b); }
};

template <typename Value>
using TCaseBlindMap = std::unordered_map<std::string, Value, TCaseBlindHash, TCaseBlindEqual>;

}  // namespace

TMusicListSelection SelectionForNode(const std::string& nodeText,
                                     const std::optional<std::string>& parentText)
{
    TMusicListSelection selection;
    if (parentText) {
        selection.Group = *parentText;
        selection.SubGroup = nodeText;
    } else {
        selection.Group = nodeText;
    }
    // Case counts here, so an artist "playlists" stays an ordinary artist. The root "Playlists"
    // has no parent and is no playlist; MusicListEntries looks for an artist of that name.
    selection.ShowsEditPlaylists = selection.Group == PlaylistsText;
    selection.IsPlaylist = selection.ShowsEditPlaylists && parentText.has_value();
    return selection;
}

std::vector<int> MusicListEntries(const TLibrary& library, const TMusicListSelection& selection,
                                  const std::string& programDir)
{
    if (selection.IsPlaylist)
        return PlaylistEntries(library,
                               ReadPlaylist(PlaylistFileOfName(programDir, selection.SubGroup)));

    const bool anyArtist = selection.Group == AllFilesText;
    const bool anyAlbum = selection.SubGroup.empty();
    std::vector<int> entries;
    for (int n = 1; n <= library.SongCount; ++n)
        if ((anyArtist || SameTextAscii(library.Artists[n], selection.Group)) &&
            (anyAlbum || SameTextAscii(library.Albums[n], selection.SubGroup)))
            entries.push_back(n);
    return entries;
}

std::vector<int> PlaylistEntries(const TLibrary& library, const std::vector<std::string>& lines)
{
    TCaseBlindMap<int> lineCount;
    // Lines differing only in case share one count: "/m/a.mp3" and "/M/A.MP3" give 2, so the entry
    // is listed twice.
    for (const auto& line : lines) ++lineCount[line];
    std::vector<int> entries;
    for (int n = 1; n <= library.SongCount; ++n) {
        const auto found = lineCount.find(library.Files[n]);
        if (found == lineCount.end()) continue;
        entries.insert(entries.end(), static_cast<size_t>(found->second), n);
    }
    return entries;
}

std::vector<TPlaylistRow> PlaylistRows(const TLibrary& library,
                                       const std::vector<std::string>& lines)
{
    TCaseBlindMap<std::vector<int>> entriesOfFile;
    for (int n = 1; n <= library.SongCount; ++n) entriesOfFile[library.Files[n]].push_back(n);
    std::vector<TPlaylistRow> rows;
    for (int line = 0; line < static_cast<int>(lines.size()); ++line) {
        const auto found = entriesOfFile.find(lines[line]);
        // A line without a library entry gives no row, so the Line values can have gaps.
        if (found == entriesOfFile.end()) continue;
        for (int n : found->second) rows.push_back({n, line});
    }
    return rows;
}
