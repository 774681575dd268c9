// The image button's held press: every way its release can be lost counts as one release away
// from the image, and the late real release that may follow changes nothing.
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace {

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        image = new TImage(&window, 10, 10, 24, 24);
        image->MakeButton("Fast Fwd");
        image->OnMouseDown = [this](Qt::MouseButton, int, int) { events += "down "; };
        image->OnClick = [this] { events += "click "; };
        image->OnMouseUp = [this](Qt::MouseButton, int x, int y) {
            events += "up" + std::string(QRect(0, 0, 24, 24).contains(x, y) ? "-over " : "-away ");
        };
        other = new QLabel("other", &window);
        other->setGeometry(100, 10, 60, 20);
        window.show();
    }

public:
    QWidget window;
    TImage* image = nullptr;
    QLabel* other = nullptr;
    std::string events;
};

struct TLostRelease {
    const char* name;
    std::function<void(ImageButtonTest&)> lose;
};

void SendRelease(QWidget* widget)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5),
                        widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

TEST_F(ImageButtonTest, ALostReleaseIsOneReleaseAwayFromTheImage)
{
    const TLostRelease cases[] = {
        {"a box opens", [](ImageButtonTest&) { Dialogs(); }},
        {"a modal window opens",
         [](ImageButtonTest&) {
             QWidget box;
             box.setWindowModality(Qt::ApplicationModal);
             box.show();
         }},
        {"a pop-up takes the mouse",
         [](ImageButtonTest&) {
             QWidget popup(nullptr, Qt::Popup);
             popup.show();
         }},
        {"the release goes to another widget", [](ImageButtonTest& t) { SendRelease(t.other); }},
        {"the window is deactivated",
         [](ImageButtonTest& t) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&t.window, &deactivate);
         }},
        {"the image is hidden", [](ImageButtonTest& t) { t.image->hide(); }},
        {"its window is hidden", [](ImageButtonTest& t) { t.window.hide(); }},
    };
    for (const TLostRelease& c : cases) {
        SCOPED_TRACE(c.name);
        window.show();
        image->show();
        events.clear();
        image->Press();
        ASSERT_TRUE(image->Held());
        c.lose(*this);
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(image->Held());
        EXPECT_EQ(events, "down up-away ");
        // The real release may still reach the image afterwards: it is no second mouse up
        // and no click.
        image->Release();
        EXPECT_EQ(events, "down up-away ");
        // The next press and release work as ever.
        window.show();
        image->show();
        image->ClickFully();
        EXPECT_EQ(events, "down up-away down click up-over ");
    }
}

TEST_F(ImageButtonTest, WindowsThatDoNotTakeTheMouseLeaveThePressHeld)
{
    image->Press();
    {
        QWidget tip(nullptr, Qt::ToolTip);  // the hint shown while the image is held
        tip.show();
        QWidget ticker(nullptr, Qt::FramelessWindowHint);
        ticker.show();
    }
    QCoreApplication::sendPostedEvents();
    SendRelease(image);  // a release over the image itself
    EXPECT_EQ(events, "down click up-over ");
    EXPECT_FALSE(image->Held());
}

TEST_F(ImageButtonTest, AReleaseWithoutAPressStillReportsItsMouseUp)
{
    image->Release(Qt::RightButton);
    EXPECT_EQ(events, "up-over ");
}

}  // namespace
