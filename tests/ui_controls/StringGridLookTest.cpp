// The grid's look: font, row height, colours of the cells and of row 0, column widths.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>

#include "platform/core/Exceptions.h"
#include "platform/ui/QtText.h"

#include <algorithm>
#include <cmath>
#include "tests/ui_controls/GridFixture.h"

namespace {

using StringGridLook = GridFixture;

// Pixels of one colour within a strip of the grid's painted image.
int CountPixels(const QImage& image, const QRect& strip, const QColor& color)
{
    // QRect's bottom() and right() are the last row and column inside the strip, hence the <= in
    // both loops. Colours must match exactly, so the blended pixels at the edges of smoothed
    // letters are not counted.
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
    // The model has no row for the header: its row 0 is row 1 of the grid, the first song. Row 0
    // of the grid is the horizontal header, which is why its height is checked separately.
    EXPECT_EQ(grid.visualRect(grid.model()->index(0, 0)).height(), 15);
    EXPECT_EQ(grid.horizontalHeader()->height(), 15);  // row 0 is as high as the others
    grid.SetDefaultRowHeight(20);
    EXPECT_EQ(grid.visualRect(grid.model()->index(2, 0)).height(), 20);
    EXPECT_EQ(grid.horizontalHeader()->height(), 20);

    // The widths add up to 901 pixels, more than the fixture's 700, so the horizontal scroll bar
    // must have a range.
    const int widths[6] = {128, 157, 44, 170, 41, 361};
    for (int c = 0; c < 6; ++c) grid.SetColWidths(c, widths[c]);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.ColWidths(c), widths[c]);
    QCoreApplication::processEvents();  // the view lays out its scroll bars when idle
    EXPECT_GT(grid.horizontalScrollBar()->maximum(), 0);  // wider than the 700 px grid
    // A negative width is taken as 0 rather than kept or refused.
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
    // Taken while the grid has only its header row, before any song is filled in, so the fixed
    // colour must be missing altogether.
    QImage alone = grid.grab().toImage();
    EXPECT_GT(CountPixels(alone, header, fontColor), 0);
    EXPECT_EQ(CountPixels(alone, header, fixedColor), 0);

    FillOwned(3);
    const QImage listed = grid.grab().toImage();
    EXPECT_GT(CountPixels(listed, header, fontColor), 0);
    // More than half of the strip must have the fixed colour, which a few stray pixels could not
    // reach. At a header height of 15, that is over 2250 of 4500 pixels; the rest is left to the
    // letters.
    EXPECT_GT(CountPixels(listed, header, fixedColor), header.width() * header.height() / 2);

    // Song rows below: the unselected one in the font colour on black, the selected one
    // on the highlight.
    const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
    // visualRect() counts from the viewport, but the image shows the whole grid with its header,
    // so the rectangle is shifted by the viewport's origin. The corner pixel is used for the
    // background because the text does not start there.
    const QRect row2 = grid.visualRect(grid.model()->index(1, 0)).translated(origin);
    EXPECT_GT(CountPixels(listed, row2, fontColor), 0);
    EXPECT_EQ(listed.pixelColor(row2.left(), row2.top()), QColor(Qt::black));
    const QRect row1 = grid.visualRect(grid.model()->index(0, 0)).translated(origin);
    EXPECT_EQ(listed.pixelColor(row1.left(), row1.top()),
              grid.palette().color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(listed.pixelColor(20, grid.height() - 20), QColor(Qt::black));  // below the rows
}

// Relative luminance contrast of two colours (1 to 21).
double Contrast(const QColor& a, const QColor& b)
{
    // Each channel is turned from its stored value into linear light before the weights are
    // applied; green counts most and blue least. The weights add up to 1, so black gives 0 and
    // white gives 1.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double hi = std::max(luminance(a), luminance(b));
    const double lo = std::min(luminance(a), luminance(b));
    // The added 0.05 keeps the divisor above zero for black. White on black gives 1.05 / 0.05 =
    // 21, and two equal colours give 1.
    return (hi + 0.05) / (lo + 0.05);
}

// The highest contrast between any two pixels of a strip.
double StripContrast(const QImage& image, const QRect& strip)
{
    // Both extremes start at the first pixel, so the strip must not be empty and must lie within
    // the image. The two pixels are chosen by their lightness; only the final ratio uses
    // luminance.
    QColor darkest = image.pixelColor(strip.topLeft()), lightest = darkest;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        for (int x = strip.left(); x <= strip.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() < darkest.lightness()) darkest = c;
            if (c.lightness() > lightest.lightness()) lightest = c;
        }
    }
    return Contrast(darkest, lightest);
}

TEST_F(StringGridLook, ScrollBarsShowTheirPositionOnTheBlackGrid)
{
    // 5000 rows of 15 pixels and six columns of 200 exceed the 700 by 300 grid both ways, so both
    // scroll bars are needed.
    FillOwned(5000);
    for (int c = 0; c < 6; ++c) grid.SetColWidths(c, 200);
    QCoreApplication::processEvents();
    for (QScrollBar* bar : {grid.verticalScrollBar(), grid.horizontalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Vertical ? "vertical" : "horizontal");
        ASSERT_TRUE(bar->isVisible());
        // The outermost pixel on each side is cut off below, so that a border line alone cannot
        // supply the contrast between handle and groove.
        const QImage image = bar->grab().toImage();
        // The handle stands out from its groove, and the bar from the grid's black.
        EXPECT_GE(StripContrast(image, image.rect().adjusted(1, 1, -1, -1)), 1.5);
        EXPECT_GE(Contrast(image.pixelColor(image.width() / 2, image.height() / 2), Qt::black),
                  3.0);
    }
    grid.SetColor(QColor(10, 10, 10));  // the grid's colours change, the bars' look stays
    // The bar is compared with the application's palette for such a widget, which shows that it
    // does not inherit the colours just set on the grid.
    EXPECT_EQ(grid.verticalScrollBar()->palette().color(QPalette::Button),
              QApplication::palette(grid.verticalScrollBar()).color(QPalette::Button));
}

TEST_F(StringGridLook, ThePathColumnShowsTheFileSystemsSpelling)
{
    const std::string path = "/music/Bj\xc3\xb6rk/j\xc3\xb3ga.mp3";
    FillOwned(1);
    grid.SetCells(0, 1, "Bj\xf6rk");
    grid.SetCells(5, 1, path);
    auto shown = [this](int col) { return grid.model()->index(0, col).data().toString(); };
    // Until a path column is set, every cell is read as Windows-1252, one character per byte, so
    // the pair C3 B6 appears as two characters instead of ö.
    EXPECT_EQ(shown(5), QString::fromUtf8("/music/BjÃ¶rk/jÃ³ga.mp3")) << "no path column yet";
    grid.SetPathColumn(5);
    // The cell was not set again: the column's setting is applied when the text is asked for.
    // Column 0 keeps the single-byte reading, and Cells() still returns the stored bytes.
    EXPECT_EQ(shown(5), QString::fromUtf8("/music/Björk/jóga.mp3"));
    EXPECT_EQ(shown(0), QString::fromUtf8("Björk"));
    EXPECT_EQ(grid.Cells(5, 1), path);
    // Columns run from 0 to 5, so 6 is the first one out of range.
    EXPECT_THROW(grid.SetPathColumn(6), Exception);
}

}  // namespace
