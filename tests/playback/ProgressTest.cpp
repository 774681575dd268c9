// Timer1's step: the time text, the progress bar, the song end and the pick of the next row.
#include "tests/playback/PlaybackFixture.h"

#include <filesystem>
#include <set>

namespace {

using ProgressTest = PlaybackTest;

TEST(FormatTimeTest, MinutesAndTwoDigitSeconds)
{
    // Milliseconds are cut off, not rounded, so 9999 stays at 0:09. Minutes run on past an hour:
    // 4523000 ms is 4523 s, which is 75 * 60 + 23, so 75:23.
    const struct {
        int ms;
        const char* text;
    } cases[] = {{0, "0:00"},      {999, "0:00"},     {1000, "0:01"},     {9999, "0:09"},
                 {10000, "0:10"},  {59999, "0:59"},   {60000, "1:00"},    {61000, "1:01"},
                 {599999, "9:59"}, {600000, "10:00"}, {3600000, "60:00"}, {4523000, "75:23"}};
    for (const auto& c : cases) EXPECT_EQ(FormatTime(c.ms), c.text) << c.ms;
}

TEST_F(ProgressTest, TheBarFollowsThePositionStrictlyInsideTheSong)
{
    FillNumbered(1);
    StartRow(1);
    // The widths are the whole percent plus one: 1 of 3 is 33, giving 34, and 2 of 3 is 66, giving
    // 67. Position 0 leaves the bar alone. In the last case position times 100 is 3,000,000,000,
    // more than a 32-bit int holds, so the calculation must be done in a wider type.
    const struct {
        int position, length, width;  // width -1: unchanged
    } cases[] = {
        {1, 180000, 1}, {90000, 180000, 51}, {179999, 180000, 100},   {0, 180000, -1},
        {1, 3, 34},     {2, 3, 67},          {7200000, 7200001, 100}, {30000000, 60000000, 51}};
    // The bar is put at 37 before each tick. No case expects that width as a result, so finding it
    // afterwards means the tick didn't touch the bar.
    for (const auto& c : cases) {
        ::SetWidth(MainForm->Progress, 37);
        device->position = c.position;
        device->length = c.length;
        MainForm->Timer1->Tick();
        EXPECT_EQ(MainForm->Progress->width(), c.width < 0 ? 37 : c.width)
            << c.position << " of " << c.length;
        EXPECT_EQ(MainForm->SongTimeLabel->Caption(), FormatTime(c.position));
        // Every position here is below its length, so no tick may take the song as ended and stop
        // or restart anything.
        EXPECT_TRUE(MainForm->Timer1->Enabled());
    }
}

TEST_F(ProgressTest, SongEndPlaysTheFollowingRowAndWrapsAfterTheLast)
{
    const auto files = FillNumbered(3);
    StartRow(2);
    ::SetWidth(MainForm->Progress, 100);
    // Drops the calls of the first start, so the text compared below holds just what the song end
    // caused.
    device->ClearCalls();

    PlayToEndAndTick();
    EXPECT_EQ(CurrentRow(), 3);
    // `files` counts from 0 and rows from 1, so files[2] belongs to row 3. The finished song is
    // closed before the next is opened.
    EXPECT_EQ(device->CallText(), "Close Open:" + files[2] + " Play Gain:0.352");
    EXPECT_EQ(Title(), "Cantovia - Artist 3 - Song 3");
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_EQ(MainForm->Progress->width(), 100) << "the new song's first ticks keep the old bar";

    PlayToEndAndTick();
    // After the last row comes row 1, not row 0, which holds no song.
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Song 1");
}

TEST_F(ProgressTest, ASongOfLengthZeroEndsAtItsFirstTick)
{
    FillNumbered(2);
    StartRow(1);
    // The start leaves the position at 0, which already equals this length. The tick has to see
    // the end here instead of working out a bar width from a length of zero.
    device->length = 0;
    MainForm->Timer1->Tick();
    EXPECT_EQ(CurrentRow(), 2);
}

TEST_F(ProgressTest, OneSongStartsAgainInOrderAndShuffled)
{
    const auto files = FillNumbered(1);
    // With a single song the shuffle has no other row to pick, so it must settle for the same one
    // rather than search on. The calls show a full close and reopen in both modes.
    for (bool shuffled : {false, true}) {
        MainForm->Scramble = shuffled;
        StartRow(1);
        device->ClearCalls();
        PlayToEndAndTick();
        EXPECT_EQ(CurrentRow(), 1);
        EXPECT_EQ(device->CallText(), "Close Open:" + files[0] + " Play Gain:0.352") << shuffled;
    }
}

TEST_F(ProgressTest, ShuffledTheEndNeverPicksTheSongThatEnded)
{
    for (int songs : {2, 5}) {
        FillNumbered(songs);
        MainForm->Scramble = true;
        StartRow(1);
        // Thirty ends make a repeat hard to miss: with five songs, a pick that ignored the current
        // row would get through all of them about once in 800 runs.
        for (int end = 0; end < 30; ++end) {
            const int before = CurrentRow();
            PlayToEndAndTick();
            EXPECT_NE(CurrentRow(), before) << songs << " songs";
            EXPECT_GE(CurrentRow(), 1);
            EXPECT_LE(CurrentRow(), songs);
            // With two songs just the other row is left, and 3 - before names it: 1 gives 2, and 2
            // gives 1.
            if (songs == 2) {
                EXPECT_EQ(CurrentRow(), 3 - before);
            }
        }
    }
}

TEST_F(ProgressTest, PickNextRowInOrderMovesOnlyTheRow)
{
    // Starts on the last row, so the first pick has to wrap and the second is a plain step.
    FillNumbered(3, 3);
    device->ClearCalls();
    PickNextRow();
    EXPECT_EQ(CurrentRow(), 1);
    PickNextRow();
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_EQ(device->CallText(), "") << "the caller starts the song";
}

// The song end clears what the finished song's lyrics showed; the View ticks and the record
// panel decide which surfaces it hides.
TEST_F(ProgressTest, SongEndClearsTheLyricsAsTheViewTicksSay)
{
    // The first three fields set the scene and the last two are what must still show afterwards. A
    // ticked surface is hidden and an unticked one is left as it is. The third case ticks the
    // panel yet keeps it, because the record panel is open.
    const struct {
        bool panelTicked, tickerTicked, recordOpen;
        bool panelStays, tickerStays;
    } cases[] = {
        {true, true, false, false, false},
        {false, false, false, true, true},
        {true, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.panelTicked << " ticker " << c.tickerTicked
                                        << " record " << c.recordOpen);
        FillNumbered(2);
        // Song 2 gets no lyrics, so its start doesn't bring back what the end of song 1 has just
        // hidden.
        WriteLyrics("Artist 1", "Song 1", {"0000500 one", "0090000 two"});
        // All three are ticked before the start so that all the surfaces come up. The case's own
        // ticks are set further down, once they show.
        MainForm->PanelView->setChecked(true);
        MainForm->BannerView->setChecked(true);
        MainForm->ViewFullScreen->setChecked(true);
        StartRow(1);
        // Past the first line's time of 500 and well before the second's 90000, so one tick puts
        // "one" on the middle line.
        device->position = 1000;
        MainForm->SongTimer->Tick();
        ASSERT_EQ(MainForm->Line2->Caption(), "one");
        if (c.recordOpen) MainForm->ShowBottomPanel(MainForm->RecordPanel);
        ASSERT_TRUE(BannerForm->isVisible());
        ASSERT_TRUE(LyricsFullscreen->isVisible());
        MainForm->PanelView->setChecked(c.panelTicked);
        MainForm->BannerView->setChecked(c.tickerTicked);
        const int heightBefore = MainForm->Height();

        PlayToEndAndTick();

        EXPECT_FALSE(MainForm->SongTimer->Enabled());
        EXPECT_EQ(!MainForm->LyricsPanel->isHidden(), c.panelStays);
        // The window shrinks by exactly the panel's height when the panel goes, and keeps its size
        // when it stays.
        EXPECT_EQ(MainForm->Height(),
                  heightBefore - (c.panelStays ? 0 : MainForm->LyricsPanel->height()));
        EXPECT_EQ(BannerForm->isVisible(), c.tickerStays);
        EXPECT_FALSE(LyricsFullscreen->isVisible());
        EXPECT_TRUE(AllEmpty(SixLyricLabels()));
        EXPECT_TRUE(AllEmpty(TickerLabels()));
        EXPECT_EQ(CurrentRow(), 2);
        EXPECT_EQ(Title(), "Cantovia - Artist 2 - Song 2");

        // The same window serves all cases, so the panels this one leaves open must be closed
        // before the next.
        MainForm->StopLyrics();
        MainForm->HideBottomPanel(MainForm->RecordPanel);
        MainForm->HideBottomPanel(MainForm->LyricsPanel);
    }
}

TEST_F(ProgressTest, ANextSongWithoutFileLeavesTimer1OffAndTheOldSongAtItsEnd)
{
    const auto files = FillNumbered(2);
    StartRow(1);
    // Removed after the first start, so the file is missed when the song end tries to play row 2.
    std::filesystem::remove(files[1]);
    device->ClearCalls();

    PlayToEndAndTick();
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{"MP3 file does not exist?!"});
    // The old song still stands at its end, so a running timer would find the end again on its
    // next tick and bring the box back.
    EXPECT_FALSE(MainForm->Timer1->Enabled());
    EXPECT_EQ(device->CallText(), "");
    EXPECT_TRUE(device->open);
    EXPECT_EQ(device->position, device->length);
    // The row and the title have moved on to song 2 although the device still holds song 1.
    EXPECT_EQ(Title(), "Cantovia - Artist 2 - Song 2");
}

TEST_F(ProgressTest, ASongEndWithAnEmptiedListStopsAfterItsCleanUp)
{
    FillNumbered(1);
    WriteLyrics("Artist 1", "Song 1", {"0000500 one", "0090000 two"});
    StartRow(1);
    // One row means no songs, so the end finds nothing to pick. It must still stop the lyrics,
    // hide their panel and reset the title, all without a box or a device call.
    MainForm->SongGrid->SetRowCount(1);  // a tree node without songs was chosen meanwhile
    device->ClearCalls();

    PlayToEndAndTick();
    EXPECT_FALSE(MainForm->Timer1->Enabled());
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(Title(), "Cantovia");
    EXPECT_EQ(device->CallText(), "");
    EXPECT_TRUE(dialogs->Texts().empty());
}

TEST_F(ProgressTest, TheTickerScrollsOnEveryTickWhileItShows)
{
    FillNumbered(2);
    StartRow(1);
    BannerForm->show();
    TLabel* banner = BannerForm->Banner1;
    banner->SetCaption("a line");
    SetLeft(banner, 500);

    device->position = 1000;
    MainForm->Timer1->Tick();
    // Each tick moves the label two pixels to the left: 500, 498, 496 and, on the song-end tick,
    // 494.
    EXPECT_EQ(banner->x(), 498);
    MainForm->PauseBtnClick();  // paused, Timer1 runs on
    MainForm->Timer1->Tick();
    EXPECT_EQ(banner->x(), 496);

    // The song-end tick scrolls too, after the end has hidden the ticker only if it shows.
    MainForm->BannerView->setChecked(false);
    PlayToEndAndTick();
    EXPECT_TRUE(BannerForm->isVisible());
    EXPECT_EQ(banner->x(), 494);

    BannerForm->hide();
    MainForm->Timer1->Tick();
    EXPECT_EQ(banner->x(), 494) << "a hidden ticker stands still";
}

}  // namespace
