// The shuffle switch: two image buttons in one place with the press look, and its label.
#include "player/Cantoviamain.h"
#include "tests/support_ui/MainWindowFixture.h"

namespace {

using ShuffleSwitchTest = MainWindowTest;

void ExpectState(bool shuffled, const std::string& where)
{
    EXPECT_EQ(MainForm->Scramble, shuffled) << where;
    EXPECT_EQ(MainForm->ScrambleLabel->Caption(), shuffled ? "Scramble:On" : "Scramble:Off")
        << where;
    EXPECT_EQ(MainForm->ScrambleOnButton->isHidden(), shuffled) << where;
    EXPECT_EQ(MainForm->ScrambleOffButton->isHidden(), !shuffled) << where;
}

TEST_F(ShuffleSwitchTest, AClickSwapsTheImagesAndTheReleasedOneMovesBack)
{
    CreateAndStart();
    TImage* on = MainForm->ScrambleOnButton;
    TImage* off = MainForm->ScrambleOffButton;
    const QPoint onPlace = on->pos(), offPlace = off->pos();
    EXPECT_EQ(offPlace - onPlace, QPoint(1, 0));  // "off" lies 1 px right of "on", under it

    on->Press();
    EXPECT_EQ(on->pos(), onPlace + QPoint(2, 2));
    on->Release();
    ExpectState(true, "after a click on the on image");
    EXPECT_EQ(on->pos(), onPlace);    // the now hidden image is back in its place
    EXPECT_EQ(off->pos(), offPlace);  // the shown one never moved

    off->Press();
    EXPECT_EQ(off->pos(), offPlace + QPoint(2, 2));
    EXPECT_EQ(on->pos(), onPlace);
    off->Release();
    ExpectState(false, "after a click on the off image");
    EXPECT_EQ(off->pos(), offPlace);
}

TEST_F(ShuffleSwitchTest, AReleaseAwayFromTheImageChangesNothing)
{
    CreateAndStart();
    TImage* on = MainForm->ScrambleOnButton;
    const QPoint place = on->pos();
    on->Press();
    on->Release(Qt::LeftButton, -5, 40);
    EXPECT_EQ(on->pos(), place);
    ExpectState(false, "released away");
    on->Press(Qt::RightButton);
    on->Release(Qt::RightButton);
    EXPECT_EQ(on->pos(), place);
    ExpectState(false, "right button");
}

TEST_F(ShuffleSwitchTest, OnlyAValueOpeningWithOnShufflesAtStartUp)
{
    const struct {
        std::vector<std::string> lines;
        bool shuffled;
    } cases[] = {
        {{"scramble=On"}, true},
        {{"scramble=Onward"}, true},
        {{"scramble=On", "scramble=on"}, false},
        {{"scramble=On", "scramble=O"}, false},
        {{"scramble=On", "scramble="}, false},
        {{"scramble=On", "Scramble=Off"}, true},  // a key in the other case is not one
    };
    for (const auto& c : cases) {
        WriteSettings(c.lines);
        CreateAndStart();
        ExpectState(c.shuffled, c.lines.back());
        DestroyProgramWindows();
    }
}


// Shuffled picks while a fake clock runs on between them: Next clicked every 0.4 s, or songs
// ending 5 s apart. A pick equals the one two before it with a chance of 1 in 19 (the row
// between them is never repeated at once); a generator seeded anew from the clock at each pick
// repeats itself far more often and leaves rows out.
TEST_F(ShuffleSwitchTest, ShuffledPicksAreUniformWhateverTheTimeBetweenThem)
{
    constexpr int Rows = 20, Picks = 1900;
    for (int i = 1; i <= Rows; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        AddSong("song" + n + ".mp3", "Artist " + n, "Song " + n);
    }
    WriteSettings({"musicpath=" + MusicPathOfMusicFolder(), "scramble=On"});
    for (const int64_t stepMs : {400, 5000}) {
        CreateAndStart();
        ASSERT_EQ(MainForm->SongGrid->RowCount() - 1, Rows);
        int64_t now = 12 * 3600 * 1000;
        MainForm->ShuffleRandom = TShuffleRandom([&now] { return now; });
        std::vector<int> picks = {MainForm->SongGrid->Row()};
        for (int i = 0; i < Picks; ++i) {
            now += stepMs;
            PickNextRow();
            picks.push_back(MainForm->SongGrid->Row());
        }
        int sameAsTwoBefore = 0;
        std::vector<int> timesPicked(Rows + 1, 0);
        for (size_t i = 1; i < picks.size(); ++i) {
            ASSERT_NE(picks[i], picks[i - 1]) << stepMs;
            ++timesPicked.at(picks[i]);
            if (i >= 2 && picks[i] == picks[i - 2]) ++sameAsTwoBefore;
        }
        EXPECT_LE(sameAsTwoBefore, 3 * Picks / (Rows - 1)) << "Next every " << stepMs << " ms";
        for (int row = 1; row <= Rows; ++row) EXPECT_GT(timesPicked[row], 0) << "row " << row << ", " << stepMs;
        DestroyProgramWindows();
    }
}

}  // namespace
