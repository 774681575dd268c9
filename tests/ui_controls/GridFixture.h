#pragma once
// A shown six-column grid with its header row, recording the events it raises.
#include <gtest/gtest.h>
#include <QHeaderView>

#include <string>
#include <vector>

#include "platform/ui/StringGrid.h"

// Rows of texts addressed by key; counts how often the grid asks for a cell.
class VectorSource : public TGridSource {
public:
    std::vector<std::vector<std::string>> rows;
    mutable int calls = 0;

    std::string Cell(int col, int key) const override
    {
        ++calls;
        return rows.at(key).at(col);
    }
};

class GridFixture : public ::testing::Test {
protected:
    static constexpr const char* kHeaders[6] = {"ARTIST", "SONG",  "LYRICS",
                                                "ALBUM",  "TRACK", "FILE"};

    GridFixture()
    {
        grid.resize(700, 300);
        grid.show();
        for (int c = 0; c < 6; ++c) grid.SetCells(c, 0, kHeaders[c]);
        grid.OnClick = [this] { clickRows.push_back(grid.Row()); };
        grid.OnDblClick = [this] { ++dblClicks; };
        grid.OnMouseDown = [this](Qt::MouseButton button, int x, int y) {
            mouseDowns.push_back({button, QPoint(x, y)});
        };
    }

    // Rows 1..songs owned, cell texts "r<row>c<col>"; the events of the fill are forgotten.
    void FillOwned(int songs)
    {
        grid.SetRowCount(songs + 1);
        for (int r = 1; r <= songs; ++r) {
            for (int c = 0; c < 6; ++c) {
                grid.SetCells(c, r, "r" + std::to_string(r) + "c" + std::to_string(c));
            }
        }
        ForgetEvents();
    }

    void ForgetEvents()
    {
        clickRows.clear();
        dblClicks = 0;
        mouseDowns.clear();
    }

    // The centre of a row in the viewport's coordinates.
    QPoint RowCenter(int row) const
    {
        return grid.visualRect(grid.model()->index(row - 1, 1)).center();
    }

    struct MouseDown {
        Qt::MouseButton button;
        QPoint pos;
    };

    TStringGrid grid{6};
    std::vector<int> clickRows;  // Row() as each click handler saw it
    int dblClicks = 0;
    std::vector<MouseDown> mouseDowns;
};
