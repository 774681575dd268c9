// The main window's library rebuild end to end on generated music folders (warm cache,
// offscreen windows): folder scan, tags, has-lyrics marks, sort, artist tree, the list of
// "All Files" and the row put back; the fills of "All Files" and of a playlist node; the
// memory a large library takes in the window. Reference: the bare open/seek/read/close loop
// over the same files.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/rules/LyricsFile.h"
#include "tests/library/LibraryFixtures.h"
#include "tests/support/FakeAudioDevice.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

constexpr int FolderCount = 100;
constexpr int PlaylistLines = 1000;

std::string MakeTempFolder()
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "cantovia-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// A program folder and a music folder of `songs` files of 1 KiB with an ID3v1 tag, spread
// over 100 subfolders: artists of 20 songs in 4 albums; one song in ten has a lyrics file;
// the playlist "big" names 1,000 of the songs.
struct TCollection {
    std::string root, programDir, music;
    std::vector<std::string> files;

    explicit TCollection(int songs) : root(MakeTempFolder())
    {
        programDir = root + "/program";
        music = root + "/music/";
        std::filesystem::create_directories(programDir + "/lyrics");
        std::filesystem::create_directories(programDir + "/Playlists");
        const int artists = std::max(songs / 20, 1);
        for (int n = 0; n < songs; ++n) {
            librarytest::TSongTag song{"Artist " + std::to_string(n % artists),
                                       "Song " + std::to_string(n),
                                       "Album " + std::to_string(n / artists % 4),
                                       static_cast<uint8_t>(n / artists % 20 + 1)};
            const std::string path = music + "d" + std::to_string(n % FolderCount) + "/song" +
                                     std::to_string(n) + ".mp3";
            files.push_back(librarytest::WriteMp3(path, song));
            if (n % 10 == 0) {
                const auto lyrics = LyricsFileName(programDir, song.Artist, song.Title);
                std::ofstream(*lyrics) << "0001000 line\r\n";
            }
        }
        std::ofstream big(programDir + "/Playlists/big.txt", std::ios::binary);
        for (int line = 0; line < PlaylistLines; ++line)
            big << files[(static_cast<size_t>(line) * 7919) % files.size()] << "\r\n";
        for (const char* name : {"rock", "jazz", "party"})
            std::ofstream(programDir + "/Playlists/" + name + ".txt");
    }
    ~TCollection()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

TCollection& Collection(int songs)
{
    static std::map<int, std::unique_ptr<TCollection>> made;
    auto& slot = made[songs];
    if (!slot) slot = std::make_unique<TCollection>(songs);
    return *slot;
}

void ProcessEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Points the window at a collection, listed `listings` times in the music path.
void UseCollection(const TCollection& collection, int listings)
{
    MainForm->ProgramDir = collection.programDir;
    MainForm->MusicPath.clear();
    for (int i = 0; i < listings; ++i) MainForm->MusicPath += collection.music + ";";
}

void Refresh()
{
    RefreshMusicList();
    ProcessEvents();  // the tree's and the list's deferred layout and paint
}

size_t ResidentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// First of all, while the heap is fresh: what 50,000 songs add to the window.
void BM_MemoryOf50000Songs(benchmark::State& state)
{
    const auto& collection = Collection(50000);
    for (auto _ : state) {
        UseCollection(collection, 0);
        Refresh();
        malloc_trim(0);
        const size_t rssBefore = ResidentBytes();
        const size_t heapBefore = mallinfo2().uordblks;
        UseCollection(collection, 1);
        Refresh();
        const size_t heapAfter = mallinfo2().uordblks;
        const size_t rssAfter = ResidentBytes();
        state.counters["rss_added_MB"] = (double(rssAfter) - double(rssBefore)) / 1e6;
        state.counters["heap_added_MB"] = (double(heapAfter) - double(heapBefore)) / 1e6;
        state.counters["songs"] = MainForm->SongCount;
        state.counters["tree_nodes"] = MainForm->SongTree->Count();
    }
}
BENCHMARK(BM_MemoryOf50000Songs)->Iterations(1)->Unit(benchmark::kMillisecond);

// The rebuild as View > "Refresh" runs it, with a row of "All Files" to come back to.
void BM_RefreshMusicList(benchmark::State& state, int listings)
{
    const auto& collection = Collection(static_cast<int>(state.range(0)));
    UseCollection(collection, listings);
    Refresh();  // warms the cache
    MainForm->SongTree->SetSelected(MainForm->SongTree->FirstNode());
    MainForm->SongGrid->SetRow(MainForm->SongGrid->RowCount() / 2);
    const std::string file = MainForm->SongGrid->Cells(5, MainForm->SongGrid->Row());
    for (auto _ : state) Refresh();
    if (MainForm->SongGrid->Cells(5, MainForm->SongGrid->Row()) != file)
        state.SkipWithError("the row was not restored");
    state.counters["songs"] = MainForm->SongCount;
}
BENCHMARK_CAPTURE(BM_RefreshMusicList, once, 1)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK_CAPTURE(BM_RefreshMusicList, path_lists_folder_twice, 2)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// Reference: open, seek to the tag, read 128 bytes and close, for every file.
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
BENCHMARK(BM_BareTagReads)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(2);

// Choosing a node in the tree, from an artist's short list; the list painted.
void BM_SelectNode(benchmark::State& state, const char* nodeText)
{
    const auto& collection = Collection(static_cast<int>(state.range(0)));
    UseCollection(collection, 1);
    Refresh();
    TTreeNode* const from = FindTreeNode("Artist 1");
    TTreeNode* const to = FindTreeNode(nodeText);
    if (!from || !to) state.SkipWithError("node missing");
    for (auto _ : state) {
        state.PauseTiming();
        MainForm->SongTree->SetSelected(from);
        ProcessEvents();
        state.ResumeTiming();
        MainForm->SongTree->SetSelected(to);
        ProcessEvents();
    }
    state.counters["rows"] = MainForm->SongGrid->RowCount() - 1;
}
BENCHMARK_CAPTURE(BM_SelectNode, all_files, "All Files")->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SelectNode, playlist_of_1000_lines, "big")
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    // The program started over an empty music folder; no box may wait for a user.
    SetDialogs(std::make_unique<TScriptedDialogs>());
    const std::string start = MakeTempFolder();
    std::filesystem::create_directories(start + "/music");
    std::ofstream(start + "/Cantovia.ini") << "musicpath=" << start << "/music/;\r\n";
    Application->SetProgramFolder(start);
    CreateProgramWindows(std::make_unique<FakeAudioDevice>());
    MainForm->show();
    ProcessEvents();
    Collection(10000);
    Collection(50000);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyProgramWindows();
    std::error_code ignored;
    std::filesystem::remove_all(start, ignored);
    return 0;
}
