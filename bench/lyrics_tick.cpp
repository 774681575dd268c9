// One tick of the lyrics display with a 500-line lyrics file, with its windows shown on an X
// server of its own (Xvfb, 1280x1024) and the events that the tick leaves processed, so that
// the repaint and its flush to the X server are paid within the tick: SongTimerTimer when a
// line is due (the three lines move on in the panel and the full-screen window, the ticker
// takes the line), when catching up, and while the next line waits; Timer1 when nothing
// changes; ScrollTicker with three lines on the ticker, which also reports the X server's CPU
// per step (xserver_us).
//
// References in the same run: the naive ticker (three plain labels moved 2 px each and
// repainted, in a window like the ticker) for ScrollTicker, and one caption change of a
// lyrics label with its repaint, the unit of work that a due tick repeats seven times.
//
//   build/bench/bench_lyrics_tick
#include "bench/ProcessCpu.h"
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/Colors.h"
#include "player/ProgramMain.h"
#include "player/lyricbanner.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLabel>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int LineCount = 500;
const char* const SungLine = "Line %d of the song, about as long as a sung line";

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
benchcpu::TXvfb* XServer = nullptr;
std::string LyricsPath;

std::string Numbered(int n)
{
    char text[80];
    std::snprintf(text, sizeof text, SungLine, n);
    return text;
}

std::string WriteLyricsFile(const std::string& folder)
{
    const std::string path = folder + "/bench.lyr";
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < LineCount; ++i) {
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%07d ", 1000 + i * 400);
        out << stamp << Numbered(i) << "\r\n";
    }
    return path;
}

// Delivers what the step left: the repaints of the windows and their flush to the X server.
void Deliver()
{
    QApplication::processEvents();
}

void LoadFresh()
{
    MainForm->StopLyrics();
    MainForm->LoadLyrics(LyricsPath);
    Deliver();
}

int StampOf(int line)
{
    return 1000 + (line - 1) * 400;
}  // as the file has it

// The X server's CPU over a benchmark, reported per iteration.
class TXServerCpu {
public:
    TXServerCpu() : start_(benchcpu::CpuSeconds(XServer->Pid())) {}
    void Report(benchmark::State& state) const
    {
        const double used = benchcpu::CpuSeconds(XServer->Pid()) - start_;
        state.counters["xserver_us"] = benchmark::Counter(
            1e6 * used / static_cast<double>(state.iterations()), benchmark::Counter::kDefaults);
    }

private:
    double start_;
};

// One tick with its delivery timed alone (the ticks around it are set-up).
template <class Step>
void TimeOne(benchmark::State& state, Step step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    Deliver();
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
        Deliver();
        Clock->position = StampOf(MainForm->CurrentLyric);
        TimeOne(state, [] { MainForm->SongTimer->Tick(); });
    }
}
BENCHMARK(SongTimerLineDue)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
BENCHMARK(SongTimerCatchUp)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The usual tick: the next stamp lies ahead.
void SongTimerWaiting(benchmark::State& state)
{
    LoadFresh();
    Clock->position = 0;
    for (auto _ : state) {
        MainForm->SongTimer->Tick();
        Deliver();
    }
}
BENCHMARK(SongTimerWaiting)->Unit(benchmark::kMicrosecond);

// Timer1 when nothing changes (the same second, the same progress, the ticker hidden): what
// the finest timer costs on every tick of a playing song.
void Timer1NothingChanges(benchmark::State& state)
{
    MainForm->StopLyrics();
    Clock->position = 5000;
    MainForm->Timer1->Tick();
    Deliver();
    for (auto _ : state) {
        MainForm->Timer1->Tick();
        Deliver();
    }
}
BENCHMARK(Timer1NothingChanges)->Unit(benchmark::kMicrosecond);

// Three lines on the ticker, the first at `left`, 300 px apart.
template <class Label, class Place>
void PlaceThree(Label* const (&labels)[3], Place place)
{
    for (int i = 0; i < 3; ++i) place(labels[i], Numbered(i + 1), 300 * (i + 1));
}

void PlaceTickerLines()
{
    TLabel* const labels[] = {BannerForm->Banner1, BannerForm->Banner2, BannerForm->Banner3};
    PlaceThree(labels, [](TLabel* label, const std::string& text, int left) {
        label->SetCaption(text);
        SetLeft(label, left);
    });
    Deliver();
}

// Timer1's scrolling step on the shown ticker, with its repaint.
void ScrollTicker(benchmark::State& state)
{
    LoadFresh();
    PlaceTickerLines();
    const TXServerCpu xserver;
    for (auto _ : state) {
        MainForm->ScrollTicker();
        Deliver();
        if (BannerForm->Banner3->Caption().empty()) {  // the last of them has left
            state.PauseTiming();
            PlaceTickerLines();
            state.ResumeTiming();
        }
    }
    xserver.Report(state);
}
BENCHMARK(ScrollTicker)->Unit(benchmark::kMicrosecond);

// The reference for ScrollTicker: a ticker of three plain labels on a window like the ticker,
// each moved 2 px left per step, so every step repaints the labels and what lay under them.
void ReferencePlainLabelsScroll(benchmark::State& state)
{
    MainForm->StopLyrics();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Colors::Black);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(0, Screen->Height() - 47, Screen->Width(), 19);
    QFont font("Arial");
    font.setPixelSize(16);
    font.setBold(true);
    QLabel* labels[3];
    for (QLabel*& label : labels) {
        label = new QLabel(&window);
        label->setFont(font);
        label->setAttribute(Qt::WA_TranslucentBackground);
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, Colors::SongGreen);
        label->setPalette(text);
    }
    auto place = [&] {
        QLabel* const three[] = {labels[0], labels[1], labels[2]};
        PlaceThree(three, [](QLabel* label, const std::string& line, int left) {
            label->setText(QString::fromStdString(line));
            label->adjustSize();
            label->move(left, 0);
        });
    };
    place();
    window.show();
    Deliver();
    const TXServerCpu xserver;
    for (auto _ : state) {
        for (QLabel* label : labels) label->move(label->x() - 2, 0);
        Deliver();
        if (labels[2]->x() + labels[2]->width() < 0) {
            state.PauseTiming();
            place();
            Deliver();
            state.ResumeTiming();
        }
    }
    xserver.Report(state);
}
BENCHMARK(ReferencePlainLabelsScroll)->Unit(benchmark::kMicrosecond);

// The reference for the due tick: one caption change of a lyrics label, repainted.
void ReferenceLabelCaption(benchmark::State& state)
{
    LoadFresh();
    const std::string texts[] = {Numbered(7), Numbered(8)};
    int i = 0;
    for (auto _ : state) {
        MainForm->Line2->SetCaption(texts[i ^= 1]);
        Deliver();
    }
}
BENCHMARK(ReferenceLabelCaption)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchcpu::TXvfb server;
    XServer = &server;
    QApplication app(argc, argv);

    const std::string folder = benchcpu::MakeTempFolder();
    LyricsPath = WriteLyricsFile(folder);
    Application->SetProgramFolder(folder);
    auto device = std::make_unique<ClockDevice>();
    Clock = device.get();
    CreateProgramWindows(std::move(device));
    MainForm->show();
    MainForm->BannerView->setChecked(true);
    MainForm->ViewFullScreen->setChecked(true);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    MainForm->StopLyrics();
    DestroyProgramWindows();  // the window was never started: no settings are written
    fs::remove_all(folder);
    return 0;
}
