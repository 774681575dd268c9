// The media player's costs, each against its reference: decoding speed against real time on
// one core; the CPU share of a playing song (SDL's dummy driver) against one core; the memory
// added by playing a 60-minute MP3 against the size of the file; the time to open a 60-minute
// VBR file with its exact length, against the header-only read (warm cache). MP3s are made by lame
// in a temp folder and kept there for later runs (the 60-minute one takes lame about a minute).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <mpg123.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/Mpg123Decoder.h"
#include "platform/media/Mpg123SdlDevice.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRate = 44100;

std::string minuteSong;  // CBR 128 kbit/s, 60 s
std::string hourSong;    // VBR (lame -V 2), 60 min
std::map<std::string, double> figures;
std::map<std::string, double> openSeconds;  // mean seconds per open, by what opens

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Something like music for the encoder: chords that change every half second, a little noise.
void WritePcm(std::FILE* out, double seconds)
{
    const int64_t frames = static_cast<int64_t>(seconds * kRate);
    std::vector<int16_t> chunk;
    uint32_t noise = 12345;
    const double notes[] = {220.0, 246.9, 261.6, 293.7, 329.6, 349.2, 392.0, 440.0};
    for (int64_t start = 0; start < frames; start += 4096) {
        chunk.clear();
        for (int64_t i = start; i < std::min(frames, start + 4096); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const int step = static_cast<int>(t * 2);
            const double a = notes[step % 8], b = notes[(step * 3 + 2) % 8] * 2;
            noise = noise * 1664525u + 1013904223u;
            const double n = (static_cast<double>(noise >> 8) / (1 << 24) - 0.5) * 0.08;
            const double left =
                0.3 * std::sin(2 * M_PI * a * t) + 0.2 * std::sin(2 * M_PI * b * t) + n;
            const double right =
                0.3 * std::sin(2 * M_PI * a * 1.5 * t) + 0.2 * std::sin(2 * M_PI * b * t) - n;
            chunk.push_back(static_cast<int16_t>(left * 32767));
            chunk.push_back(static_cast<int16_t>(right * 32767));
        }
        std::fwrite(chunk.data(), sizeof(int16_t), chunk.size(), out);
    }
}

void EncodeOnce(const std::string& path, double seconds, const std::string& options)
{
    if (fs::exists(path)) return;
    const std::string partial = path + ".part";
    const std::string command = "lame --quiet -r -s 44.1 --bitwidth 16 --signed --little-endian " +
                                options + " - '" + partial + "' 2>/dev/null";
    std::FILE* lame = popen(command.c_str(), "w");
    if (lame == nullptr) throw std::runtime_error("cannot start lame");
    WritePcm(lame, seconds);
    if (pclose(lame) != 0) throw std::runtime_error("lame failed: " + command);
    fs::rename(partial, path);
}

void MakeSongs()
{
    const fs::path folder = fs::temp_directory_path() / "cantovia-bench-media-v1";
    fs::create_directories(folder);
    minuteSong = (folder / "minute-cbr128.mp3").string();
    hourSong = (folder / "hour-vbr.mp3").string();
    std::thread hour([] { EncodeOnce(hourSong, 3600, "-V 2"); });
    EncodeOnce(minuteSong, 60, "-b 128");
    hour.join();
}

// Memory: open the 60-minute song, play it, seek near its end and play again.
void PlayHourLongSong(benchmark::State& state)
{
    for (auto _ : state) {
        const double before = ResidentMb();
        TMpg123SdlDevice device;
        device.Open(hourSong);
        device.Play();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        device.SeekMs(device.LengthMs() - 60000);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double added = ResidentMb() - before;
        device.Close();
        const double fileMb = static_cast<double>(fs::file_size(hourSong)) / (1024.0 * 1024.0);
        state.counters["rss_added_MB"] = added;
        state.counters["file_MB"] = fileMb;
        figures["RSS added by playing the 60-minute MP3 (MB)"] = added;
        figures["  size of that MP3 (MB)"] = fileMb;
    }
}
BENCHMARK(PlayHourLongSong)->Iterations(1)->Unit(benchmark::kMillisecond);

// Decoding a minute of CBR 128 kbit/s stereo, on this thread only.
void DecodeMinute(benchmark::State& state)
{
    TMpg123Decoder decoder(minuteSong);
    std::vector<float> buffer(4096 * TMpg123Decoder::kChannels);
    double audioSeconds = 0;
    const double cpuStart = CpuSeconds();
    for (auto _ : state) {
        decoder.Seek(0);
        int64_t frames = 0;
        for (int64_t got; (got = decoder.Read(buffer.data(), 4096)) > 0;) frames += got;
        benchmark::DoNotOptimize(buffer.data());
        audioSeconds += static_cast<double>(frames) / decoder.Rate();
    }
    const double ratio = audioSeconds / (CpuSeconds() - cpuStart);
    state.counters["x_realtime"] = ratio;
    figures["decoding speed (x real time, one core)"] = ratio;
}
BENCHMARK(DecodeMinute)->Unit(benchmark::kMillisecond);

// CPU of the whole process while a song plays for 10 s and the position is read every 16 ms,
// as the window's timer does.
void PlayTenSeconds(benchmark::State& state)
{
    for (auto _ : state) {
        TMpg123SdlDevice device;
        device.Open(minuteSong);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        device.Play();
        int64_t position = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            position = device.PositionMs();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        const double cpu = CpuSeconds() - cpuStart;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(position);
        device.Close();
        state.counters["cpu_pct_of_core"] = 100 * cpu / wall;
        figures["CPU while playing (% of one core)"] = 100 * cpu / wall;
    }
}
BENCHMARK(PlayTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond);

// Opening the 60-minute VBR song (warm cache), each against the header-only read: the
// decoder as the player opens it (the length from its LAME header), the same decoder made to
// scan every frame (the length the header path must equal), and the whole device (decoder
// and SDL). The header-only read is libmpg123 opening the file and giving the header's
// length, with nothing else: the floor of any open.
double MeanSeconds(benchmark::State& state, double total)
{
    return total / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}

template <typename Open>
double TimeEach(benchmark::State& state, Open open)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        open();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return MeanSeconds(state, total);
}

void WarmHourSong()
{
    static const bool warm = [] {
        TMpg123Decoder decoder(hourSong, TLengthSource::Scan);
        return decoder.LengthFrames() > 0;
    }();
    benchmark::DoNotOptimize(warm);
}

void OpenHourLongVbrHeaderOnly_Reference(benchmark::State& state)
{
    WarmHourSong();
    openSeconds["header-only read"] = TimeEach(state, [] {
        mpg123_handle* mh = mpg123_new(nullptr, nullptr);
        mpg123_param(mh, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
        if (mpg123_open(mh, hourSong.c_str()) == MPG123_OK) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            benchmark::DoNotOptimize(mpg123_length(mh));
        }
        mpg123_delete(mh);
    });
}
BENCHMARK(OpenHourLongVbrHeaderOnly_Reference)->Unit(benchmark::kMillisecond);

void OpenHourLongVbrDecoder(benchmark::State& state)
{
    WarmHourSong();
    bool fromHeader = true;
    openSeconds["decoder open"] = TimeEach(state, [&] {
        TMpg123Decoder decoder(hourSong);
        fromHeader = fromHeader && decoder.LengthFromInfoFrame();
        benchmark::DoNotOptimize(decoder.LengthFrames());
    });
    if (!fromHeader) state.SkipWithError("the length did not come from the header");
    TMpg123Decoder opened(hourSong);
    TMpg123Decoder scanned(hourSong, TLengthSource::Scan);
    if (opened.LengthFrames() != scanned.LengthFrames())
        state.SkipWithError("the header's length differs from the scan's");
}
BENCHMARK(OpenHourLongVbrDecoder)->Unit(benchmark::kMillisecond);

void OpenHourLongVbrDecoderFullScan(benchmark::State& state)
{
    WarmHourSong();
    openSeconds["decoder open with a full scan"] = TimeEach(state, [] {
        TMpg123Decoder decoder(hourSong, TLengthSource::Scan);
        benchmark::DoNotOptimize(decoder.LengthFrames());
    });
}
BENCHMARK(OpenHourLongVbrDecoderFullScan)->Unit(benchmark::kMillisecond);

// Cold cache: the song's pages are dropped from the page cache (this file's only) before each
// open, untimed.
void DropFromPageCache(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void OpenHourLongVbrDecoderCold(benchmark::State& state, TLengthSource source, const char* name)
{
    double total = 0;
    for (auto _ : state) {
        DropFromPageCache(hourSong);
        const auto start = std::chrono::steady_clock::now();
        TMpg123Decoder decoder(hourSong, source);
        benchmark::DoNotOptimize(decoder.LengthFrames());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    openSeconds[name] = MeanSeconds(state, total);
}
BENCHMARK_CAPTURE(OpenHourLongVbrDecoderCold, header, TLengthSource::InfoFrameWhereConfirmed,
                  "cold: decoder open")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenHourLongVbrDecoderCold, full_scan, TLengthSource::Scan,
                  "cold: decoder open with a full scan")
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void OpenHourLongVbrDevice(benchmark::State& state)
{
    WarmHourSong();
    TMpg123SdlDevice device;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        device.Open(hourSong);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        device.Close();  // not timed: it waits for SDL's audio thread to finish a buffer
    }
    openSeconds["device open"] = MeanSeconds(state, total);
}
BENCHMARK(OpenHourLongVbrDevice)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void PrintOpenRatios()
{
    const auto has = [](const char* name) { return openSeconds.count(name) > 0; };
    if (has("header-only read")) {
        const double floor = openSeconds["header-only read"];
        std::printf("\nOpening the 60-minute VBR MP3 (warm cache), in one run\n");
        std::printf("  %-44s %10.3f ms\n", "header-only read (reference)", 1000 * floor);
        for (const char* name : {"decoder open", "device open", "decoder open with a full scan"}) {
            if (!has(name)) continue;
            std::printf("  %-44s %10.3f ms  %8.2fx the header-only read\n", name,
                        1000 * openSeconds[name], openSeconds[name] / floor);
        }
    }
    if (has("decoder open") && has("decoder open with a full scan"))
        std::printf("  %-44s %10.1fx faster (target >= 10x)\n",
                    "decoder open against the full scan",
                    openSeconds["decoder open with a full scan"] / openSeconds["decoder open"]);
    if (has("cold: decoder open") && has("cold: decoder open with a full scan"))
        std::printf(
            "  %-44s %10.3f ms, with a full scan %.3f ms: %.1fx faster\n",
            "cold cache: decoder open", 1000 * openSeconds["cold: decoder open"],
            1000 * openSeconds["cold: decoder open with a full scan"],
            openSeconds["cold: decoder open with a full scan"] / openSeconds["cold: decoder open"]);
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MakeSongs();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nSummary (targets: >= 100x real time, < 3%% of a core, < 30 MB)\n");
    for (const auto& [name, value] : figures) std::printf("  %-48s %10.2f\n", name.c_str(), value);
    PrintOpenRatios();
    return 0;
}
