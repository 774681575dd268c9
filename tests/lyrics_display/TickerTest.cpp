// The ticker: which label takes a line, where it is placed, and how the lines scroll. The
// screen is 1024 px wide; label widths are measured from their texts.
#include "player/Colors.h"
#include "tests/lyrics_display/LyricsDisplayFixture.h"

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QScreen>

namespace {

using TickerTest = LyricsDisplayTest;

const std::string PreviousText = "the previous line of the ticker";
const std::string OldestText = "the oldest line";

TEST_F(TickerTest, ANewLineEntersAtTheEdgeAndPullsTheOthersIn)
{
    // overshoot: how far the previous line's end + 10 px lies beyond the right edge.
    for (int overshoot : {86, 1, 0, -50}) {
        Start({"0000100 the new line", "0000200 next"});
        ASSERT_EQ(MainForm->TickerSlot, 1);  // Banner1 takes it; Banner3 had the line before
        PlaceBanner(3, PreviousText, ScreenWidth - 10 + overshoot);
        PlaceBanner(2, OldestText, 400);
        const int previousLeft = Banner(3)->x();
        const int oldestLeft = Banner(2)->x();
        At(100);
        Tick();
        const int shift = overshoot > 0 ? overshoot : 0;
        const std::string where = "overshoot " + std::to_string(overshoot);
        EXPECT_EQ(Banner(1)->Caption(), "the new line") << where;
        EXPECT_EQ(Banner(1)->x(), ScreenWidth) << where;
        EXPECT_EQ(Banner(3)->x(), previousLeft - shift) << where;
        EXPECT_EQ(Banner(2)->x(), oldestLeft - shift) << where;
        if (overshoot > 0) {
            EXPECT_EQ(RightEdge(Banner(3)), ScreenWidth - 10) << where;
        }
        EXPECT_EQ(MainForm->TickerSlot, 2) << where;
        DestroyProgramWindows();
    }
}

TEST_F(TickerTest, SlotsTakeTheLinesInTurn)
{
    Start({"0000100 one", "0000200 two", "0000300 three", "0000400 four", "0000500 five"});
    At(1000);
    const struct {
        int slot;  // the label that takes the line
        const char* text;
        int nextSlot;
    } turns[] = {{1, "one", 2}, {2, "two", 3}, {3, "three", 1}, {1, "four", 2}, {2, "five", 2}};
    for (const auto& turn : turns) {
        Tick();
        EXPECT_EQ(Banner(turn.slot)->Caption(), turn.text);
        EXPECT_EQ(MainForm->TickerSlot, turn.nextSlot) << turn.text;
    }
    EXPECT_EQ(Banner(3)->Caption(), "three");
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
}

TEST_F(TickerTest, TheLastLineIsPlacedOnTheScreenWhereThereIsRoom)
{
    const struct {
        int previousEnd;
        int expectedLeft;
    } cases[] = {{500, ScreenWidth - 60},
                 {900, ScreenWidth - 60},
                 {954, ScreenWidth - 60},
                 {1000, 1010},
                 {1017, 1027}};
    for (const auto& c : cases) {
        Start({"0000100 the last line"});
        PlaceBanner(3, PreviousText, c.previousEnd);
        PlaceBanner(2, OldestText, 300);
        const QPoint previous = Banner(3)->pos();
        const QPoint oldest = Banner(2)->pos();
        At(100);
        Tick();
        const std::string where = "previous line ends at " + std::to_string(c.previousEnd);
        EXPECT_EQ(Banner(1)->Caption(), "the last line") << where;
        EXPECT_EQ(Banner(1)->x(), c.expectedLeft) << where;
        EXPECT_EQ(Banner(3)->pos(), previous) << where;
        EXPECT_EQ(Banner(2)->pos(), oldest) << where;
        EXPECT_EQ(MainForm->TickerSlot, 1) << where;
        EXPECT_EQ(MainForm->CurrentLyric, 1) << where;
        DestroyProgramWindows();
    }
}

// A last line placed more than 3 px beyond the edge waits there and scrolls in after the
// previous line instead of being parked and emptied on the next scroll.
TEST_F(TickerTest, ALastLineBeyondTheEdgeScrollsIn)
{
    for (int previousEnd : {1020, 1500}) {
        Start({"0000100 the last line"});
        PlaceBanner(3, PreviousText, previousEnd);
        At(100);
        Tick();
        const int placed = previousEnd + 10;
        ASSERT_EQ(Banner(1)->x(), placed);
        int scrolls = 0;
        while (Banner(1)->x() >= ScreenWidth) {
            MainForm->ScrollTicker();
            ++scrolls;
            ASSERT_EQ(Banner(1)->Caption(), "the last line") << "after " << scrolls << " scrolls";
            ASSERT_EQ(Banner(1)->x(), placed - 2 * scrolls);
        }
        // It follows the previous line at the same distance all the way.
        EXPECT_EQ(Banner(1)->x() - RightEdge(Banner(3)), 10) << previousEnd;
        DestroyProgramWindows();
    }
}

TEST_F(TickerTest, ScrollingMovesTwoPixelsAndParksWhatHasLeft)
{
    Start({"0000100 one"});
    const struct {
        int slot;
        std::string text;
        int rightEdgeBefore;  // or the left for an empty label
        bool parked;
    } labels[] = {
        {1, "leaving", 1, true},       // right edge -1 after the step: gone
        {2, "still there", 2, false},  // right edge 0: still on the screen
        {3, "", 1100, true},           // an empty label beyond the edge is parked at W + 1
    };
    for (const auto& l : labels) {
        if (l.text.empty()) {
            Banner(l.slot)->SetCaption("");
            SetLeft(Banner(l.slot), l.rightEdgeBefore);
        } else {
            PlaceBanner(l.slot, l.text, l.rightEdgeBefore);
        }
    }
    const int keptLeft = Banner(2)->x() - 2;
    MainForm->ScrollTicker();
    EXPECT_EQ(Banner(1)->x(), ScreenWidth + 1);
    EXPECT_EQ(Banner(1)->Caption(), "");
    EXPECT_EQ(Banner(2)->x(), keptLeft);
    EXPECT_EQ(Banner(2)->Caption(), "still there");
    EXPECT_EQ(Banner(3)->x(), ScreenWidth + 1);
}

TEST_F(TickerTest, AHiddenTickerTakesLinesButDoesNotScroll)
{
    CreateAndStart();
    MainForm->BannerView->setChecked(false);
    Load({"0000100 one", "0000200 two", "0000300 three"});
    EXPECT_FALSE(BannerForm->isVisible());
    EXPECT_EQ(MainForm->TickerSlot, 0);
    At(1000);
    Tick();  // the first line reaches no label: slot 0 only advances to 1
    EXPECT_EQ(MainForm->TickerSlot, 1);
    for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Banner(slot)->Caption(), "") << slot;
    Tick();
    EXPECT_EQ(Banner(1)->Caption(), "two");
    EXPECT_EQ(Banner(1)->x(), ScreenWidth);

    MainForm->ScrollTicker();
    EXPECT_EQ(Banner(1)->x(), ScreenWidth);

    // Ticking "Lyrics Ticker" while the lyrics run shows the labels where they are.
    MainForm->BannerView->trigger();
    EXPECT_TRUE(BannerForm->isVisible());
    EXPECT_EQ(Banner(1)->x(), ScreenWidth);
    MainForm->ScrollTicker();
    EXPECT_EQ(Banner(1)->x(), ScreenWidth - 2);
}

// The ticker draws its lines from pictures of their text: they must look as a plain label on
// the ticker's black draws them.
TEST_F(TickerTest, ATickerLineLooksAsAPlainLabelDrawsIt)
{
    Start({"0000100 one"});
    const std::string text = "Rock & roll, caf\xe9 and \x93quotes\x94";
    PlaceBanner(2, text, 700);
    QWidget black;
    QPalette palette = black.palette();
    palette.setColor(QPalette::Window, Colors::Black);
    black.setPalette(palette);
    black.setAutoFillBackground(true);
    black.resize(BannerForm->size());
    TLabel plain(&black, Banner(2)->x(), 0);
    plain.SetFontSpec("Arial", 16, true);
    plain.SetTextColor(Colors::SongGreen);
    plain.SetBackground(QColor());
    SetHeight(&plain, 19);
    plain.SetCaption(text);
    ASSERT_EQ(plain.geometry(), Banner(2)->geometry());
    EXPECT_EQ(BannerForm->grab().toImage(), black.grab().toImage());
}

// The ticker paints only what a scroll step brings into view and moves the pixels it has
// drawn: what the window holds after many steps must be what a full repaint draws.
TEST_F(TickerTest, ScrolledPixelsAreWhatAFullRepaintDraws)
{
    Start({"0000100 the first line on the ticker", "0000200 a second line that follows it",
           "0000300 and a third line"});
    ASSERT_TRUE(BannerForm->isVisible());
    PlaceBanner(3, "a line entering from beyond the edge", ScreenWidth + 300);
    PlaceBanner(2, "a line leaving at the left edge", 150);
    PlaceBanner(1, "one that overlaps it", 170);  // overlapping lines show through each other
    auto shown = [] {
        QApplication::processEvents();
        auto* image = dynamic_cast<QImage*>(BannerForm->backingStore()->paintDevice());
        return image ? image->copy(BannerForm->rect()).convertToFormat(QImage::Format_RGB32)
                     : QImage();
    };
    auto repainted = [] {
        return BannerForm->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // On an X server the pixels move in the server: what it shows must be the same.
    const bool onX = QGuiApplication::platformName() == "xcb";
    auto onServer = [] {
        return BannerForm->screen()
            ->grabWindow(BannerForm->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_FALSE(shown().isNull()) << "the window system gives no raster backing store";
    int device = 0;
    for (int step = 1; step <= 600; ++step) {  // the window's width over, and more
        if (step % 60 == 0) {  // a line falls due: the ticker takes it and pulls the others in
            At(device += 100);
            Tick();
        }
        MainForm->ScrollTicker();
        if (step % 20 != 0) continue;
        ASSERT_EQ(shown(), repainted()) << "after " << step << " steps";
        if (onX) ASSERT_EQ(onServer(), repainted()) << "on the X server after " << step << " steps";
    }
}

}  // namespace
