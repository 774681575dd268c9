// The seven transport images: their press look, the pause flag, moving through the list and
// seeking with the two seek timers.
#include "platform/ui/Dispatch.h"
#include "tests/playback/PlaybackFixture.h"

namespace {

using TransportTest = PlaybackTest;

// The pointers are read from MainForm on each call, so the windows must already exist. Callers
// rely on membership only, not on the order.
std::vector<TImage*> SevenImages()
{
    return {MainForm->PrevBtn, MainForm->ReverseButton, MainForm->PlayButton, MainForm->PauseBtn,
            MainForm->StopBtn, MainForm->FastFwdBtn,    MainForm->NextButton};
}

TEST_F(TransportTest, APressMovesTheImageAndAllButNextShrinkUntilTheRelease)
{
    for (TImage* image : SevenImages()) {
        SCOPED_TRACE(image->toolTip().toStdString());
        const QRect before = image->geometry();
        // Next moves by 2 px like the others but keeps its size. Another image of 30 x 20 at (100,
        // 5) would become 28 x 18 at (102, 7).
        const int shrink = image == MainForm->NextButton ? 0 : 2;
        MainForm->PlayButtonMouseDown(image, Qt::LeftButton);
        EXPECT_EQ(image->geometry(), QRect(before.x() + 2, before.y() + 2, before.width() - shrink,
                                           before.height() - shrink));
        MainForm->PlayButtonMouseUp(image, Qt::LeftButton);
        // The release has to undo both the move and the shrink exactly, or the image would creep
        // and get smaller with each press.
        EXPECT_EQ(image->geometry(), before);
    }
}

TEST_F(TransportTest, WithoutALoadedFilePauseStopAndSeekingDoNothing)
{
    // The two timer handlers are called directly because the timers are off without a file, so no
    // tick would reach them.
    for (auto click : {&TMainForm::PauseBtnClick, &TMainForm::StopBtnClick,
                       &TMainForm::FastFwdTimerTimer, &TMainForm::ReverseTimerTimer})
        (MainForm->*click)();
    // A caption is put in first, so that the empty ticker below is the work of the press and not
    // its initial state.
    BannerForm->Banner2->SetCaption("left over");
    MainForm->FastFwdBtn->Press(Qt::LeftButton, 1, 1);
    EXPECT_FALSE(MainForm->FastFwdTimer->Enabled());
    EXPECT_TRUE(AllEmpty(TickerLabels())) << "the press empties the ticker all the same";
    for (TLabel* banner : TickerLabels()) EXPECT_EQ(banner->x(), Screen->Width());
    // x = -50 lies outside the image, so the release is not also a click. Over the image it would
    // run the Play click as well.
    MainForm->FastFwdBtn->Release(Qt::LeftButton, -50, 1);
    EXPECT_EQ(device->CallText(), "");
    EXPECT_EQ(PauseFlag(), 1);
    EXPECT_TRUE(dialogs->Texts().empty());
}

TEST_F(TransportTest, PauseTogglesThePlayerAndTheFlag)
{
    FillNumbered(1);
    StartRow(1);
    // Drops the calls made by the song start, leaving only those of the two clicks to compare.
    device->ClearCalls();
    MainForm->PauseBtn->ClickFully();
    // The flag reads the other way round from its name: 0 after pausing, 1 after playing on.
    EXPECT_EQ(PauseFlag(), 0);
    EXPECT_FALSE(device->playing);
    MainForm->PauseBtn->ClickFully();
    EXPECT_EQ(PauseFlag(), 1);
    EXPECT_TRUE(device->playing);
    EXPECT_EQ(device->CallText(), "Pause Play");
    EXPECT_TRUE(MainForm->Timer1->Enabled()) << "Timer1 runs on through a pause";
}

TEST_F(TransportTest, StopRewindsEmptiesTheBarAndStopsTimer1ButNotTheLyrics)
{
    FillNumbered(1);
    // Each line starts with its stamp in milliseconds. At position 30000 the line at 1000 is due
    // and the one at 50000 is not, so one lyrics tick makes "one" current.
    WriteLyrics("Artist 1", "Song 1", {"0001000 one", "0050000 two"});
    StartRow(1);
    device->position = 30000;
    // The tick has to come before Stop: it writes 30000 ms as "0:30", the text the label must
    // still show afterwards.
    MainForm->Timer1->Tick();
    MainForm->SongTimer->Tick();
    device->ClearCalls();

    MainForm->StopBtn->ClickFully();
    EXPECT_EQ(device->CallText(), "Stop Seek:0");
    EXPECT_EQ(MainForm->Progress->width(), 0);
    EXPECT_EQ(PauseFlag(), 0);
    EXPECT_FALSE(MainForm->Timer1->Enabled());
    EXPECT_EQ(MainForm->SongTimeLabel->Caption(), "0:30");
    // Stop leaves the lyrics alone: their timer runs on, the current line stays and the banner
    // window remains visible, although the player is back at 0.
    EXPECT_TRUE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->Line2->Caption(), "one");
    EXPECT_TRUE(BannerForm->isVisible());
}

TEST_F(TransportTest, PauseAfterStopPlaysFromTheStartWithTimer1Off)
{
    FillNumbered(1);
    StartRow(1);
    device->position = 30000;
    MainForm->StopBtnClick();
    device->ClearCalls();

    // Stop left the flag at 0, so Pause takes its playing branch. The song starts at 0 because
    // Stop has already sought there; Pause itself sends no seek.
    MainForm->PauseBtnClick();
    EXPECT_EQ(device->CallText(), "Play");
    EXPECT_TRUE(device->playing);
    EXPECT_EQ(device->position, 0);
    EXPECT_EQ(PauseFlag(), 1);
    EXPECT_FALSE(MainForm->Timer1->Enabled()) << "time, bar and song end stand still";
}

TEST_F(TransportTest, PauseWhileStoppedWithFlagOneLeavesThePlayerStopped)
{
    FillNumbered(1);
    StartRow(1);
    MainForm->StopBtnClick();
    MainForm->PauseBtn->Tag = 1;  // e.g. set again by a Play click whose song was missing

    // The flag picks the branch, not the player's state: at 1 Pause tries to pause, which starts
    // nothing here, and sets the flag to 0.
    MainForm->PauseBtnClick();
    EXPECT_FALSE(device->playing);
    EXPECT_EQ(PauseFlag(), 0);
}

TEST_F(TransportTest, PreviousGoesUpWithoutWrappingAndStopsTheLyricsFirst)
{
    // The returned paths count from 0 and the grid rows from 1, so row 2 is files[1].
    const auto files = FillNumbered(3);
    WriteLyrics("Artist 3", "Song 3", {"0000100 three"});
    StartRow(3);
    // Without a running lyrics timer here, finding it off after the click would prove nothing.
    ASSERT_TRUE(MainForm->SongTimer->Enabled());
    device->ClearCalls();

    MainForm->PrevBtn->ClickFully();
    EXPECT_EQ(CurrentRow(), 2);
    // The gain comes from the volume thumb at its starting place, 40: (40 - 18) * 16 = 352, sent
    // as 0.352.
    EXPECT_EQ(device->CallText(), "Close Open:" + files[1] + " Play Gain:0.352");
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());

    // This click goes from row 2 to row 1; only the next one meets the top of the list.
    MainForm->PrevBtnClick();
    device->ClearCalls();
    MainForm->PrevBtnClick();
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(device->CallText(), "") << "Previous on row 1 does nothing";
}

TEST_F(TransportTest, NextFollowsTheListOrTheShuffleAndDoesNothingWithoutSongs)
{
    MainForm->NextButtonClick();
    EXPECT_EQ(device->CallText(), "");

    const auto files = FillNumbered(3);
    StartRow(3);
    device->ClearCalls();
    MainForm->NextButton->ClickFully();
    // Next wraps from the last row to the first, where Previous stops at the end of the list.
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_EQ(device->CallText(), "Close Open:" + files[0] + " Play Gain:0.352");

    MainForm->Scramble = true;
    // The shuffle must not pick the current row. One picking evenly among all three rows would get
    // through ten rounds by luck only about 1.7 % of the time, (2/3)^10.
    for (int n = 0; n < 10; ++n) {
        const int before = CurrentRow();
        MainForm->NextButtonClick();
        EXPECT_NE(CurrentRow(), before);
    }

    // The shuffle is still on, but with a single song there is no other row to pick, so Next
    // starts the same song again.
    FillNumbered(1);
    device->ClearCalls();
    MainForm->NextButtonClick();
    EXPECT_EQ(device->CallText(), "Close Open:" + files[0] + " Play Gain:0.352");
}

TEST_F(TransportTest, APlaylistDoubleClickPlaysTheMusicListsRow)
{
    if (!MainForm->PlayListGrid) GTEST_SKIP() << "the playlist panel is not built";
    // The two grids point at different songs, the music list at files[1] and the playlist at
    // files[0], so the loaded file shows which row was used.
    const auto files = FillNumbered(2, 2);
    MainForm->PlayListGrid->SetRowCount(2);
    MainForm->PlayListGrid->SetCells(5, 1, files[0]);
    MainForm->PlayListGrid->SetRow(1);
    MainForm->SongGridDblClick();
    EXPECT_EQ(device->fileName, files[1]);
}

TEST_F(TransportTest, FastForwardFromAPausedSongReleasedAwayKeepsTheFlag)
{
    FillNumbered(1);
    StartRow(1);
    device->position = 10000;
    MainForm->PauseBtnClick();
    ASSERT_EQ(PauseFlag(), 0);
    device->ClearCalls();

    // The press toggles the player, so a paused song starts playing here, while a playing one is
    // paused. Seeking then starts from the player's position.
    MainForm->FastFwdBtn->Press();
    EXPECT_TRUE(MainForm->FastFwdTimer->Enabled());
    EXPECT_EQ(MainForm->SeekPosition, 10000);
    MainForm->FastFwdTimer->Tick();
    MainForm->FastFwdTimer->Tick();
    EXPECT_EQ(MainForm->SeekPosition, 16000);
    MainForm->FastFwdBtn->Release(Qt::LeftButton, 100, 100);  // away from the image

    // Play comes from the press, 13000 and 16000 from two ticks of 3000 ms each, and the last Seek
    // and Play from the release.
    EXPECT_EQ(device->CallText(), "Play Seek:13000 Seek:16000 Seek:16000 Play");
    EXPECT_FALSE(MainForm->FastFwdTimer->Enabled());
    EXPECT_TRUE(device->playing);
    // Seeking leaves the flag alone, so it still says paused while the song plays. That is why two
    // Pause clicks are needed below.
    EXPECT_EQ(PauseFlag(), 0);

    MainForm->PauseBtnClick();
    EXPECT_TRUE(device->playing) << "the first Pause only sets the flag";
    EXPECT_EQ(PauseFlag(), 1);
    MainForm->PauseBtnClick();
    EXPECT_FALSE(device->playing);
}

TEST_F(TransportTest, FastForwardReleasedOverTheImageRestartsAndSeeks)
{
    const auto files = FillNumbered(1);
    WriteLyrics("Artist 1", "Song 1", {"0001000 one", "0020000 two", "0090000 three"});
    StartRow(1);
    device->position = 30000;
    MainForm->SongTimer->Tick();
    MainForm->SongTimer->Tick();
    // CurrentLyric counts from 1 and names the next line to show. Two ticks passed the lines at
    // 1000 and 20000, leaving it at the third.
    ASSERT_EQ(MainForm->CurrentLyric, 3);
    device->ClearCalls();

    MainForm->FastFwdBtn->Press();
    MainForm->FastFwdTimer->Tick();
    MainForm->FastFwdBtn->Release();

    // The click comes before the release handler: it reopens the song at the start, and the
    // release then seeks to the kept 33000 and plays.
    EXPECT_EQ(device->CallText(),
              "Pause Seek:33000 Close Open:" + files[0] + " Play Gain:0.352 Seek:33000 Play");
    EXPECT_EQ(device->position, 33000);
    EXPECT_EQ(MainForm->CurrentLyric, 1) << "the lyrics start over and catch up";
    EXPECT_EQ(PauseFlag(), 1);
}

TEST_F(TransportTest, FastForwardPastTheEndTakesWhatThePlayerReports)
{
    FillNumbered(1);
    StartRow(1);
    device->length = 5000;
    device->position = 4000;
    MainForm->FastFwdBtn->Press();
    MainForm->FastFwdTimer->Tick();
    // A step from 4000 would give 7000, past the length of 5000. SeekPosition takes the position
    // the player reports after the seek, so it ends at 5000.
    EXPECT_EQ(MainForm->SeekPosition, 5000);
}

TEST_F(TransportTest, RewindWithinTheFirstThreeSecondsOnlySendsTheLyricsBack)
{
    FillNumbered(1);
    WriteLyrics("Artist 1", "Song 1", {"0000500 one", "0001000 two", "0090000 three"});
    StartRow(1);
    device->position = 2500;
    MainForm->SongTimer->Tick();
    MainForm->SongTimer->Tick();
    ASSERT_EQ(MainForm->CurrentLyric, 3);
    device->ClearCalls();

    MainForm->ReverseButton->Press();
    EXPECT_EQ(MainForm->SeekPosition, 2500);
    for (int tick = 0; tick < 3; ++tick) {
        MainForm->SongTimer->Tick();  // the lyrics catch up one line per tick...
        // The marker shows that each rewind tick empties the ticker, not just the first.
        BannerForm->Banner1->SetCaption("caught up");
        MainForm->ReverseTimer->Tick();  // ...and are sent back again while the image is held
        EXPECT_EQ(MainForm->CurrentLyric, 1);
        EXPECT_TRUE(AllEmpty(TickerLabels()));
    }
    EXPECT_EQ(device->CallText(), "Pause") << "no step at 3000 ms or less";
    MainForm->ReverseButton->Release(Qt::LeftButton, -5, -5);
    EXPECT_EQ(device->position, 2500);
}

TEST_F(TransportTest, RewindHeldLongStopsAboveZero)
{
    FillNumbered(1);
    StartRow(1);
    device->position = 10000;
    MainForm->ReverseButton->Press();
    // Three ticks step from 10000 to 7000, 4000 and 1000. The other three find 3000 ms or less
    // left and do not step, so the position never goes negative.
    for (int tick = 0; tick < 6; ++tick) MainForm->ReverseTimer->Tick();
    EXPECT_EQ(MainForm->SeekPosition, 1000);
    MainForm->ReverseButton->Release(Qt::LeftButton, -5, -5);
    EXPECT_EQ(device->position, 1000);
    EXPECT_FALSE(MainForm->ReverseTimer->Enabled());
}

// A file the device could not open leaves its name in the player but no open device: the
// start's error box is the only one, and the images that need a device then do nothing.
TEST_F(TransportTest, AfterAFailedOpenTheImagesThatNeedTheDeviceDoNothing)
{
    FillNumbered(1);
    StartRow(1);
    device->failOpen = true;
    CallHandler([] { MainForm->PlayButtonClick(); });
    ASSERT_EQ(dialogs->Texts(), std::vector<std::string>{device->openError});
    ASSERT_FALSE(device->open);
    // Clears the start's own error box, so that any box found below comes from the images.
    dialogs->shown.clear();
    device->ClearCalls();
    // The flag is taken as the failed start left it; the test only requires that the images do not
    // change it.
    const int flag = PauseFlag();

    CallHandler([] { MainForm->PauseBtnClick(); });
    CallHandler([] { MainForm->StopBtnClick(); });
    MainForm->ReverseButton->Press();
    EXPECT_FALSE(MainForm->ReverseTimer->Enabled());
    CallHandler([] { MainForm->FastFwdTimerTimer(); });
    CallHandler([] { MainForm->ReverseTimerTimer(); });
    MainForm->ReverseButton->Release(Qt::LeftButton, -5, -5);
    EXPECT_TRUE(dialogs->Texts().empty());
    EXPECT_EQ(device->CallText(), "");
    EXPECT_EQ(PauseFlag(), flag);

    // Released over the image, the Play click tries the song again: one box, not two.
    MainForm->FastFwdBtn->Press();
    // After the Play click has failed, the release still has its own seek to do. With no open
    // device it must do nothing, or a second box would appear.
    MainForm->FastFwdBtn->Release();
    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{device->openError});
}

}  // namespace
