// Replacing a 4 KiB file whole: TFileReplacement (access test, leftover scan of the folder,
// exclusive temporary file, mode kept, file and folder synced) against the bare minimum of a
// safe replace (write a fixed temporary name, fsync, rename, fsync the folder), in a folder
// holding 0, 1,000 and 10,000 other files (the scan reads the whole folder).
// The reporter prints the ratio of the two for each folder size at the end.
#include "bench/MedianReporter.h"
#include "platform/core/FileReplace.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Content(4096, 'x');
std::map<long, std::string> Folders;  // other files in it -> folder

const std::string& FolderWith(long others)
{
    auto& folder = Folders[others];
    if (!folder.empty()) return folder;
    folder = (fs::temp_directory_path() / "cantovia-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    for (long i = 0; i < others; ++i)
        std::ofstream(folder + "/song" + std::to_string(i) + ".lyr") << "0000001 line\r\n";
    std::ofstream(folder + "/target.lyr") << "old\r\n";
    return folder;
}

void BareReplace(benchmark::State& state)
{
    const std::string& folder = FolderWith(state.range(0));
    const std::string target = folder + "/target.lyr", temp = target + ".tmp";
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    for (auto _ : state) {
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 &&
                  write(fd, Content.data(), Content.size()) == static_cast<ssize_t>(Content.size());
        ok = ok && fsync(fd) == 0;
        if (fd >= 0) close(fd);
        ok = ok && rename(temp.c_str(), target.c_str()) == 0 && fsync(dir) == 0;
        benchmark::DoNotOptimize(ok);
    }
    close(dir);
}

void FileReplacement(benchmark::State& state)
{
    const std::string target = FolderWith(state.range(0)) + "/target.lyr";
    for (auto _ : state) {
        TFileReplacement file(target);
        file.Write(Content.data(), Content.size());
        file.Commit();
    }
}

BENCHMARK(BareReplace)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);
BENCHMARK(FileReplacement)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const auto& [args, bare] : reporter.medians["BareReplace"]) {
        const auto ours = reporter.medians["FileReplacement"].find(args);
        if (ours != reporter.medians["FileReplacement"].end() && bare > 0)
            std::printf("TFileReplacement / bare replace, %s other files (median): %.3fx\n",
                        args.c_str(), ours->second / bare);
    }
    std::error_code ignored;
    for (const auto& [others, folder] : Folders) fs::remove_all(folder, ignored);
    return 0;
}
