#pragma once
// Fixtures of the library tests and benchmarks: MP3-like files with an ID3v1 tag, the
// literal exchange sort as the oracle of SortLibrary, and random libraries full of equal keys.
// Needs only the rules and the tag unit (the benchmarks include it without gtest or Qt).
#include "platform/core/AsciiText.h"
#include "player/rules/Library.h"
#include "tags/ID3v1.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace librarytest {

struct TSongTag {
    std::string Artist, Title, Album;
    uint8_t Track = 0;
};

// A file of `size` bytes of audio-like filler (never spelling "TAG"), parents made as needed.
inline std::string WriteUntaggedMp3(const std::string& path, size_t size = 1024)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(0x80 + i % 64);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + path);
    return path;
}

// A 1 KiB file whose last 128 bytes are the given tag.
inline std::string WriteMp3(const std::string& path, const TSongTag& song)
{
    WriteUntaggedMp3(path, 1024 - 128);
    TID3v1 tag;
    tag.SetArtist(song.Artist);
    tag.SetTitle(song.Title);
    tag.SetAlbum(song.Album);
    tag.SetTrack(song.Track);
    if (!tag.SaveToFile(path)) throw std::runtime_error("cannot tag fixture " + path);
    return path;
}

// The library's sort as its exchanges are defined: keys built afresh at every comparison.
inline void ExchangeSortLiterally(TLibrary& library)
{
    for (int i = 1; i <= library.SongCount; ++i)
        for (int j = i + 1; j <= library.SongCount; ++j)
            if (CompareBytes(LibrarySortKey(library, i), LibrarySortKey(library, j)) > 0)
                for (auto* list : {&library.Artists, &library.Titles, &library.Albums,
                                   &library.Tracks, &library.Files, &library.HasLyrics})
                    std::swap((*list)[i], (*list)[j]);
}

// Entries drawn from few texts: artists that begin other artists' names (A, AB, ABC) and
// differ only in case, and albums/titles that make keys collide across fields, so equal keys
// and near-equal keys abound. Files are unique ("f<n>"), so the order is fully visible.
inline TLibrary RandomLibrary(unsigned seed, int count, int variety = 3)
{
    static const char* artists[] = {"A", "AB", "ABC", "a", "Ab", "B", "<unknown>", "The B"};
    static const char* albums[] = {"C", "BD", "E", "", "<unknown>", "c"};
    static const char* tracks[] = {"  00", "  01", " ", "  10"};
    static const char* titles[] = {"", "x", "X", "y", "<unknown>"};
    std::mt19937 random(seed);
    auto pick = [&](auto& list) {
        const int size = static_cast<int>(std::size(list));
        return list[std::uniform_int_distribution<int>(0, std::min(size, variety) - 1)(random)];
    };
    TLibrary library;
    ClearLibrary(library);
    for (int n = 1; n <= count; ++n)
        AppendLibraryEntry(library, {pick(artists), pick(titles), pick(albums), pick(tracks),
                                     "f" + std::to_string(n), n % 3 ? "" : "Yes"});
    return library;
}

}  // namespace librarytest
