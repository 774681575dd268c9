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

}  // namespace
