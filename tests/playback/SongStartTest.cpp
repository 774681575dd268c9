// Starting a song: what it shows and sends, in which order, and its three failures.
#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/Dispatch.h"
#include "player/rules/LyricsFile.h"
#include "tests/playback/PlaybackFixture.h"

#include <cstdio>
#include <filesystem>

namespace {

using SongStartTest = PlaybackTest;

// A line is a seven-digit time in milliseconds, a space and the text. These three fall due at 1, 2
// and 3 seconds.
const std::vector<std::string> ThreeLines = {"0001000 first line", "0002000 second line",
                                             "0003000 third line"};

TEST_F(SongStartTest, StartsTheRowsFileShowsItsNamesAndRunsItsLyrics)
{
    // The ampersands check that names reach the labels, the title and the lyrics lookup unchanged,
    // with none taken as a shortcut mark.
    const auto files = FillList({{"Tom & Jerry", "Rock & Roll"}, {"Other", "Two"}});
    WriteLyrics("Tom & Jerry", "Rock & Roll", ThreeLines);
    // Cleared first, so the 1 found below can come from nothing but the start.
    MainForm->PauseBtn->Tag = 0;
    device->length = 185500;

    StartRow(1);

    EXPECT_EQ(device->CallText(), "Open:" + files[0] + " Play Gain:0.352");
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Rock & Roll");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Tom & Jerry");
    EXPECT_EQ(Title(), "Cantovia - Tom & Jerry - Rock & Roll");
    // 185500 ms is 185 whole seconds, or 3 * 60 + 5; the half second is dropped.
    EXPECT_EQ(MainForm->SongLengthLabel->Caption(), "3:05");
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_TRUE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->LyricCount, 3);
    // Nothing is due at position 0, yet the first line already waits on the bottom label.
    EXPECT_EQ(MainForm->CurrentLyric, 1);
    EXPECT_EQ(MainForm->Line3->Caption(), "first line");
    EXPECT_FALSE(MainForm->LyricsPanel->isHidden());
    EXPECT_EQ(PauseFlag(), 1);
    EXPECT_TRUE(dialogs->Texts().empty());

    // The next start closes the song that plays before it opens its own.
    device->ClearCalls();
    StartRow(2);
    EXPECT_EQ(device->CallText(), "Close Open:" + files[1] + " Play Gain:0.352");
    EXPECT_EQ(Title(), "Cantovia - Other - Two");
    EXPECT_FALSE(MainForm->SongTimer->Enabled()) << "a song without lyrics leaves them stopped";
}

TEST_F(SongStartTest, PlayOnThePlayingSongStartsItAndItsLyricsAgain)
{
    const auto files = FillList({{"Artist", "Song"}});
    WriteLyrics("Artist", "Song", ThreeLines);
    StartRow(1);
    // At 2500 the lines for 1000 and 2000 are both due. A tick advances one line, so two ticks
    // take CurrentLyric from 1 to 3.
    device->position = 2500;
    MainForm->SongTimer->Tick();
    MainForm->SongTimer->Tick();
    ASSERT_EQ(MainForm->CurrentLyric, 3);
    ASSERT_FALSE(BannerForm->Banner1->Caption().empty());

    device->ClearCalls();
    MainForm->PlayButtonClick();

    // Starting again is a close and a fresh open, not a seek, and the lyrics go back to their
    // first line with it.
    EXPECT_EQ(device->CallText(), "Close Open:" + files[0] + " Play Gain:0.352");
    EXPECT_EQ(device->position, 0);
    EXPECT_EQ(MainForm->CurrentLyric, 1);
    EXPECT_EQ(MainForm->Line2->Caption(), "");
    EXPECT_EQ(MainForm->Line3->Caption(), "first line");
    EXPECT_TRUE(AllEmpty(TickerLabels()));
}

TEST_F(SongStartTest, FindsALyricsFileWhoseNameDiffersInCase)
{
    FillList({{"Artist", "Song"}});
    const std::string made = *LyricsFileName(programDir, "Artist", "Song");
    // Changes the file name alone and keeps the folder as it is. On a case-sensitive file system
    // an exact lookup then misses the file, so the start has to compare names without regard to
    // case.
    const std::string upper = ExtractFileDir(made) + "/" + UpperCaseAscii(ExtractFileName(made));
    WriteLyrics("Artist", "Song", ThreeLines);
    std::filesystem::rename(made, upper);

    StartRow(1);
    EXPECT_EQ(MainForm->LyricCount, 3);
    EXPECT_TRUE(MainForm->SongTimer->Enabled());
}

TEST_F(SongStartTest, WithTheRecordPanelOpenTheSongPlaysWithoutLyrics)
{
    FillList({{"Artist", "Song"}});
    WriteLyrics("Artist", "Song", ThreeLines);
    // The lyrics file does exist, so the count of 0 below is due to the open record panel: the
    // lyrics aren't even loaded.
    MainForm->ShowBottomPanel(MainForm->RecordPanel);

    StartRow(1);
    EXPECT_TRUE(device->playing);
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->LyricCount, 0);
}

TEST_F(SongStartTest, AMissingFileIsReportedAndThePlayingSongGoesOn)
{
    const auto files = FillList({{"First", "One"}, {"Second", "Two"}});
    WriteLyrics("First", "One", ThreeLines);
    StartRow(1);
    device->position = 5000;
    std::filesystem::remove(files[1]);
    MainForm->PauseBtn->Tag = 0;
    device->ClearCalls();

    MainForm->SongGrid->SetRow(2);
    // Called directly, without a button or a double-click around it, to show what the start does
    // by itself. It looks for the file before it touches the device, which is why song 1 plays on.
    PlaySelectedSong();

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "message");
    EXPECT_EQ(dialogs->shown[0].text, "MP3 file does not exist?!");
    EXPECT_EQ(device->CallText(), "");
    EXPECT_TRUE(device->playing);
    EXPECT_EQ(device->position, 5000);
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_TRUE(MainForm->SongTimer->Enabled()) << "only the caller stops the lyrics";
    EXPECT_EQ(PauseFlag(), 0);
    // The names are shown before the file is looked for, so they already belong to the song that
    // failed.
    EXPECT_EQ(MainForm->SongDisplay->Caption(), "Two");
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Second");
    EXPECT_EQ(Title(), "Cantovia - Second - Two");
}

TEST_F(SongStartTest, TheSponsorCheckComesBeforeTheSongsOwnBox)
{
    const auto files = FillList({{"Artist", "Song"}});
    std::filesystem::remove(files[0]);
    std::filesystem::remove(sponsorImage);  // none there: a fetch is tried, then the warning

    // Both problems are set up at once, so the order of the texts shows which check runs first.
    // The warning doesn't stop the start, which goes on to find its own file missing.
    PlaySelectedSong();
    EXPECT_EQ(
        dialogs->Texts(),
        (std::vector<std::string>{
            "Sponsor files are more than 30 days old. Please connect to the internet to update.",
            "MP3 file does not exist?!"}));
}

TEST_F(SongStartTest, AFileTheDeviceCannotOpenStopsTimer1AndShowsTheDeviceError)
{
    const auto files = FillList({{"First", "One"}, {"Second", "Two"}});
    WriteLyrics("Second", "Two", ThreeLines);
    StartRow(1);
    MainForm->PauseBtn->Tag = 0;
    // The file is there, so the start gets past its check and closes the old song before the open
    // fails. Unlike a missing file, this leaves nothing playing, so both timers have to be off.
    device->failOpen = true;
    device->ClearCalls();

    MainForm->SongGrid->SetRow(2);
    // Run through CallHandler because this failure ends in an error box, not in the plain message
    // a missing file gets.
    CallHandler([] { MainForm->PlayButtonClick(); });

    EXPECT_EQ(dialogs->Texts(), std::vector<std::string>{device->openError});
    EXPECT_EQ(dialogs->shown.at(0).kind, "error");
    EXPECT_EQ(device->CallText(), "Close Open:" + files[1]) << "the song that played is closed";
    EXPECT_FALSE(device->open);
    EXPECT_FALSE(MainForm->Timer1->Enabled());
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->LyricCount, 0);
    EXPECT_EQ(PauseFlag(), 0) << "neither the start nor the Play click got to set the flag";
}

TEST_F(SongStartTest, AnUnreadableLyricsFileIsReportedAfterTheSongStarted)
{
    // A lyrics "file" that even root cannot open: a write-only kernel setting.
    const std::string writeOnly = "/proc/sys/vm/drop_caches";
    // A successful open means the path is no use for this test. A failed one could also mean that
    // it doesn't exist, which the next check tells apart.
    if (std::FILE* probe = std::fopen(writeOnly.c_str(), "rb")) {
        std::fclose(probe);
        GTEST_SKIP() << writeOnly << " can be read here";
    }
    if (!FileExists(writeOnly)) GTEST_SKIP() << "no " << writeOnly;
    FillList({{"Artist", "Song"}});
    const std::string lyrics = *LyricsFileName(programDir, "Artist", "Song");
    // The link stands exactly where the start looks for the lyrics, so the file is found and then
    // fails to open. The error must name this path.
    std::filesystem::create_symlink(writeOnly, lyrics);
    MainForm->PauseBtn->Tag = 0;

    CallHandler([] { MainForm->SongGridDblClick(); });

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_NE(dialogs->shown[0].text.find(lyrics), std::string::npos) << dialogs->shown[0].text;
    // The lyrics are read after Play, so their failure leaves the song and Timer1 running. It does
    // cut off the rest of the start, and the pause flag stays 0.
    EXPECT_TRUE(device->playing);
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->LyricCount, 0);
    EXPECT_EQ(PauseFlag(), 0);
}

TEST_F(SongStartTest, AStartWithNoSongInTheListDoesNothing)
{
    MainForm->SongDisplay->SetCaption("before");
    // The plus turns each lambda into a plain function pointer. Without it the three would have
    // three different types, and the list could not be deduced.
    for (auto start : {+[] { PlaySelectedSong(); }, +[] { MainForm->SongGridDblClick(); },
                       +[] { MainForm->PlayButtonClick(); }}) {
        device->ClearCalls();
        start();
        EXPECT_EQ(device->CallText(), "");
        EXPECT_TRUE(dialogs->Texts().empty());
        // The caption set at the top is still there, so the start gave up before it showed any
        // names.
        EXPECT_EQ(MainForm->SongDisplay->Caption(), "before");
        EXPECT_EQ(Title(), "Cantovia");
        EXPECT_FALSE(MainForm->Timer1->Enabled());
    }
}

}  // namespace
