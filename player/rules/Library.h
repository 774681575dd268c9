#pragma once
// The music library: the songs found by the last rebuild, as six parallel lists of texts. No Qt.
// Entries are numbered from 1; element 0 of every list exists and stays empty.
#include <string>
#include <vector>

struct TLibrary {  // element 0 of every list exists and stays empty
    std::vector<std::string> Artists, Titles, Albums, Tracks, Files, HasLyrics;
    int SongCount = 0;
};

// One song's six texts, as the library holds them.
struct TLibraryEntry {
    std::string Artist, Title, Album, Track, File, HasLyrics;
};

// Empties the library: every list holds its empty element 0 alone, SongCount is 0.
void ClearLibrary(TLibrary& library);

// Appends an entry as number SongCount + 1.
void AppendLibraryEntry(TLibrary& library, TLibraryEntry entry);

// Entry n (1 to SongCount) as one record.
TLibraryEntry LibraryEntryAt(const TLibrary& library, int n);

// The sort key of entry n: artist, album, track text and title, upper-cased (A-Z only), with
// no separators. Keys order bytewise on unsigned values, a prefix first.
std::string LibrarySortKey(const TLibrary& library, int n);

// Puts entries 1 to SongCount into key order. Equal keys end in the order that the plain
// exchange sort (for i, for j > i: exchange when key i > key j) leaves them in; each key is
// built once and the work is O(n log n) for random input.
void SortLibrary(TLibrary& library);
