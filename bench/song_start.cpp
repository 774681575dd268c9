// A song start with a long lyrics file, as the user sees it: from the double click on the row
// until the first tick of Timer1 has shown the time (the lyrics loaded, the lyrics panel, the
// ticker and the full-screen window shown on an X server of its own, Xvfb at 1280x1024).
// Reference in the same run: reading the same lyrics file alone (ratio_to_read).
//
//   build/bench/bench_song_start
#include "bench/ProcessCpu.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/rules/LyricsFile.h"
#include "tests/support/FakeAudioDevice.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int LyricsLines = 300'000;
const std::string Artist = "Bench Artist", Title = "Bench Song";

std::string ProgramDir, SongPath, LyricsPath;
double ReadSeconds = 0;  // the reference, measured first

void WriteFiles(const std::string& root)
{
    ProgramDir = root + "/program";
    for (const char* folder : {"/lyrics", "/Playlists", "/bin"})
        fs::create_directories(ProgramDir + folder);
    std::ofstream(ProgramDir + "/bin/data1.jpg") << "fresh";  // no sponsor fetch at the start
    SongPath = root + "/song.mp3";
    std::ofstream(SongPath) << "played by the fake device";
    LyricsPath = *LyricsFileName(ProgramDir, Artist, Title);
    std::ofstream out(LyricsPath, std::ios::binary);
    for (int i = 0; i < LyricsLines; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%07d line %d of a very long song, as a sung line is\r\n",
                      1000 + i * 10, i);
        out << line;
    }
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReadLyricsAlone(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> lines = ReadLyricsFile(LyricsPath);
        const double seconds = SecondsSince(start);  // the lines are freed outside the time
        benchmark::DoNotOptimize(lines.data());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    ReadSeconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(ReadLyricsAlone)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void SongStartToFirstTimeUpdate(benchmark::State& state)
{
    auto previousDialogs = SetDialogs(std::make_unique<TScriptedDialogs>());
    Application->SetProgramFolder(ProgramDir);
    CreateProgramWindows(std::make_unique<FakeAudioDevice>());
    MainForm->show();
    MainForm->BannerView->setChecked(true);
    MainForm->ViewFullScreen->setChecked(true);
    TStringGrid& grid = *MainForm->SongGrid;
    grid.SetRowCount(2);
    const std::string cells[] = {Artist, Title, "Yes", "", "  00", SongPath};
    for (int col = 0; col < 6; ++col) grid.SetCells(col, 1, cells[col]);
    grid.SetRow(1);
    bool ticked = false;
    const auto progress = MainForm->Timer1->OnTimer;
    MainForm->Timer1->OnTimer = [&] {
        progress();
        ticked = true;
    };
    QApplication::processEvents();

    double total = 0;
    for (auto _ : state) {
        MainForm->StopLyrics();
        QApplication::processEvents();
        ticked = false;
        const auto start = std::chrono::steady_clock::now();
        MainForm->SongGridDblClick();
        while (!ticked) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = SecondsSince(start);
        state.SetIterationTime(seconds);
        total += seconds;
        if (MainForm->LyricCount != LyricsLines) state.SkipWithError("the lyrics did not load");
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["ratio_to_read"] = ReadSeconds > 0 ? mean / ReadSeconds : 0.0;
    MainForm->StopLyrics();
    DestroyProgramWindows();
    SetDialogs(std::move(previousDialogs));
}
BENCHMARK(SongStartToFirstTimeUpdate)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchcpu::TXvfb server;
    QApplication app(argc, argv);
    const std::string root = benchcpu::MakeTempFolder();
    WriteFiles(root);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(root);
    return 0;
}
