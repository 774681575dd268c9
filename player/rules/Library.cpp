/*
 * Keeps each song as six texts at the same index of six parallel lists, so a change has to touch
 * all of them alike. Clearing leaves one empty element in every list, and appending pushes onto
 * each before raising the count, so the new song's number equals SongCount.
 */
#include "player/rules/Library.h"

#include "platform/core/AsciiText.h"

void ClearLibrary(TLibrary& library)
{
    for (auto* list : {&library.Artists, &library.Titles, &library.Albums, &library.Tracks,
                       &library.Files, &library.HasLyrics})
        list->assign(1, std::string());
    library.SongCount = 0;
}

void AppendLibraryEntry(TLibrary& library, TLibraryEntry entry)
{
    // A library that was never cleared still gets its empty element 0 first.
    if (library.Artists.empty()) ClearLibrary(library);
    library.Artists.push_back(std::move(entry.Artist));
    library.Titles.push_back(std::move(entry.Title));
    library.Albums.push_back(std::move(entry.Album));
    library.Tracks.push_back(std::move(entry.Track));
    library.Files.push_back(std::move(entry.File));
    library.HasLyrics.push_back(std::move(entry.HasLyrics));
    ++library.SongCount;
}

TLibraryEntry LibraryEntryAt(const TLibrary& library, int n)
{
    // The index is not checked: n must lie in 0 to SongCount, where 0 gives the empty element.
    return {library.Artists[n], library.Titles[n], library.Albums[n],
            library.Tracks[n],  library.Files[n],  library.HasLyrics[n]};
}

std::string LibrarySortKey(const TLibrary& library, int n)
{
    return UpperCaseAscii(library.Artists[n] + library.Albums[n] + library.Tracks[n] +
                          library.Titles[n]);
}
