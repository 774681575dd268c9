// The program's CPU time while a song with lyrics plays on the real audio device and the
// ticker scrolls (SDL's dummy driver, offscreen windows), over 10 s of wall time, as a share
// of one core. Reference in the same run: the media player alone playing the same song, with
// no window and no timers (the cost of decoding and the audio thread).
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

#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int MeasureSeconds = 10;
constexpr int SongSeconds = MeasureSeconds + 5;  // still playing when the measurement ends

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop (the timers and the audio thread) for the given wall time.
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

// A 44.1 kHz stereo tone as WAV, encoded to MP3 by lame.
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
    for (uint32_t i = 0; i < frames; ++i) {
        const auto sample =
            static_cast<int16_t>(std::lround(9000 * std::sin(2 * M_PI * 440.0 * i / rate)));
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

// A program folder and one song with a lyrics line every 400 ms, removed at the end.
struct TBenchFolder {
    std::string root, programDir, song;
    TBenchFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cantovia-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        programDir = root + "/program";
        for (const char* folder : {"/lyrics", "/Playlists", "/bin"})
            std::filesystem::create_directories(programDir + folder);
        std::ofstream(programDir + "/bin/data1.jpg") << "fresh";  // no sponsor fetch at the start
        song = root + "/song.mp3";
        MakeToneMp3(song, SongSeconds);
        std::vector<std::string> lines;
        for (int ms = 200; ms < SongSeconds * 1000; ms += 400) {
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

void ReportCpu(benchmark::State& state, double cpu, double wall)
{
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["cpu_s"] = cpu;
    state.counters["wall_s"] = wall;
}

// The reference: the media player alone plays the song; nothing else runs.
void BM_PlayerAlone(benchmark::State& state)
{
    for (auto _ : state) {
        TMediaPlayer player;
        player.SetFileName(folder->song);
        player.Open();
        player.Play();
        SetVolume(player, 352);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        RunEventLoop(std::chrono::seconds(MeasureSeconds));
        const double cpu = CpuSeconds() - cpuStart;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        if (player.Position() <= 0) state.SkipWithError("the song did not play");
        player.Close();
        ReportCpu(state, cpu, wall.count());
    }
}

// The program: the song started by a double click on its row, its lyrics in the panel and the
// ticker (argument 1; 0: "Lyrics Ticker" unticked, to show what the scrolling costs), Timer1
// and the lyrics timer ticking.
void BM_WindowPlayingWithLyrics(benchmark::State& state)
{
    const bool ticker = state.range(0) != 0;
    for (auto _ : state) {
        auto previousDialogs = SetDialogs(std::make_unique<TScriptedDialogs>());
        Application->SetProgramFolder(folder->programDir);
        Screen->SetSizes(1024, 768, 738, 1024, 768);
        CreateProgramWindows(MakeDefaultAudioDevice());
        MainForm->show();
        MainForm->BannerView->setChecked(ticker);
        TStringGrid& grid = *MainForm->SongGrid;
        grid.SetRowCount(2);
        const std::string cells[] = {"Bench Artist", "Bench Song", "Yes", "", "  00", folder->song};
        for (int col = 0; col < 6; ++col) grid.SetCells(col, 1, cells[col]);
        grid.SetRow(1);
        MainForm->SongGridDblClick();

        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        RunEventLoop(std::chrono::seconds(MeasureSeconds));
        const double cpu = CpuSeconds() - cpuStart;
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;

        if (BannerForm->isVisible() != ticker || MainForm->CurrentLyric < 10 ||
            !MainForm->Timer1->Enabled())
            state.SkipWithError("the song and its lyrics did not run");
        state.counters["lyric_lines_shown"] = MainForm->CurrentLyric - 1;
        DestroyProgramWindows();
        SetDialogs(std::move(previousDialogs));
        ReportCpu(state, cpu, wall.count());
    }
}

BENCHMARK(BM_PlayerAlone)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowPlayingWithLyrics)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    TBenchFolder benchFolder;
    folder = &benchFolder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
