// A library of two short songs played through on the real audio device: the first song's
// lyrics become current at their stamps, the time and title follow, and the second song
// starts when the first has ended.
#include "player/FullScreen.h"
#include "player/lyricbanner.h"
#include "tests/playback_real/RealPlaybackFixture.h"

#include <set>

namespace {

// How late a line may become current: two ticks of the lyrics timer and some scheduling slack.
constexpr int LineLatenessBoundMs = 2 * TimerGranularityMs + 50;

struct TLineShown {
    std::string text;
    int position;  // the player's position at the tick that showed it
};

struct TTimerTick {
    std::string file;
    int position, length;
    std::string timeText;
};

TEST_F(RealPlaybackTest, TwoSongsPlayThroughWithTheirLyricsAndLabels)
{
    FillList(
        {{"Artist A", "First", 2.5, {"0000300 line one", "0000900 line two", "0001500 line three"}},
         {"Artist B", "Second", 2.5, {}}});

    // Watch the two timers' ticks without changing what they do.
    std::vector<TLineShown> shown;
    const auto lyricsStep = MainForm->SongTimer->OnTimer;
    MainForm->SongTimer->OnTimer = [&] {
        const std::string before = MainForm->Line2->Caption();
        lyricsStep();
        if (MainForm->Line2->Caption() != before)
            shown.push_back({MainForm->Line2->Caption(), MainForm->mp3player->Position()});
    };
    std::vector<TTimerTick> ticks;
    std::set<std::string> titlesWhilePlaying;
    const auto progressStep = MainForm->Timer1->OnTimer;
    MainForm->Timer1->OnTimer = [&] {
        TTimerTick tick{MainForm->mp3player->FileName(), MainForm->mp3player->Position(),
                        MainForm->mp3player->Length(), ""};
        progressStep();
        tick.timeText = MainForm->SongTimeLabel->Caption();
        ticks.push_back(tick);
        titlesWhilePlaying.insert(Application->Title());
    };

    MainForm->SongGridDblClick();
    ASSERT_TRUE(dialogs->Texts().empty()) << dialogs->Texts().front();
    EXPECT_EQ(MainForm->mp3player->FileName(), files[0]);
    EXPECT_EQ(MainForm->SongLengthLabel->Caption(), "0:02");
    EXPECT_EQ(MainForm->Line3->Caption(), "line one");
    EXPECT_TRUE(BannerForm->isVisible());

    ASSERT_TRUE(RunUntil([] { return MainForm->SongDisplay->Caption() == "Second"; }))
        << "the second song did not start; position " << MainForm->mp3player->Position();
    EXPECT_TRUE(dialogs->Texts().empty());
    ASSERT_TRUE(RunUntil([&] {
        return ticks.back().file == files[1] && ticks.back().position >= 1000;
    })) << "the second song does not play on";

    // The lines became current in order, each at or soon after its stamp.
    const std::vector<std::pair<std::string, int>> expected = {
        {"line one", 300}, {"line two", 900}, {"line three", 1500}};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].first);
        EXPECT_GE(shown[i].position, expected[i].second) << shown[i].text;
        EXPECT_LE(shown[i].position, expected[i].second + LineLatenessBoundMs) << shown[i].text;
    }

    // The first song ran to its end before the second began, and the time label followed it.
    std::set<std::string> timeTexts;
    size_t switchTick = 0;
    while (switchTick < ticks.size() && ticks[switchTick].file == files[0])
        timeTexts.insert(ticks[switchTick++].timeText);
    ASSERT_GT(switchTick, 0u);
    ASSERT_LT(switchTick, ticks.size()) << "no tick of the second song";
    const TTimerTick& endTick = ticks[switchTick - 1];
    EXPECT_EQ(endTick.position, endTick.length) << "the second song started before the end";
    EXPECT_EQ(ticks[switchTick].file, files[1]);
    EXPECT_EQ(timeTexts, (std::set<std::string>{"0:00", "0:01", "0:02"}));
    EXPECT_TRUE(titlesWhilePlaying.count("Cantovia - Artist A - First"));

    // The second song is the one shown, with its own length, and it plays.
    EXPECT_EQ(MainForm->SongGrid->Row(), 2);
    EXPECT_EQ(MainForm->ArtistDisplay->Caption(), "Artist B");
    EXPECT_EQ(Application->Title(), "Cantovia - Artist B - Second");
    EXPECT_EQ(MainForm->SongLengthLabel->Caption(), "0:02");
    EXPECT_TRUE(MainForm->Timer1->Enabled());
    EXPECT_FALSE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->Line2->Caption(), "") << "the end cleared the first song's lines";
    EXPECT_EQ(MainForm->SongTimeLabel->Caption(), "0:01");
    EXPECT_GT(MainForm->Progress->width(), 0);
}

}  // namespace
