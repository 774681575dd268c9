// The grid's look: font, row height, colours of the cells and of row 0, column widths.
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

#include "platform/ui/QtText.h"
#include "tests/ui_controls/GridFixture.h"

namespace {

using StringGridLook = GridFixture;

// Pixels of one colour within a strip of the grid's painted image.
int CountPixels(const QImage& image, const QRect& strip, const QColor& color)
{
    int count = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            if (image.pixelColor(x, y) == color) ++count;
        }
    }
    return count;
}

TEST_F(StringGridLook, FontRowsAndColumns)
{
    EXPECT_EQ(grid.font().pixelSize(), 11);
    EXPECT_TRUE(grid.font().bold());
    EXPECT_EQ(grid.font().family(), "Arial");
    EXPECT_FALSE(grid.showGrid());
    EXPECT_FALSE(grid.verticalHeader()->isVisible());
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ContiguousSelection);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

    FillOwned(3);
    EXPECT_EQ(grid.DefaultRowHeight(), 15);
    EXPECT_EQ(grid.visualRect(grid.model()->index(0, 0)).height(), 15);
    EXPECT_EQ(grid.horizontalHeader()->height(), 15);  // row 0 is as high as the others
    grid.SetDefaultRowHeight(20);
    EXPECT_EQ(grid.visualRect(grid.model()->index(2, 0)).height(), 20);
    EXPECT_EQ(grid.horizontalHeader()->height(), 20);

    const int widths[6] = {128, 157, 44, 170, 41, 361};
    for (int c = 0; c < 6; ++c) grid.SetColWidths(c, widths[c]);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.ColWidths(c), widths[c]);
    QCoreApplication::processEvents();  // the view lays out its scroll bars when idle
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);  // wider than the 700 px grid
    grid.SetColWidths(2, -5);
    EXPECT_EQ(grid.ColWidths(2), 0);
}

TEST_F(StringGridLook, RowZeroTakesTheFixedColourOnlyAboveSongRows)
{
    const QColor fontColor(146, 235, 146);
    const QColor fixedColor(63, 81, 69);
    EXPECT_EQ(grid.FontColor(), fontColor);
    EXPECT_EQ(grid.FixedColor(), fixedColor);
    EXPECT_EQ(grid.Color(), QColor(Qt::black));

    const QRect header(0, 0, 300, grid.horizontalHeader()->height());
    QImage alone = grid.grab().toImage();
    EXPECT_GT(CountPixels(alone, header, fontColor), 0);
    EXPECT_EQ(CountPixels(alone, header, fixedColor), 0);

    FillOwned(3);
    const QImage listed = grid.grab().toImage();
    EXPECT_GT(CountPixels(listed, header, fontColor), 0);
    EXPECT_GT(CountPixels(listed, header, fixedColor), header.width() * header.height() / 2);

    // Song rows below: the unselected one in the font colour on black, the selected one
    // on the highlight.
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    const QRect row2 = grid.visualRect(grid.model()->index(1, 0)).translated(origin);
    EXPECT_GT(CountPixels(listed, row2, fontColor), 0);
    EXPECT_EQ(listed.pixelColor(row2.left(), row2.top()), QColor(Qt::black));
    const QRect row1 = grid.visualRect(grid.model()->index(0, 0)).translated(origin);
    EXPECT_EQ(listed.pixelColor(row1.left(), row1.top()),
              grid.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(listed.pixelColor(20, grid.height() - 20), QColor(Qt::black));  // below the rows
}

}  // namespace
