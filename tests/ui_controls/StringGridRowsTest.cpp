// The grid's rows and cells: row 0, owned and sourced rows, the current row and the
// selected block as the program changes them, and the click each change raises.
#include <QImage>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/ui/QtText.h"
#include "tests/ui_controls/GridFixture.h"

namespace {

using StringGridRows = GridFixture;

// Changes the grid through its program interface and checks the counts, the current row, the
// block, the cell texts and the clicks. Row 0 is the header and is counted in RowCount(), so grid
// row n is row n-1 of the Qt model. A song row either owns its texts, and then its key is -1, or
// carries a key under which the source is asked for them. Writing to a sourced row turns it into
// an owned one.
TEST_F(StringGridRows, RowZeroAloneIsTheCurrentRow)
{
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_EQ(grid.SelectionTop(), 0);
    EXPECT_EQ(grid.SelectionBottom(), 0);
    EXPECT_EQ(grid.Cells(5, 0), "FILE");
    EXPECT_EQ(grid.RowKey(0), -1);
    EXPECT_EQ(grid.model()->rowCount(), 0);  // row 0 is the header, not a model row

    // Row 0 can be set while it is the only row, and since nothing changes there is no click. Once
    // song rows exist the same call throws.
    grid.SetRow(0);
    EXPECT_THROW(grid.SetRow(1), Exception);
    EXPECT_EQ(grid.Row(), 0);
    EXPECT_TRUE(clickRows.empty());
}

TEST_F(StringGridRows, EveryProgramChangeOfTheCurrentRowRaisesOneClick)
{
    VectorSource source;
    source.rows = {
        {"a0", "", "", "", "", ""}, {"a1", "", "", "", "", ""}, {"a2", "", "", "", "", ""}};
    // Giving the grid a source adds no rows. The first steps still work on owned rows, and the
    // source is used from SetSourceRows on.
    grid.SetSource(&source);

    struct Step {
        const char* what;
        std::function<void(TStringGrid&)> act;
        int rowCount, row, top, bottom, clicks;
    };
    // Counts include row 0: six rows make rows 1 to 5 selectable, and row 1 becomes current.
    // Cutting to three while row 4 is current moves to row 2, the last one left. A count of 0 is
    // treated as 1.
    const Step steps[] = {
        {"rows added to row 0 alone", [](TStringGrid& g) { g.SetRowCount(6); }, 6, 1, 1, 1, 1},
        {"SetRow", [](TStringGrid& g) { g.SetRow(4); }, 6, 4, 4, 4, 1},
        {"SetRow to the current row", [](TStringGrid& g) { g.SetRow(4); }, 6, 4, 4, 4, 0},
        {"rows added below", [](TStringGrid& g) { g.SetRowCount(9); }, 9, 4, 4, 4, 0},
        {"rows cut below the current row", [](TStringGrid& g) { g.SetRowCount(5); }, 5, 4, 4, 4, 0},
        {"current row cut away", [](TStringGrid& g) { g.SetRowCount(3); }, 3, 2, 2, 2, 1},
        {"cut to row 0 alone", [](TStringGrid& g) { g.SetRowCount(1); }, 1, 0, 0, 0, 1},
        {"a count below 1", [](TStringGrid& g) { g.SetRowCount(0); }, 1, 0, 0, 0, 0},
        {"source rows",
         [](TStringGrid& g) {
             g.SetSourceRows({0, 1, 2});
         },
         4, 1, 1, 1, 1},
        {"SetRow on source rows", [](TStringGrid& g) { g.SetRow(3); }, 4, 3, 3, 3, 1},
        {"source rows replaced",
         [](TStringGrid& g) {
             // New source rows put the current row back to 1, here from row 3, which is why a
             // click follows.
             g.SetSourceRows({2, 1});
         },
         3, 1, 1, 1, 1},
        {"replaced while on row 1",
         [](TStringGrid& g) {
             // Row 1 now shows key 0 instead of key 2, yet no click is raised: the row number
             // decides, not the row's content.
             g.SetSourceRows({0, 1, 2});
         },
         4, 1, 1, 1, 0},
        {"no source rows", [](TStringGrid& g) { g.SetSourceRows({}); }, 1, 0, 0, 0, 1},
    };
    for (const Step& step : steps) {
        clickRows.clear();
        step.act(grid);
        SCOPED_TRACE(step.what);
        EXPECT_EQ(grid.RowCount(), step.rowCount);
        EXPECT_EQ(grid.Row(), step.row);
        EXPECT_EQ(grid.SelectionTop(), step.top);
        EXPECT_EQ(grid.SelectionBottom(), step.bottom);
        ASSERT_EQ(static_cast<int>(clickRows.size()), step.clicks);
        if (step.clicks > 0) {
            EXPECT_EQ(clickRows.back(), step.row);  // the handler sees the new row
        }
        // Row 0 has no model row, so the comparison with Qt's current index applies to song rows
        // only.
        if (step.row > 0) {
            EXPECT_EQ(grid.currentIndex().row(), step.row - 1);
        }
    }
}

TEST_F(StringGridRows, SetRowRejectsRowsThatCannotBeCurrent)
{
    FillOwned(3);
    grid.SetRow(2);
    ForgetEvents();
    // With three songs the valid rows are 1 to 3. The refused calls must leave row 2 current and
    // raise no click.
    for (int row : {0, 4, -1}) {
        EXPECT_THROW(grid.SetRow(row), Exception) << row;
    }
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_TRUE(clickRows.empty());
}

TEST_F(StringGridRows, OwnedCellsAndRowZero)
{
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cells(0, 1), "");  // new rows are empty
    grid.SetCells(2, 2, "Yes");
    grid.SetCells(1, 0, "TITLE");
    EXPECT_EQ(grid.Cells(2, 2), "Yes");
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(grid.Cells(1, 0), "TITLE");
    // The header view takes its text from the model, so a write to row 0 has to arrive there as
    // well.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), "TITLE");
    EXPECT_EQ(grid.RowKey(2), -1);

    // A cut row comes back empty.
    grid.SetRowCount(2);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Cells(2, 2), "");
}

TEST_F(StringGridRows, CellsOutsideTheGrid)
{
    FillOwned(2);
    // Reading outside the grid gives an empty text, while writing there throws. Column 6 and row 3
    // are each one past the end.
    for (auto [col, row] : {std::pair{6, 0}, {-1, 1}, {0, 3}, {0, -1}}) {
        EXPECT_EQ(grid.Cells(col, row), "") << col << "," << row;
        EXPECT_THROW(grid.SetCells(col, row, "x"), Exception) << col << "," << row;
    }
    // Keys and widths have no neutral answer like the empty text, so even reading them outside the
    // grid throws.
    EXPECT_THROW(grid.RowKey(3), Exception);
    EXPECT_THROW(grid.ColWidths(6), Exception);
    EXPECT_THROW(grid.SetColWidths(-1, 10), Exception);
    EXPECT_EQ(grid.Cells(0, 2), "r2c0");
}

TEST_F(StringGridRows, SourcedRowsAreReadFromTheSource)
{
    VectorSource source;
    source.rows = {{"A", "Song A", "Yes", "Album", "  01", "/m/a.mp3"},
                   {"B", "Caf\xE9 & \x80", "", "Album", "  02", "/m/b.mp3"},
                   {"C", "Song C", "", "Other", "  03", "/m/c.mp3"}};
    grid.SetSource(&source);
    // Rows 1, 2 and 3 get the keys 2, 1 and 1. Keys may repeat, and the two rows that share key 1
    // are told apart below.
    grid.SetSourceRows({2, 1, 1});

    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.RowKey(1), 2);
    EXPECT_EQ(grid.RowKey(3), 1);
    EXPECT_EQ(grid.Cells(5, 1), "/m/c.mp3");
    EXPECT_EQ(grid.Cells(1, 2), "Caf\xE9 & \x80");
    // What is painted is the decoded text, "&" included.
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1)).toString(),
              QString::fromUtf8("Caf\u00E9 & \u20AC"));

    // Writing one cell makes the row owned: its other cells are copied, the source no
    // longer shows through, and the other rows of the same key stay sourced.
    grid.SetCells(5, 2, "/playlist/line.mp3");
    EXPECT_EQ(grid.RowKey(2), -1);
    EXPECT_EQ(grid.RowKey(3), 1);
    // Changing the source afterwards separates a copy from a live read: row 2 keeps "B", and row 3
    // now gives "B2".
    source.rows[1] = {"B2", "changed", "", "", "", "/m/b2.mp3"};
    EXPECT_EQ(grid.Cells(0, 2), "B");
    EXPECT_EQ(grid.Cells(1, 2), "Caf\xE9 & \x80");
    EXPECT_EQ(grid.Cells(5, 2), "/playlist/line.mp3");
    EXPECT_EQ(grid.Cells(0, 3), "B2");
}

TEST_F(StringGridRows, ANegativeKeyChangesNothing)
{
    VectorSource source;
    source.rows = {{"A", "", "", "", "", ""}};
    grid.SetSource(&source);
    grid.SetSourceRows({0});
    // The valid key 0 comes before the bad one, so this also shows that the list is not applied
    // halfway.
    EXPECT_THROW(grid.SetSourceRows({0, -1}), Exception);
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.RowKey(1), 0);
}

TEST_F(StringGridRows, FillingFromASourceCopiesNoCell)
{
    VectorSource source;
    source.rows.assign(50000, {"artist", "title", "", "album", "  01", "/m/file.mp3"});
    std::vector<int> keys(50000);
    for (int i = 0; i < 50000; ++i) keys[i] = i;
    grid.SetSource(&source);
    grid.SetSourceRows(keys);
    // Filling takes over the keys alone and reads no text, so a long list costs no cell reads
    // until it is painted.
    EXPECT_EQ(source.calls, 0);
    EXPECT_EQ(grid.RowCount(), 50001);

    // Painting asks only for the cells on the screen.
    const QImage image = grid.grab().toImage();
    // The extra row allows for one that is partly visible. A viewport 285 pixels high with
    // 15-pixel rows gives 19 + 1 = 20 rows, so at most 120 reads for the six columns.
    const int visibleRows = grid.viewport()->height() / grid.DefaultRowHeight() + 1;
    EXPECT_GT(source.calls, 0);
    EXPECT_LE(source.calls, visibleRows * 6);
}

}  // namespace
