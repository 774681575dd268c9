// The View switches while the lyrics run and while they are idle, and the full-screen window.
#include "tests/lyrics_display/LyricsDisplayFixture.h"

namespace {

// Toggles the three View switches in both states of the lyrics and checks which surfaces show,
// where they lie and how tall the main window is. While SongTimer runs, a switch acts at once;
// while it is off, the tick is only kept and the next load applies it. The last tests show the
// full-screen window directly and check its font, its centring and its button. A trigger flips the
// present tick, so the order of the triggers matters in each test.
class ViewSwitchTest : public LyricsDisplayTest {
protected:
    // The second line is needed: after a lone line the tick would stop the timer and the lyrics
    // would be idle. A failed assertion here leaves only this helper, not the calling test.
    void StartRunning()
    {
        Start({"0001000 first line", "0002000 second line"});
        At(1000);
        Tick();
        ASSERT_TRUE(MainForm->SongTimer->Enabled());
    }
};

// The panel's 90 px go and come back with it, so a full round trip must end at the starting
// height.
TEST_F(ViewSwitchTest, LyricsSmallWindowWhileRunning)
{
    StartRunning();
    const int height = MainForm->Height();
    MainForm->PanelView->trigger();
    EXPECT_FALSE(MainForm->PanelView->isChecked());
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), height - 90);
    MainForm->PanelView->trigger();
    EXPECT_FALSE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), height);
}

TEST_F(ViewSwitchTest, LyricsFullScreenWhileRunning)
{
    StartRunning();
    MainForm->ViewFullScreen->trigger();
    ASSERT_TRUE(LyricsFullscreen->isVisible());
    EXPECT_EQ(LyricsFullscreen->Width(), ScreenWidth);
    // The previous line is still empty and 0 px wide, so its label must stand at 1024 / 2 = 512.
    for (const TLabel* label :
         {LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full, LyricsFullscreen->Line3Full})
        EXPECT_EQ(label->x(), (ScreenWidth - label->width()) / 2) << label->Caption();
    EXPECT_EQ(LyricsFullscreen->Line2Full->Caption(), "first line");
    MainForm->ViewFullScreen->trigger();
    EXPECT_FALSE(LyricsFullscreen->isVisible());
}

// Hiding and showing the ticker must not disturb its labels or the slot for the next line. Only
// the window is put back along the bottom edge, which the move to 50, 60 makes visible.
TEST_F(ViewSwitchTest, LyricsTickerWhileRunning)
{
    StartRunning();
    const QPoint newest = Banner(1)->pos();
    MainForm->BannerView->trigger();
    EXPECT_FALSE(BannerForm->isVisible());
    BannerForm->move(50, 60);
    MainForm->BannerView->trigger();
    EXPECT_TRUE(BannerForm->isVisible());
    EXPECT_EQ(BannerForm->geometry(),
              QRect(0, ScreenHeight - 47, ScreenWidth, BannerForm->height()));
    EXPECT_EQ(MainForm->TickerSlot, 2);
    EXPECT_EQ(Banner(1)->Caption(), "first line");
    EXPECT_EQ(Banner(1)->pos(), newest);
}

// None of the four triggers may show a surface or change the height. The load then finds the panel
// ticked, the ticker unticked and full screen ticked, and leaves TickerSlot at 0 because the
// ticker is off.
TEST_F(ViewSwitchTest, WhileIdleTheTicksWaitForTheNextLoad)
{
    CreateAndStart();
    const int height = MainForm->Height();
    MainForm->PanelView->trigger();       // unticked
    MainForm->BannerView->trigger();      // unticked
    MainForm->ViewFullScreen->trigger();  // ticked
    MainForm->PanelView->trigger();       // ticked again
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
    EXPECT_FALSE(BannerForm->isVisible());
    EXPECT_FALSE(LyricsFullscreen->isVisible());
    EXPECT_EQ(MainForm->Height(), height);

    Load({"0001000 first line"});
    EXPECT_FALSE(MainForm->LyricsPanel->isHidden());
    EXPECT_FALSE(BannerForm->isVisible());
    EXPECT_TRUE(LyricsFullscreen->isVisible());
    EXPECT_EQ(MainForm->TickerSlot, 0);
}

// Showing the last line stops the timer, which makes the lyrics idle although their panel is still
// up. Unticking the panel then hides nothing.
TEST_F(ViewSwitchTest, AfterTheLastLineThePanelStaysUntilStopLyrics)
{
    Start({"0001000 only line"});
    const int height = MainForm->Height();
    At(1000);
    Tick();
    ASSERT_FALSE(MainForm->SongTimer->Enabled());
    MainForm->PanelView->trigger();  // unticked, the lyrics idle: the panel stays
    EXPECT_FALSE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), height);

    // A new run with the panel still shown: ticking it again changes no height.
    Load({"0005000 next song"});
    // PanelView was left unticked, so this ticks it while the timer runs. The panel already has
    // its 90 px, and adding them again would leave the window too tall after StopLyrics takes them
    // off once.
    MainForm->PanelView->trigger();
    EXPECT_FALSE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), height);

    MainForm->StopLyrics();
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(MainForm->Height(), height - 90);
}

// --- the full-screen window ---

TEST_F(ViewSwitchTest, FullScreenFontFollowsTheScreenWidthAtEachShowing)
{
    CreateAndStart();
    const struct {
        int screenWidth;
        int points;
    } cases[] = {{800, 18}, {801, 24}, {800, 18}};
    for (const auto& c : cases) {
        Screen->SetSizes(c.screenWidth, 600, 570, c.screenWidth, 600);
        LyricsFullscreen->show();
        for (const TLabel* label : {LyricsFullscreen->Line1Full, LyricsFullscreen->Line2Full,
                                    LyricsFullscreen->Line3Full})
            EXPECT_EQ(label->font().pointSize(), c.points) << c.screenWidth;
        EXPECT_EQ(LyricsFullscreen->geometry(), QRect(0, 0, c.screenWidth, 570)) << c.screenWidth;
        LyricsFullscreen->hide();
    }
}

// A line that is too wide is neither shrunk nor wrapped. Centring gives it a negative left: a
// width of 3000 in a window of 1024 would give (1024 - 3000) / 2 = -988.
TEST_F(ViewSwitchTest, AFullScreenLineWiderThanTheWindowIsCutAtBothSides)
{
    CreateAndStart();
    MainForm->ViewFullScreen->setChecked(true);
    Load({"0000000 " + std::string(200, 'W')});
    Tick();
    const TLabel* current = LyricsFullscreen->Line2Full;
    ASSERT_GT(current->width(), LyricsFullscreen->Width());
    EXPECT_EQ(current->x(), (LyricsFullscreen->Width() - current->width()) / 2);
    EXPECT_LT(current->x(), 0);
}

// Pressing shifts the button by 2 px each way, and releasing puts it back and shows the main
// window. That window is hidden beforehand so its return can be seen, and the full-screen window
// stays open.
TEST_F(ViewSwitchTest, ShowControlPanelButton)
{
    CreateAndStart();
    LyricsFullscreen->show();
    MainForm->hide();
    TImage* button = LyricsFullscreen->ShowCantoviaButton;
    EXPECT_EQ(button->geometry(), QRect(6, 6, 23, 23));
    EXPECT_EQ(button->toolTip(), "Show Control Panel");
    button->Press();
    EXPECT_EQ(button->pos(), QPoint(8, 8));
    button->Release();
    EXPECT_EQ(button->pos(), QPoint(6, 6));
    EXPECT_TRUE(MainForm->isVisible());
    EXPECT_TRUE(LyricsFullscreen->isVisible());
}

}  // namespace
