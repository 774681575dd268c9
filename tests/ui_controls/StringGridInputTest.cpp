// The grid under the keyboard and the mouse: one click per change of the current row and
// per left press on a row, block selection, double click, pop-up menu.
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "tests/ui_controls/GridFixture.h"

namespace {

using StringGridInput = GridFixture;

// Drives a filled grid with simulated keys and mouse events, then compares the current row, the
// selected block and the events the fixture recorded. The table-driven tests run all their steps
// on one grid, so each step starts from the row and block the previous one left, and reordering a
// table changes its expected values. Recorded events are cleared before each step, which makes the
// click counts per step. Here Shift+Down twice from row 2 gives the block 2 to 4, and a plain Up
// then shrinks it to row 3.
TEST_F(StringGridInput, KeyboardMovesRaiseOneClickPerRowChange)
{
    FillOwned(10);
    struct Step {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row, top, bottom, clicks;
    };
    const Step steps[] = {
        {"down", Qt::Key_Down, Qt::NoModifier, 2, 2, 2, 1},
        {"shift+down", Qt::Key_Down, Qt::ShiftModifier, 3, 2, 3, 1},
        {"shift+down again", Qt::Key_Down, Qt::ShiftModifier, 4, 2, 4, 1},
        {"up", Qt::Key_Up, Qt::NoModifier, 3, 3, 3, 1},
        {"right: same row", Qt::Key_Right, Qt::NoModifier, 3, 3, 3, 0},
        {"tab leaves the rows alone", Qt::Key_Tab, Qt::NoModifier, 3, 3, 3, 0},
        {"letters do not search", Qt::Key_R, Qt::NoModifier, 3, 3, 3, 0},
        {"ctrl+end", Qt::Key_End, Qt::ControlModifier, 10, 10, 10, 1},
        {"down on the last row", Qt::Key_Down, Qt::NoModifier, 10, 10, 10, 0},
        {"ctrl+home", Qt::Key_Home, Qt::ControlModifier, 1, 1, 1, 1},
    };
    for (const Step& step : steps) {
        clickRows.clear();
        QTest::keyClick(&grid, step.key, step.modifiers);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(grid.Row(), step.row);
        EXPECT_EQ(grid.SelectionTop(), step.top);
        EXPECT_EQ(grid.SelectionBottom(), step.bottom);
        // Has to hold before back() is called below, which needs a non-empty list.
        ASSERT_EQ(static_cast<int>(clickRows.size()), step.clicks);
        if (step.clicks > 0) {
            EXPECT_EQ(clickRows.back(), step.row);
        }
    }
}

TEST_F(StringGridInput, AProgramMoveRestartsTheKeyboardBlock)
{
    FillOwned(10);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);  // block 1..2
    // Setting the row drops the block 1 to 2 and makes row 6 the new anchor. Without that, the
    // next Shift+Down would extend from row 1.
    grid.SetRow(6);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectionTop(), 6);
    EXPECT_EQ(grid.SelectionBottom(), 7);
}

TEST_F(StringGridInput, MousePresses)
{
    FillOwned(8);
    constexpr int kHeader = 0;
    constexpr int kBelowRows = -1;
    struct Step {
        const char* what;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int target;  // a row, kHeader or kBelowRows
        int row, top, bottom, clicks;
    };
    // A press on the row that is already current still clicks, unlike a key that leaves the row
    // unchanged. Shift+click on row 6 extends from the anchor at row 3, giving the block 3 to 6,
    // and the plain click on row 5 collapses it.
    const Step steps[] = {
        {"click on another row", Qt::LeftButton, Qt::NoModifier, 3, 3, 3, 3, 1},
        {"click on the current row", Qt::LeftButton, Qt::NoModifier, 3, 3, 3, 3, 1},
        {"shift+click", Qt::LeftButton, Qt::ShiftModifier, 6, 6, 3, 6, 1},
        {"click inside the block", Qt::LeftButton, Qt::NoModifier, 5, 5, 5, 5, 1},
        {"right click", Qt::RightButton, Qt::NoModifier, 2, 5, 5, 5, 0},
        {"click below the rows", Qt::LeftButton, Qt::NoModifier, kBelowRows, 5, 5, 5, 0},
        {"click on the header", Qt::LeftButton, Qt::NoModifier, kHeader, 5, 5, 5, 0},
    };
    for (const Step& step : steps) {
        ForgetEvents();
        // The header is a separate widget with its own viewport, so a press on row 0 has to be
        // sent there. The position is relative to whichever widget is chosen.
        QWidget* target = grid.viewport();
        QPoint pos;
        if (step.target == kHeader) {
            target = grid.horizontalHeader()->viewport();
            pos = QPoint(grid.ColWidths(0) / 2, grid.horizontalHeader()->height() / 2);
        } else if (step.target == kBelowRows) {
            // Eight rows of 15 pixels end at 120, well above this point near the bottom of the
            // 300-pixel-high grid.
            pos = QPoint(20, grid.viewport()->height() - 3);
        } else {
            pos = RowCenter(step.target);
        }
        QTest::mouseClick(target, step.button, step.modifiers, pos);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(grid.Row(), step.row);
        EXPECT_EQ(grid.SelectionTop(), step.top);
        EXPECT_EQ(grid.SelectionBottom(), step.bottom);
        ASSERT_EQ(static_cast<int>(clickRows.size()), step.clicks);
        if (step.clicks > 0) {
            EXPECT_EQ(clickRows.back(), step.row);
        }
        // The mouse-down event is expected for right presses and below the rows too, where no
        // click is raised.
        if (step.target != kHeader) {
            ASSERT_EQ(mouseDowns.size(), 1u);
            EXPECT_EQ(mouseDowns[0].button, step.button);
            // The event reports a position relative to the whole grid, header included, so the
            // viewport position is shifted before comparing.
            EXPECT_EQ(mouseDowns[0].pos, grid.viewport()->mapTo(&grid, pos));
        }
    }
}

// The press on row 2 clicks once and each newly entered row adds one click. Moving within row 3
// and releasing on row 5 add none, and row 4, which the simulated moves skip, is selected without
// a click.
TEST_F(StringGridInput, DraggingSelectsABlockAndEveryRowChangeClicks)
{
    FillOwned(8);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, RowCenter(2));
    QTest::mouseMove(grid.viewport(), RowCenter(3));
    QTest::mouseMove(grid.viewport(), RowCenter(3) + QPoint(5, 1));  // same row
    QTest::mouseMove(grid.viewport(), RowCenter(5));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, RowCenter(5));
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.SelectionTop(), 2);
    EXPECT_EQ(grid.SelectionBottom(), 5);
    EXPECT_EQ(clickRows, (std::vector<int>{2, 3, 5}));
}

TEST_F(StringGridInput, DoubleClickClicksOnceThenDoubleClicks)
{
    FillOwned(8);
    std::vector<std::string> order;
    // Both handlers are replaced so that they write to one list, which also shows the order of the
    // two events.
    grid.OnClick = [&] { order.push_back("click " + std::to_string(grid.Row())); };
    grid.OnDblClick = [&] { order.push_back("dblclick " + std::to_string(grid.Row())); };
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, RowCenter(4));
    EXPECT_EQ(order, (std::vector<std::string>{"click 4", "dblclick 4"}));
}

TEST_F(StringGridInput, RightButtonOpensThePopupMenuWithoutMovingTheRow)
{
    FillOwned(4);
    QMenu menu;
    menu.addAction("Edit Track Info");
    grid.SetPopupMenu(&menu);
    // A simulated right click sends only press and release, so the event that asks for a menu is
    // sent directly.
    QContextMenuEvent event(QContextMenuEvent::Mouse, RowCenter(3),
                            grid.viewport()->mapToGlobal(RowCenter(3)));
    QApplication::sendEvent(grid.viewport(), &event);
    // The menu must open without blocking. One that waited for the user's choice would keep
    // sendEvent from returning.
    EXPECT_TRUE(menu.isVisible());
    menu.close();
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_TRUE(clickRows.empty());

    // A null menu detaches the old one, and the same event must then open nothing.
    grid.SetPopupMenu(nullptr);
    QApplication::sendEvent(grid.viewport(), &event);
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
