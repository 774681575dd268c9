// Reading the tags of a library: TID3v1::ReadFromFile per file against a bare
// open/lseek/read/close of the same last 128 bytes, over 10,000 files of 4 KiB (warm cache).
// The reporter prints the ratio of the two at the end.
#include "bench/MedianReporter.h"
#include "tags/ID3v1.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int FileCount = 10000;
constexpr size_t FileSize = 4096;

std::vector<std::string> Files;

// Builds one 4096-byte image and writes it under every name, so both benchmarks read identical
// files. Returns the folder for main to delete, or an empty string when it cannot be made.
std::string MakeFiles()
{
    std::string folder = (fs::temp_directory_path() / "cantovia-bench-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, hence the writable data().
    if (!mkdtemp(folder.data())) return {};
    std::string bytes(FileSize - 128, '\x55');
    bytes += "TAG";
    bytes += std::string("Title of the song") + std::string(13, '\0');
    bytes += std::string("Artist of the song") + std::string(12, '\0');
    bytes += std::string("Album of the song") + std::string(13, '\0');
    bytes += "2004";
    // The tag must come to exactly 128 bytes, since both readers start 128 before the end: 3 + 30
    // + 30 + 30 + 4 + 31, the last being 9 + 19 + 3 here.
    bytes += std::string("A comment") + std::string(19, '\0') + '\0' + '\7' + '\21';
    for (int i = 0; i < FileCount; ++i) {
        Files.push_back(folder + "/song" + std::to_string(i) + ".mp3");
        std::ofstream(Files.back(), std::ios::binary).write(bytes.data(), bytes.size());
    }
    return folder;
}

void ReadFromFile(benchmark::State& state)
{
    // One object serves all files, so its construction stays outside the timed loop.
    TID3v1 tag;
    for (auto _ : state) {
        for (const auto& path : Files) {
            bool ok = tag.ReadFromFile(path);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(tag.Title().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

void BareOpenSeekRead(benchmark::State& state)
{
    unsigned char block[128];
    for (auto _ : state) {
        for (const auto& path : Files) {
            const int fd = open(path.c_str(), O_RDONLY);
            // The chain stops at the first failure; seeking to -128 from the end fails on a file
            // shorter than that.
            bool ok = fd >= 0 && lseek(fd, -128, SEEK_END) >= 0 && read(fd, block, 128) == 128;
            if (fd >= 0) close(fd);
            benchmark::DoNotOptimize(ok);
            benchmark::DoNotOptimize(block);
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}

BENCHMARK(BareOpenSeekRead)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(ReadFromFile)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    const std::string folder = MakeFiles();
    if (folder.empty()) {
        std::fprintf(stderr, "cannot make the temp folder\n");
        return 1;
    }
    TID3v1 warm;
    // An untimed pass fills the page cache; otherwise the benchmark that runs first would also pay
    // for the disk.
    for (const auto& path : Files) warm.ReadFromFile(path);

    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double bare = reporter.medians["BareOpenSeekRead"][""];
    const double ours = reporter.medians["ReadFromFile"][""];
    // Both medians must be positive, which also rules out a division by zero. Medians of 20 and 30
    // ms print 1.500x.
    if (bare > 0 && ours > 0)
        std::printf("ReadFromFile / bare open-lseek-read-close (median): %.3fx\n", ours / bare);
    // With an error_code, remove_all reports a failed deletion there instead of throwing, so the
    // exit code stays 0.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
