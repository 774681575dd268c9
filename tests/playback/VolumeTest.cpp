// The volume slider: the thumb's drag rule, its bounds, the value sent, and where the pointer's
// events go in this layout.
#include "tests/playback/PlaybackFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <sstream>

namespace {

using VolumeTest = PlaybackTest;

std::string GainCall(int value)
{
    std::ostringstream text;
    text << "Gain:" << value / 1000.0;
    return text.str();
}

int ThumbLeft()
{
    return MainForm->VolumeThumb->x();
}

// A real pointer event on a widget, delivered as the window system would.
void SendMouse(QWidget* target, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    const QPointF local(x, 5);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

class VolumePlayingTest : public VolumeTest {
protected:
    void SetUp() override
    {
        VolumeTest::SetUp();
        FillNumbered(1);
        StartRow(1);
        device->ClearCalls();
    }
};

TEST_F(VolumePlayingTest, EachMoveStepsOnePixelTowardsThePointerAndSendsTheValue)
{
    const struct {
        int left, x, newLeft;
    } cases[] = {
        {40, 11, 41},                  // at the thumb's middle: right
        {40, 10, 39},                  // one short of it: left
        {40, 500, 41},                 // however far the pointer is, one pixel
        {40, -300, 39}, {18, -1, 18},  // the bounds hold
        {80, 30, 80},   {79, 30, 80}, {19, 0, 18},
        {5, 0, 18},  // a setting outside the bounds is brought back by the first step
        {120, 30, 80},
    };
    MainForm->VolumePanelMouseDown();
    for (const auto& c : cases) {
        SetLeft(MainForm->VolumeThumb, c.left);
        device->ClearCalls();
        MainForm->VolumeThumbMouseMove(c.x);
        EXPECT_EQ(ThumbLeft(), c.newLeft) << c.left << " by " << c.x;
        EXPECT_EQ(device->CallText(), GainCall((c.newLeft - 18) * 16)) << c.left << " by " << c.x;
    }
}

TEST_F(VolumePlayingTest, DraggingFarStopsAtTheBounds)
{
    MainForm->VolumePanelMouseDown();
    for (int move = 0; move < 100; ++move) MainForm->VolumeThumbMouseMove(-40);
    EXPECT_EQ(ThumbLeft(), 18);
    EXPECT_EQ(device->gain, 0.0);
    for (int move = 0; move < 100; ++move) MainForm->VolumeThumbMouseMove(60);
    EXPECT_EQ(ThumbLeft(), 80);
    EXPECT_DOUBLE_EQ(device->gain, 0.992);
}

TEST_F(VolumePlayingTest, MovesWithoutAPressDoNothing)
{
    MainForm->VolumeThumbMouseMove(20);
    MainForm->VolumePanelMouseMove(80);
    MainForm->VolumePanelMouseDown();
    MainForm->VolumePanelMouseUp();
    MainForm->VolumeThumbMouseMove(20);
    EXPECT_EQ(ThumbLeft(), 40);
    EXPECT_EQ(device->CallText(), "");
}

TEST_F(VolumePlayingTest, ThePanelsMoveRuleCentresTheThumbWithinThePanel)
{
    const struct {
        int x, left;
    } cases[] = {{50, 40}, {11, 1}, {0, 1}, {108, 98}, {300, 98}};
    MainForm->VolumePanelMouseDown();
    for (const auto& c : cases) {
        device->ClearCalls();
        MainForm->VolumePanelMouseMove(c.x);
        EXPECT_EQ(ThumbLeft(), c.left) << c.x;
        EXPECT_EQ(device->CallText(), GainCall(std::clamp((c.left - 18) * 16, 0, 1000))) << c.x;
    }
}

TEST_F(VolumeTest, TheSongStartSendsTheThumbsValue)
{
    FillNumbered(1);
    const struct {
        int left;
        const char* gain;
    } cases[] = {{40, "Gain:0.352"}, {18, "Gain:0"}, {80, "Gain:0.992"}, {100, "Gain:1"}};
    for (const auto& c : cases) {
        SetLeft(MainForm->VolumeThumb, c.left);
        device->ClearCalls();
        StartRow(1);
        ASSERT_FALSE(device->calls.empty());
        EXPECT_EQ(device->calls.back(), c.gain) << c.left;
    }
}

TEST_F(VolumeTest, BeforeTheFirstSongTheThumbMovesAndNothingIsSent)
{
    MainForm->VolumePanelMouseDown();
    MainForm->VolumeThumbMouseMove(20);
    EXPECT_EQ(ThumbLeft(), 41);
    EXPECT_EQ(device->CallText(), "");
}

// Pointer events: a press on the track picture goes nowhere; a press on the thumb starts a
// drag whose moves reach the thumb, and the release ends it.
TEST_F(VolumePlayingTest, ADragIsAPressOnTheThumbAndThePictureTakesNothing)
{
    SendMouse(MainForm->VolumeImage, QEvent::MouseButtonPress, 100, Qt::LeftButton);
    EXPECT_FALSE(MainForm->VolumeDragging);
    SendMouse(MainForm->VolumeImage, QEvent::MouseMove, 10, Qt::LeftButton);
    SendMouse(MainForm->VolumeImage, QEvent::MouseButtonRelease, 10, Qt::NoButton);
    EXPECT_EQ(ThumbLeft(), 40);

    TImage* thumb = MainForm->VolumeThumb;
    SendMouse(thumb, QEvent::MouseButtonPress, 11, Qt::LeftButton);
    EXPECT_TRUE(MainForm->VolumeDragging);
    SendMouse(thumb, QEvent::MouseMove, 40, Qt::LeftButton);
    SendMouse(thumb, QEvent::MouseMove, 40, Qt::LeftButton);
    EXPECT_EQ(ThumbLeft(), 42);
    SendMouse(thumb, QEvent::MouseButtonRelease, 40, Qt::NoButton);
    EXPECT_FALSE(MainForm->VolumeDragging);
    SendMouse(thumb, QEvent::MouseMove, 40, Qt::NoButton);
    EXPECT_EQ(ThumbLeft(), 42);
    EXPECT_EQ(device->CallText(), GainCall(368) + " " + GainCall(384));
}

}  // namespace
