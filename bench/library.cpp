// The Qt-free half of a library rebuild on generated music folders (warm cache): scan, tags,
// has-lyrics marks, sort and tree shape; with the bare tag reads and the literal exchange
// sort as references, and the music-list fills for "All Files" and a playlist node.
#include "player/rules/ArtistTree.h"
#include "player/rules/LibraryScan.h"
#include "player/rules/MusicList.h"
#include "player/rules/PlaylistFile.h"
#include "tests/library/LibraryFixtures.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

namespace {

constexpr int FolderCount = 100;

// A program folder and a music folder of `songs` files in 100 subfolders, each file 1 KiB
// with an ID3v1 tag; one song in ten has a lyrics file. Removed when the program ends.
struct TMusicCollection {
    std::string root, programDir, music;
    std::vector<std::string> files;

    explicit TMusicCollection(int songs)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cantovia-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        programDir = root + "/program";
        music = root + "/music/";
        std::filesystem::create_directories(programDir + "/lyrics");
        std::filesystem::create_directories(programDir + "/Playlists");
        for (int n = 0; n < songs; ++n) {
            const int artist = n % (songs / 20 + 1);
            librarytest::TSongTag song{
                "Artist " + std::to_string(artist), "Song " + std::to_string(n),
                "Album " + std::to_string(n % 7), static_cast<uint8_t>(n % 15)};
            const std::string path = music + "d" + std::to_string(n % FolderCount) + "/song" +
                                     std::to_string(n) + ".mp3";
            files.push_back(librarytest::WriteMp3(path, song));
            if (n % 10 == 0) {
                const auto lyrics = LyricsFileName(programDir, song.Artist, song.Title);
                std::ofstream(*lyrics) << "0001000 line\r\n";
            }
        }
        for (const char* name : {"rock", "jazz", "party"})
            std::ofstream(programDir + "/Playlists/" + name + ".txt");
    }
    ~TMusicCollection()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

TMusicCollection& Collection(int songs)
{
    static std::map<int, std::unique_ptr<TMusicCollection>> made;
    auto& slot = made[songs];
    if (!slot) slot = std::make_unique<TMusicCollection>(songs);
    return *slot;
}

void Rebuild(const TMusicCollection& collection, const std::string& musicPath, TLibrary& library,
             TID3v1& tag)
{
    ClearLibrary(library);
    TLibraryScan scan(library, tag, collection.programDir,
                      [](const std::string&, const std::string&) {});
    scan.ScanMusicFolders(musicPath);
    SortLibrary(library);
    benchmark::DoNotOptimize(ArtistTreeShape(library, ListPlaylistNames(collection.programDir)));
}

void BM_Rebuild(benchmark::State& state, int listings)
{
    const auto& collection = Collection(static_cast<int>(state.range(0)));
    std::string musicPath;
    for (int i = 0; i < listings; ++i) musicPath += collection.music + ";";
    TLibrary library;
    TID3v1 tag;
    Rebuild(collection, musicPath, library, tag);  // warms the cache
    for (auto _ : state) Rebuild(collection, musicPath, library, tag);
    state.counters["songs"] = library.SongCount;
}
BENCHMARK_CAPTURE(BM_Rebuild, once, 1)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Rebuild, path_lists_folder_twice, 2)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Reference: nothing but open, seek to the tag, read 128 bytes and close, for every file.
void BM_BareTagReads(benchmark::State& state)
{
    const auto& collection = Collection(static_cast<int>(state.range(0)));
    char block[128];
    for (auto _ : state) {
        for (const auto& file : collection.files) {
            const int fd = ::open(file.c_str(), O_RDONLY);
            ::lseek(fd, -128, SEEK_END);
            benchmark::DoNotOptimize(::read(fd, block, sizeof block));
            ::close(fd);
        }
    }
}
BENCHMARK(BM_BareTagReads)->Arg(50000)->Unit(benchmark::kMillisecond);

// The entries of a collection in scan order, cut to `count`.
TLibrary ScannedLibrary(int songs, int count)
{
    const auto& collection = Collection(songs);
    TLibrary library;
    TID3v1 tag;
    ClearLibrary(library);
    TLibraryScan(library, tag, collection.programDir, [](const std::string&, const std::string&) {
    }).ScanMusicFolders(collection.music + ";");
    TLibrary cut;
    ClearLibrary(cut);
    for (int n = 1; n <= std::min(count, library.SongCount); ++n)
        AppendLibraryEntry(cut, LibraryEntryAt(library, n));
    return cut;
}

// The sort alone, without copying the library before or freeing it after.
template <void (*Sort)(TLibrary&)>
double SecondsToSort(TLibrary& library)
{
    const auto start = std::chrono::steady_clock::now();
    Sort(library);
    benchmark::DoNotOptimize(library.Files.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <void (*Sort)(TLibrary&)>
void BM_Sort(benchmark::State& state)
{
    const TLibrary scanned =
        ScannedLibrary(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TLibrary library = scanned;
        state.SetIterationTime(SecondsToSort<Sort>(library));
    }
}
BENCHMARK_TEMPLATE(BM_Sort, librarytest::ExchangeSortLiterally)
    ->Args({2000, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Sort, SortLibrary)
    ->Args({2000, 10000})
    ->Args({50000, 50000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Sorting random libraries made of few texts: long runs of equal keys.
void BM_SortEqualKeys(benchmark::State& state)
{
    const TLibrary random = librarytest::RandomLibrary(7, static_cast<int>(state.range(0)), 4);
    for (auto _ : state) {
        TLibrary library = random;
        state.SetIterationTime(SecondsToSort<SortLibrary>(library));
    }
}
BENCHMARK(BM_SortEqualKeys)->Arg(50000)->UseManualTime()->Unit(benchmark::kMillisecond);

TLibrary& SortedLibrary(int songs)
{
    static std::map<int, TLibrary> made;
    auto found = made.find(songs);
    if (found == made.end()) {
        TLibrary library = ScannedLibrary(songs, songs);
        SortLibrary(library);
        found = made.emplace(songs, std::move(library)).first;
    }
    return found->second;
}

void BM_FillAllFiles(benchmark::State& state)
{
    const auto& collection = Collection(static_cast<int>(state.range(0)));
    const TLibrary& library = SortedLibrary(static_cast<int>(state.range(0)));
    const auto selection = SelectionForNode(AllFilesText, std::nullopt);
    for (auto _ : state)
        benchmark::DoNotOptimize(MusicListEntries(library, selection, collection.programDir));
}
BENCHMARK(BM_FillAllFiles)->Arg(50000)->Unit(benchmark::kMillisecond);

// A playlist of 1,000 lines, every fifth one in other letter case, some not in the library.
void BM_FillPlaylist(benchmark::State& state)
{
    const auto& collection = Collection(static_cast<int>(state.range(0)));
    const TLibrary& library = SortedLibrary(static_cast<int>(state.range(0)));
    std::vector<std::string> lines;
    for (int n = 0; n < 1000; ++n) {
        std::string line =
            n % 50 == 49 ? "/nowhere/x.mp3" : collection.files[n * 37 % collection.files.size()];
        if (n % 5 == 0) line = UpperCaseAscii(line);
        lines.push_back(line);
    }
    WritePlaylist(PlaylistFileName(collection.programDir, "big"), lines);
    const auto selection = SelectionForNode("big", PlaylistsText);
    size_t rows = 0;
    for (auto _ : state) {
        const auto entries = MusicListEntries(library, selection, collection.programDir);
        rows = entries.size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FillPlaylist)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
