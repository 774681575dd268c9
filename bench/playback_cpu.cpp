// The whole program playing a 5-minute MP3 with its lyrics, its windows on an X server of its
// own (Xvfb, 1280x1024) and its sound through SDL's dummy driver: the CPU that the program and
// the X server use together, against mpv (--no-video --ao=null) playing the same file in the
// same run over the same interval, reported as a ratio (ratio_to_mpv) and as shares of one
// core. Run without flags the interval is 60 s; --measure_seconds=N shortens it for a quick
// look (the shares and ratios are per second of playing either way).
//
//   build/bench/bench_playback_cpu                       # the documented run, 60 s per case
//   build/bench/bench_playback_cpu --measure_seconds=10  # a quick look
#include "bench/ProcessCpu.h"
#include "platform/core/TextFile.h"
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/lyricbanner.h"
#include "player/rules/LyricsFile.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

constexpr int SongSeconds = 300;
constexpr int WarmUpSeconds = 2;  // start-up of both players lies outside the interval
constexpr int LyricsLineMs = 3000;
int MeasureSeconds = 60;

// Runs the event loop (the timers, the painting and the audio thread) for the given time.
void RunEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void PutLe(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 44.1 kHz stereo tone as WAV, encoded to a 128 kbit/s MP3 by lame.
void MakeToneMp3(const std::string& mp3Path, int seconds)
{
    const int rate = 44100;
    const uint32_t frames = static_cast<uint32_t>(rate * seconds);
    std::string wav = "RIFF";
    PutLe(wav, 36 + frames * 4, 4);
    wav += "WAVEfmt ";
    for (uint32_t v :
         {16u, 1u | (2u << 16), static_cast<uint32_t>(rate), static_cast<uint32_t>(rate * 4)})
        PutLe(wav, v, 4);
    PutLe(wav, 4 | (16u << 16), 4);
    wav += "data";
    PutLe(wav, frames * 4, 4);
    wav.reserve(wav.size() + frames * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        // Two tones that drift against each other, so the frames are not all alike.
        const double t = static_cast<double>(i) / rate;
        const auto sample = static_cast<int16_t>(std::lround(
            6000 * std::sin(2 * M_PI * 440.0 * t) + 3000 * std::sin(2 * M_PI * 663.3 * t)));
        PutLe(wav, static_cast<uint16_t>(sample), 2);
        PutLe(wav, static_cast<uint16_t>(sample), 2);
    }
    const std::string wavPath = mp3Path + ".wav";
    std::ofstream(wavPath, std::ios::binary)
        .write(wav.data(), static_cast<std::streamsize>(wav.size()));
    const std::string command = "lame --quiet -b 128 '" + wavPath + "' '" + mp3Path + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("lame failed: " + command);
    std::filesystem::remove(wavPath);
}

// A program folder and one song with a lyrics line every 3 s, removed at the end.
struct TBenchFolder {
    std::string root, programDir, song;
    TBenchFolder()
    {
        root = benchcpu::MakeTempFolder();
        programDir = root + "/program";
        for (const char* folder : {"/lyrics", "/Playlists", "/bin"})
            std::filesystem::create_directories(programDir + folder);
        std::ofstream(programDir + "/bin/data1.jpg") << "fresh";  // no sponsor fetch at the start
        song = root + "/song.mp3";
        MakeToneMp3(song, SongSeconds);
        std::vector<std::string> lines;
        for (int ms = 1000; ms < SongSeconds * 1000; ms += LyricsLineMs) {
            char stamp[8];
            std::snprintf(stamp, sizeof stamp, "%07d", ms);
            lines.push_back(std::string(stamp) + " a line of the song to scroll along the ticker");
        }
        WriteTextLines(*LyricsFileName(programDir, "Bench Artist", "Bench Song"), lines);
    }
    ~TBenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

TBenchFolder* folder = nullptr;
benchcpu::TXvfb* xserver = nullptr;

// CPU seconds of the program (this process), the X server and the peer at one moment.
struct TCpuSample {
    double program, xserver, peer;
};
TCpuSample Sample(pid_t peer)
{
    return {benchcpu::CpuSeconds(getpid()), benchcpu::CpuSeconds(xserver->Pid()),
            benchcpu::CpuSeconds(peer)};
}

// Plays the song in mpv while `start` sets the program playing; after the warm-up, measures
// both over the same interval and reports the shares and the ratio.
void MeasureAgainstMpv(benchmark::State& state, const std::function<void()>& start,
                       const std::function<bool()>& ranWell)
{
    std::unique_ptr<benchcpu::TChild> mpvProcess;
    try {
        mpvProcess = std::make_unique<benchcpu::TChild>(
            std::vector<std::string>{"mpv", "--no-video", "--ao=null", folder->song});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());  // mpv is not installed (build.sh installs it)
        return;
    }
    const benchcpu::TChild& mpv = *mpvProcess;
    start();
    RunEventLoop(std::chrono::seconds(WarmUpSeconds));
    const TCpuSample before = Sample(mpv.Pid());
    const auto wallStart = std::chrono::steady_clock::now();
    RunEventLoop(std::chrono::seconds(MeasureSeconds));
    const TCpuSample after = Sample(mpv.Pid());
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    if (!mpv.Running()) state.SkipWithError("mpv did not play through the interval");
    if (!ranWell()) state.SkipWithError("the program did not play as it should");

    const double program = after.program - before.program;
    const double x = after.xserver - before.xserver;
    const double peer = after.peer - before.peer;
    auto share = [&](double cpu) { return 100.0 * cpu / wall.count(); };
    state.counters["program_pct"] = share(program);
    state.counters["xserver_pct"] = share(x);
    state.counters["mpv_pct"] = share(peer);
    state.counters["ratio_to_mpv"] = peer > 0 ? (program + x) / peer : 0.0;
    state.counters["wall_s"] = wall.count();
}

// The program: the song started by a double click on its row, its lyrics in the lyrics panel
// and, with argument 1, on the ticker (0: "Lyrics Ticker" unticked), Timer1 and the lyrics
// timer ticking, every window painted on the X server.
void BM_ProgramAgainstMpv(benchmark::State& state)
{
    const bool ticker = state.range(0) != 0;
    for (auto _ : state) {
        auto previousDialogs = SetDialogs(std::make_unique<TScriptedDialogs>());
        Application->SetProgramFolder(folder->programDir);
        CreateProgramWindows(MakeDefaultAudioDevice());
        auto start = [&] {
            MainForm->show();
            MainForm->BannerView->setChecked(ticker);
            TStringGrid& grid = *MainForm->SongGrid;
            grid.SetRowCount(2);
            const std::string cells[] = {"Bench Artist", "Bench Song", "Yes", "",
                                         "  00",         folder->song};
            for (int col = 0; col < 6; ++col) grid.SetCells(col, 1, cells[col]);
            grid.SetRow(1);
            MainForm->SongGridDblClick();
        };
        auto ranWell = [&] {
            const int expectedLines = (WarmUpSeconds + MeasureSeconds) * 1000 / LyricsLineMs - 1;
            return BannerForm->isVisible() == ticker && MainForm->CurrentLyric >= expectedLines &&
                   MainForm->Timer1->Enabled();
        };
        MeasureAgainstMpv(state, start, ranWell);
        state.counters["lyric_lines_shown"] = MainForm->CurrentLyric - 1;
        MainForm->StopLyrics();
        DestroyProgramWindows();
        SetDialogs(std::move(previousDialogs));
    }
}

// Decoding and the audio thread alone: the media player plays the song, with no window.
void BM_PlayerAloneAgainstMpv(benchmark::State& state)
{
    for (auto _ : state) {
        TMediaPlayer player;
        auto start = [&] {
            player.SetFileName(folder->song);
            player.Open();
            player.Play();
        };
        MeasureAgainstMpv(state, start, [&] { return player.Position() > 0; });
        player.Close();
    }
}

BENCHMARK(BM_ProgramAgainstMpv)
    ->ArgName("ticker")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PlayerAloneAgainstMpv)->Iterations(1)->Unit(benchmark::kSecond);

// Takes --measure_seconds=N out of the arguments.
void TakeMeasureFlag(int& argc, char** argv)
{
    const char* flag = "--measure_seconds=";
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            MeasureSeconds = std::max(1, std::atoi(argv[i] + std::strlen(flag)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
}

}  // namespace

int main(int argc, char** argv)
{
    TakeMeasureFlag(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchcpu::TXvfb server;
    xserver = &server;
    QApplication app(argc, argv);
    TBenchFolder benchFolder;
    folder = &benchFolder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
