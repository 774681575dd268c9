// One tick of the lyrics display with a 500-line lyrics file: SongTimerTimer when a line is
// due (the three lines move on in the panel and the full-screen window, the ticker takes the
// line), after waiting ticks and when catching up; SongTimerTimer while the next line waits;
// and ScrollTicker with three lines on the ticker. The reference is one caption change of a
// lyrics label (TLabel::SetCaption), the unit of work a due tick repeats seven times.
// Target: under 20 us per tick.
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/lyricbanner.h"

#include <benchmark/benchmark.h>
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int LineCount = 500;

// A device whose clock the benchmark sets; nothing plays.
class ClockDevice : public TAudioDevice {
public:
    int64_t position = 0;
    void Open(const std::string&) override { open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    bool IsPlaying() const override { return open_; }
    int64_t PositionMs() const override { return position; }
    void SeekMs(int64_t ms) override { position = ms; }
    int64_t LengthMs() const override { return 600000; }
    void SetGain(double) override {}

private:
    bool open_ = true;
};

ClockDevice* Clock = nullptr;
std::string LyricsPath;

std::string WriteLyricsFile(const std::string& folder)
{
    const std::string path = folder + "/bench.lyr";
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < LineCount; ++i) {
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%07d ", 1000 + i * 400);
        out << stamp << "Line " << i << " of the song, about as long as a sung line\r\n";
    }
    return path;
}

void LoadFresh()
{
    MainForm->StopLyrics();
    MainForm->LoadLyrics(LyricsPath);
}

int StampOf(int line)
{
    return 1000 + (line - 1) * 400;
}  // as the file has it

// One tick timed alone (the ticks around it are set-up).
template <class Tick>
void TimeOne(benchmark::State& state, Tick tick)
{
    const auto start = std::chrono::steady_clock::now();
    tick();
    const auto stop = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
}

void ReloadWhenDone()
{
    if (!MainForm->SongTimer->Enabled() || MainForm->CurrentLyric >= LineCount) LoadFresh();
}

// The common case: the line becomes due after ticks that waited for it.
void SongTimerLineDue(benchmark::State& state)
{
    LoadFresh();
    for (auto _ : state) {
        ReloadWhenDone();
        Clock->position = StampOf(MainForm->CurrentLyric) - 1;
        MainForm->SongTimer->Tick();
        MainForm->SongTimer->Tick();
        Clock->position = StampOf(MainForm->CurrentLyric);
        TimeOne(state, [] { MainForm->SongTimer->Tick(); });
    }
}
BENCHMARK(SongTimerLineDue)->UseManualTime();

// Catching up after a jump: every line is due, one per tick.
void SongTimerCatchUp(benchmark::State& state)
{
    LoadFresh();
    Clock->position = 10'000'000;
    for (auto _ : state) {
        ReloadWhenDone();
        TimeOne(state, [] { MainForm->SongTimer->Tick(); });
    }
}
BENCHMARK(SongTimerCatchUp)->UseManualTime();

// The first waiting tick after a line showed.
void SongTimerWaitingAfterLine(benchmark::State& state)
{
    LoadFresh();
    for (auto _ : state) {
        ReloadWhenDone();
        Clock->position = StampOf(MainForm->CurrentLyric);
        MainForm->SongTimer->Tick();  // shows the line
        Clock->position = StampOf(MainForm->CurrentLyric) - 1;
        TimeOne(state, [] { MainForm->SongTimer->Tick(); });
    }
}
BENCHMARK(SongTimerWaitingAfterLine)->UseManualTime();

// The usual tick: the next stamp lies ahead.
void SongTimerWaiting(benchmark::State& state)
{
    LoadFresh();
    Clock->position = 0;
    for (auto _ : state) MainForm->SongTimer->Tick();
}
BENCHMARK(SongTimerWaiting);

void PlaceTickerLines()
{
    const std::string texts[] = {"Line 1 of the song, about as long as a sung line",
                                 "Line 2 of the song, about as long as a sung line",
                                 "Line 3 of the song, about as long as a sung line"};
    for (int slot = 1; slot <= 3; ++slot) {
        TLabel* label = BannerForm->Banner(slot);
        label->SetCaption(texts[slot - 1]);
        SetLeft(label, 300 * slot);
    }
}

void ScrollTicker(benchmark::State& state)
{
    LoadFresh();
    PlaceTickerLines();
    for (auto _ : state) {
        MainForm->ScrollTicker();
        if (BannerForm->Banner3->Caption().empty()) {  // the last of them has left
            state.PauseTiming();
            PlaceTickerLines();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(ScrollTicker);

void ReferenceLabelCaption(benchmark::State& state)
{
    const std::string texts[] = {"Line 7 of the song, about as long as a sung line",
                                 "Line 8 of the song, about as long as a sung line"};
    int i = 0;
    for (auto _ : state) MainForm->Line2->SetCaption(texts[i ^= 1]);
}
BENCHMARK(ReferenceLabelCaption);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    std::string folder = (fs::temp_directory_path() / "cantovia-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return 1;
    LyricsPath = WriteLyricsFile(folder);
    Application->SetProgramFolder(folder);
    Screen->SetSizes(1024, 768, 738, 1024, 768);
    auto device = std::make_unique<ClockDevice>();
    Clock = device.get();
    CreateProgramWindows(std::move(device));
    MainForm->BannerView->setChecked(true);
    MainForm->ViewFullScreen->setChecked(true);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    MainForm->StopLyrics();
    DestroyProgramWindows();  // the window was never started: no settings are written
    fs::remove_all(folder);
    return 0;
}
