// The Qt-free half of a library rebuild on generated music folders (warm cache): scan, tags,
// has-lyrics marks, sort and tree shape; with the bare tag reads as reference, the sort
// against std::stable_sort of the same keys (the floor) and the literal exchange sort, and
// the music-list fills for "All Files" and a playlist node. The sort ratios are printed last.
#include "player/rules/ArtistTree.h"
#include "player/rules/LibraryScan.h"
#include "player/rules/MusicList.h"
#include "player/rules/PlaylistFile.h"
#include "tests/library/LibraryFixtures.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// Mean seconds per sort, by sort and entry count, for the ratios printed at the end.
std::map<std::string, std::map<int64_t, double>> sortSeconds;

void RecordSort(benchmark::State& state, const std::string& sort, double total)
{
    sortSeconds[sort][state.range(0)] =
        total / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

template <void (*Sort)(TLibrary&)>
void RunSort(benchmark::State& state, const char* name)
{
    const TLibrary scanned =
        ScannedLibrary(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        TLibrary library = scanned;
        const double seconds = SecondsToSort<Sort>(library);
        state.SetIterationTime(seconds);
        total += seconds;
    }
    RecordSort(state, name, total);
}

// The floor: std::stable_sort of the same keys (made before, compared byte for byte as the
// library sort compares them), without moving the entries.
void BM_SortKeysWithStdStableSort_Reference(benchmark::State& state)
{
    const TLibrary scanned =
        ScannedLibrary(static_cast<int>(state.range(1)), static_cast<int>(state.range(0)));
    std::vector<std::string> keys;
    for (int n = 1; n <= scanned.SongCount; ++n) keys.push_back(LibrarySortKey(scanned, n));
    double total = 0;
    for (auto _ : state) {
        std::vector<std::string> sorted = keys;
        const auto start = std::chrono::steady_clock::now();
        std::stable_sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(sorted.data());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    RecordSort(state, "std::stable_sort", total);
}
BENCHMARK(BM_SortKeysWithStdStableSort_Reference)
    ->Args({2000, 10000})
    ->Args({50000, 50000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
void BM_Sort_ExchangeSortLiterally(benchmark::State& state)
{
    RunSort<librarytest::ExchangeSortLiterally>(state, "exchange sort");
}
BENCHMARK(BM_Sort_ExchangeSortLiterally)
    ->Args({2000, 10000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
void BM_Sort_SortLibrary(benchmark::State& state)
{
    RunSort<SortLibrary>(state, "SortLibrary");
}
BENCHMARK(BM_Sort_SortLibrary)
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

void PrintSortRatios()
{
    const auto floor = sortSeconds.find("std::stable_sort");
    if (floor == sortSeconds.end()) return;
    std::printf("\nSorting the library, against std::stable_sort of the same keys (one run)\n");
    for (const char* name : {"SortLibrary", "exchange sort"}) {
        const auto sort = sortSeconds.find(name);
        if (sort == sortSeconds.end()) continue;
        for (const auto& [entries, seconds] : sort->second) {
            const auto reference = floor->second.find(entries);
            if (reference == floor->second.end()) continue;
            std::printf("  %-14s %6lld entries %10.3f ms   std::stable_sort %8.3f ms   %8.2fx\n",
                        name, static_cast<long long>(entries), 1000 * seconds,
                        1000 * reference->second, seconds / reference->second);
        }
    }
}
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSortRatios();
    return 0;
}
