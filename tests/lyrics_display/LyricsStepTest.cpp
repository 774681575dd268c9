// Loading lyrics and the lyrics step, tick by tick against the fake player's position.
#include "platform/core/Exceptions.h"
#include "player/rules/LyricsFile.h"
#include "tests/lyrics_display/LyricsDisplayFixture.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

// Loads short lyrics into a started main window, moves the fake player's position by hand and
// checks what ticks of SongTimer change in the captions, the timer, CurrentLyric and TickerSlot.
// The table of scripts drives the basic step: a script loads its own lyrics, then each entry may
// set a position, ticks once and compares six labels. The tests after it cover loading over
// running lyrics, loads that bring nothing, StopLyrics, the 200-character limit and label sizes.
// Loading comes before ticking, because the fixture's tick does nothing while the timer is off.
struct Step {
    int position;  // -1: no song open, the player reads 0
    const char* previous;
    const char* current;
    const char* coming;
    bool running;  // SongTimer still on after the tick
};

// One run of the table. Loading alone must already put the first line into the coming label, even
// an untimed one, whose bracketed part is dropped: [Title] Blue Harbour is announced as Blue
// Harbour.
struct Script {
    const char* name;
    std::vector<std::string> lyrics;
    const char* comingAfterLoad;
    std::vector<Step> steps;  // one tick each
};

// A timed line is due once the position reaches its stamp, and one tick shows at most one line. In
// the first script 0001500 is not due at 1499 but is at 1500. Nothing follows it, so the coming
// label gets a single space, not an empty text, and the timer stops; the entry at 9000 then
// changes nothing. With falling stamps, 0001000 is long past when 0005000 shows, yet it still
// waits for the next tick.
const Script Scripts[] = {
    {"one timed line",
     {"0001500 Hello again"},
     "Hello again",
     {{1499, "", "", "Hello again", true},
      {1500, "", "Hello again", " ", false},
      {9000, "", "Hello again", " ", false}}},
    {"untimed first and last lines",
     {"[Title] Blue Harbour", "0000100 one", "0000200 two", "[Outro] instrumental"},
     "Blue Harbour",
     {{5000, "", "", "Blue Harbour", true},  // the heading is passed over
      {5000, "", "one", "two", true},
      {5000, "one", "two", "instrumental", true},
      {5000, "one", "two", "instrumental", true},  // the untimed last line never shows
      {9000, "one", "two", "instrumental", true}}},
    {"falling stamps follow on the next ticks",
     {"0005000 a", "0001000 b", "0002000 c"},
     "a",
     {{4999, "", "", "a", true},
      {5000, "", "a", "b", true},
      {5000, "a", "b", "c", true},
      {5000, "b", "c", " ", false}}},
    {"due lines follow one per tick",
     {"0000100 one", "0000200 two", "0000300 three", "0009000 four"},
     "one",
     {{3000, "", "one", "two", true},
      {3000, "one", "two", "three", true},
      {3000, "two", "three", "four", true},
      {3000, "two", "three", "four", true},
      {9000, "three", "four", " ", false}}},
    {"stamp 0 runs with no song open",
     {"0000000 at once", "0000001 next"},
     "at once",
     {{-1, "", "at once", "next", true}, {-1, "", "at once", "next", true}}},
};

class LyricsStepTest : public LyricsDisplayTest {
protected:
    // Compares the small panel and the full-screen labels with the same three texts.
    // ViewFullScreen starts unticked, so in the script test this also demands that the full-screen
    // captions are written while that window is hidden.
    void ExpectLines(const std::string& previous, const std::string& current,
                     const std::string& coming, const std::string& where)
    {
        EXPECT_EQ(MainForm->Line1->Caption(), previous) << where;
        EXPECT_EQ(MainForm->Line2->Caption(), current) << where;
        EXPECT_EQ(MainForm->Line3->Caption(), coming) << where;
        EXPECT_EQ(LyricsFullscreen->Line1Full->Caption(), previous) << where;
        EXPECT_EQ(LyricsFullscreen->Line2Full->Caption(), current) << where;
        EXPECT_EQ(LyricsFullscreen->Line3Full->Caption(), coming) << where;
    }
};

TEST_F(LyricsStepTest, ScriptsTickByTick)
{
    CreateAndStart();
    for (const Script& script : Scripts) {
        // All scripts share one set of windows, so the labels and the timer left by the script
        // before are reset first.
        MainForm->StopLyrics();
        // An entry with position -1 relies on this: with no song open the player reads 0, which
        // makes stamp 0 due but not stamp 1.
        device->open = false;
        Load(script.lyrics);
        // Untimed lines count too: the script with a heading and an outro has a LyricCount of 4.
        EXPECT_EQ(MainForm->LyricCount, static_cast<int>(script.lyrics.size())) << script.name;
        EXPECT_EQ(MainForm->CurrentLyric, 1) << script.name;
        ASSERT_TRUE(MainForm->SongTimer->Enabled()) << script.name;
        ExpectLines("", "", script.comingAfterLoad, std::string(script.name) + ", loaded");
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const Step& step = script.steps[i];
            // For -1 the device stays as it is, so such an entry reads 0 only if no earlier entry
            // of its script has opened a song.
            if (step.position >= 0) At(step.position);
            Tick();
            const std::string where = std::string(script.name) + ", tick " + std::to_string(i + 1);
            ExpectLines(step.previous, step.current, step.coming, where);
            EXPECT_EQ(MainForm->SongTimer->Enabled(), step.running) << where;
        }
    }
}

// The six ticks go: the heading is passed over, "one" takes slot 1, "two" takes slot 2, and the
// last three stand at the untimed outro. That leaves CurrentLyric at 4 and TickerSlot at 3, with
// the third label still empty.
TEST_F(LyricsStepTest, UntimedLinesNeverReachTheTicker)
{
    Start({"[Title] Blue Harbour", "0000100 one", "0000200 two", "[Outro] instrumental"});
    At(5000);
    for (int i = 0; i < 6; ++i) Tick();
    EXPECT_EQ(Banner(1)->Caption(), "one");
    EXPECT_EQ(Banner(2)->Caption(), "two");
    EXPECT_EQ(Banner(3)->Caption(), "");
    EXPECT_EQ(MainForm->CurrentLyric, 4);
    EXPECT_EQ(MainForm->TickerSlot, 3);
}

// The three View ticks are read at loading, and each case gets new windows so that no panel or
// height carries over from the case before.
TEST_F(LyricsStepTest, LoadingShowsTheTickedSurfaces)
{
    struct Case {
        bool panel, ticker, fullScreen;
    } cases[] = {{true, true, false}, {false, false, true}, {true, false, true}};
    for (const Case& c : cases) {
        CreateAndStart();
        MainForm->PanelView->setChecked(c.panel);
        MainForm->BannerView->setChecked(c.ticker);
        MainForm->ViewFullScreen->setChecked(c.fullScreen);
        // Moved off its place first, so that the position checked below can only come from the
        // load: left 0 and top 768 - 47 = 721.
        BannerForm->move(30, 40);
        const int height = MainForm->Height();
        Load({"0001000 first line", "0002000 second line"});
        const std::string where = std::string("panel ") + (c.panel ? "on" : "off") + ", ticker " +
                                  (c.ticker ? "on" : "off") + ", full screen " +
                                  (c.fullScreen ? "on" : "off");
        // isHidden reports the panel's own state, whether or not the window around it is on the
        // screen.
        EXPECT_EQ(MainForm->LyricsPanel->isHidden(), !c.panel) << where;
        EXPECT_EQ(MainForm->Height(), height + (c.panel ? 90 : 0)) << where;
        EXPECT_EQ(BannerForm->isVisible(), c.ticker) << where;
        EXPECT_EQ(LyricsFullscreen->isVisible(), c.fullScreen) << where;
        // Slot 0 stands for a ticker that was off at loading; otherwise the first line goes to
        // slot 1.
        EXPECT_EQ(MainForm->TickerSlot, c.ticker ? 1 : 0) << where;
        if (c.ticker) {
            EXPECT_EQ(BannerForm->Left(), 0) << where;
            EXPECT_EQ(BannerForm->Top(), ScreenHeight - 47) << where;
            EXPECT_EQ(BannerForm->Width(), ScreenWidth) << where;
        }
        const TLabel* coming = LyricsFullscreen->Line3Full;
        // The coming line must be centred in the first case too, where the full-screen window is
        // not shown.
        EXPECT_EQ(coming->x(), (LyricsFullscreen->Width() - coming->width()) / 2) << where;
        DestroyProgramWindows();
    }
}

// A second load restarts the lyric state but leaves the ticker's texts and places alone, so lines
// of the song before can still scroll out. The panel is already shown, so its 90 px must not be
// added again.
TEST_F(LyricsStepTest, LoadingAgainKeepsTheShownPanelAndTheTickerLabels)
{
    Start({"0001000 first line", "0002000 second line"});
    const int height = MainForm->Height();
    At(1000);
    Tick();
    PlaceBanner(2, "an older line", 700);
    const QPoint older = Banner(2)->pos();
    const QPoint newest = Banner(1)->pos();

    Load({"0000500 another song"});
    EXPECT_EQ(MainForm->Height(), height);
    EXPECT_EQ(Banner(2)->Caption(), "an older line");
    EXPECT_EQ(Banner(2)->pos(), older);
    EXPECT_EQ(Banner(1)->Caption(), "first line");
    EXPECT_EQ(Banner(1)->pos(), newest);
    // The tick had moved the slot on to 2. Loading sets it back to 1, although that label still
    // holds "first line" until the next line replaces it.
    EXPECT_EQ(MainForm->TickerSlot, 1);
    EXPECT_EQ(MainForm->CurrentLyric, 1);
    EXPECT_EQ(MainForm->LyricCount, 1);
    EXPECT_EQ(MainForm->Line1->Caption(), "");
    EXPECT_EQ(MainForm->Line2->Caption(), "");
    EXPECT_EQ(MainForm->Line3->Caption(), "another song");
}

// Both kinds of load must leave the running lyrics whole: the lines, the position in them, the
// timer and the captions.
TEST_F(LyricsStepTest, AFileWithoutLinesOrUnreadableChangesNothing)
{
    Start({"0001000 first line", "0002000 second line"});
    At(1000);
    Tick();
    const auto lines = MainForm->LyricLines;
    const int height = MainForm->Height();

    Load({});
    temp.WriteFile("program/lyrics/plain.lyr", "");
    // plain.lyr is a file, so a path that uses it as a folder cannot be opened, and the load fails
    // with an exception.
    EXPECT_THROW(MainForm->LoadLyrics(programDir + "/lyrics/plain.lyr/x.lyr"), EInOutError);

    EXPECT_EQ(MainForm->LyricLines, lines);
    EXPECT_EQ(MainForm->LyricCount, 2);
    EXPECT_EQ(MainForm->CurrentLyric, 2);
    EXPECT_TRUE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->Line2->Caption(), "first line");
    EXPECT_EQ(MainForm->Line3->Caption(), "second line");
    EXPECT_EQ(MainForm->Height(), height);
}

// StopLyrics empties and hides the surfaces but resets no counters; the next load does that. Full
// screen is switched on first so that its hiding is tested as well.
TEST_F(LyricsStepTest, StopLyricsClearsTheSurfacesAndKeepsTheState)
{
    Start({"0001000 first line", "0002000 second line", "0003000 third line"});
    MainForm->ViewFullScreen->trigger();
    // The panel is shown at this point, so the height without it is 90 px less.
    const int heightBefore = MainForm->Height() - 90;
    At(2000);
    // Both lines are due at 2000, but each needs its own tick.
    Tick();
    Tick();
    ASSERT_EQ(MainForm->Line2->Caption(), "second line");
    const QPoint tickerPlaces[] = {Banner(1)->pos(), Banner(2)->pos(), Banner(3)->pos()};
    const std::string title = Application->Title();
    const bool timer1 = MainForm->Timer1->Enabled();
    // Earlier calls are dropped, so the empty call text at the end shows that StopLyrics sent the
    // player nothing.
    device->ClearCalls();

    MainForm->StopLyrics();
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    for (const TLabel* label : {MainForm->Line1, MainForm->Line2, MainForm->Line3,
                                LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full,
                                LyricsFullscreen->Line3Full, Banner(1), Banner(2), Banner(3)})
        EXPECT_EQ(label->Caption(), "");
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), heightBefore);
    EXPECT_FALSE(BannerForm->isVisible());
    EXPECT_FALSE(LyricsFullscreen->isVisible());
    // The lyric state, the ticker's places, the title, the player and Timer1 stay.
    EXPECT_EQ(MainForm->CurrentLyric, 3);
    EXPECT_EQ(MainForm->LyricCount, 3);
    EXPECT_EQ(MainForm->TickerSlot, 3);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Banner(slot)->pos(), tickerPlaces[slot - 1]);
    EXPECT_EQ(Application->Title(), title);
    EXPECT_EQ(MainForm->Timer1->Enabled(), timer1);
    EXPECT_EQ(device->CallText(), "");
}

// While RecordPanel is shown, the lyrics panel and the height stay, and only the captions are
// emptied.
TEST_F(LyricsStepTest, StopLyricsLeavesTheLyricsPanelWhileTheRecorderIsOpen)
{
    Start({"0001000 first line"});
    MainForm->RecordPanel->show();
    const int height = MainForm->Height();
    MainForm->StopLyrics();
    EXPECT_FALSE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), height);
    EXPECT_EQ(MainForm->Line3->Caption(), "");
}

// The limit counts the text without its stamp. Stamp 0 is due at once, as the player reads 0 with
// no song open.
TEST_F(LyricsStepTest, TheDisplayShowsAtMost200Characters)
{
    const std::string text(300, 'x');
    Start({"0000000 " + text});
    Tick();
    EXPECT_EQ(MainForm->Line2->Caption(), std::string(200, 'x'));
    EXPECT_EQ(Banner(1)->Caption(), std::string(200, 'x'));
}

// Text sizes are kept per font and text: every label must still have the size of its own
// text in its own font, also after the full-screen font changed.
TEST_F(LyricsStepTest, EveryLabelKeepsTheSizeOfItsText)
{
    CreateAndStart();
    MainForm->ViewFullScreen->setChecked(true);
    Load({"0001000 Wide words WWW", "0002000 i", "[untimed] between", "0003000 Mmm mmm",
          "0004000 the last of them all"});
    auto expectSizes = [](const std::string& where) {
        for (const TLabel* label : {MainForm->Line1, MainForm->Line2, MainForm->Line3,
                                    LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full,
                                    LyricsFullscreen->Line3Full, Banner(1), Banner(2), Banner(3)}) {
            const QFontMetricsF metrics(label->font());
            // The width is the text's advance rounded up to whole pixels, so an empty label must
            // be 0 wide.
            EXPECT_EQ(label->width(),
                      static_cast<int>(std::ceil(metrics.horizontalAdvance(label->text()))))
                << where << ": " << label->Caption();
            if (!label->Caption().empty()) {
                EXPECT_EQ(label->height(), static_cast<int>(std::ceil(metrics.height())))
                    << where << ": " << label->Caption();
            }
        }
    };
    for (int second = 1; second <= 4; ++second) {
        // One millisecond early the timed line still waits as the coming text; the second round of
        // ticks brings it in. Ticking twice leaves a tick for passing over the untimed line.
        At(second * 1000 - 1);
        Tick();
        Tick();
        if (second == 3) {  // the full-screen font changes while a line waits
            LyricsFullscreen->hide();
            // The font is chosen at each showing, so the window is hidden and shown again around
            // the new screen size. Sizes measured in the old font must not be used after this.
            Screen->SetSizes(800, 600, 570, 800, 600);
            LyricsFullscreen->show();
        }
        At(second * 1000);
        Tick();
        Tick();
        expectSizes("second " + std::to_string(second));
    }
    // Catching up: lines due one per tick.
    MainForm->StopLyrics();
    // All three lines are due at 5000, so each tick moves every caption on to another label, and
    // its size has to follow.
    Load({"0000100 one one", "0000200 two", "0000300 three three three"});
    At(5000);
    for (int i = 0; i < 3; ++i) {
        Tick();
        expectSizes("catching up, tick " + std::to_string(i + 1));
    }
}

}  // namespace
