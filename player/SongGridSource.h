#pragma once
// The music list reads its song rows straight from the library: a row holds the entry's
// number, and the cells are the entry's texts, so 50,000 songs are not copied into the grid.
#include "platform/ui/StringGrid.h"
#include "player/rules/Library.h"

class TSongGridSource : public TGridSource {
public:
    explicit TSongGridSource(const TLibrary& library) : library_(library) {}
    // Columns ARTIST, SONG, LYRICS, ALBUM, TRACK, FILE of entry `key` (1 to SongCount).
    std::string Cell(int col, int key) const override
    {
        switch (col) {
            case 0: return library_.Artists[key];
            case 1: return library_.Titles[key];
            case 2: return library_.HasLyrics[key];
            case 3: return library_.Albums[key];
            case 4: return library_.Tracks[key];
            case 5: return library_.Files[key];
            default: return {};
        }
    }

private:
    const TLibrary& library_;
};
