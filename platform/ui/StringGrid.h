#pragma once
// The string grid of the windows (music list, playlist grid) over Qt's model/view.
//
// Row 0 is a real row holding the header texts; it is painted as the sticky header, in the
// fixed colour while the grid has song rows and in the font colour while it is the only
// row. Rows 1.. are either owned (their texts live in the grid) or sourced (the grid keeps
// only a key and asks a TGridSource for a cell when it paints or is read), so a list of
// 50,000 songs fills without copying the library. Texts are Windows-1252 byte strings,
// decoded only for the cells that are painted.
//
// The click event is raised on every change of the current row, by the program, the
// keyboard or the mouse, and once for each left mouse press on a row (a press that also
// changes the row raises it once). Events run through CallHandler. UI thread only.
#include <QColor>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class TStringGridModel;

// Cells of sourced rows. Keys are the caller's (e.g. library entry numbers). The source
// must outlive the rows that show it; after its contents change, set the rows again.
class TGridSource {
public:
    virtual ~TGridSource() = default;
    virtual std::string Cell(int col, int key) const = 0;
};

class TStringGrid : public QTableView {
    Q_OBJECT

public:
    // The column count is fixed for the grid's life. The grid starts with row 0 alone.
    explicit TStringGrid(int colCount, QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const;
    int RowCount() const;
    // Cuts or extends the rows (new rows are owned and empty); a count below 1 counts as 1.
    // The current row stays where it was when it still exists, else moves to the last row;
    // it becomes 1 when rows are added to a grid of row 0 alone and 0 when only row 0 is left.
    // Raises the click when the current row's number changes.
    void SetRowCount(int count);

    // Any cell, row 0 included; outside the grid reads as an empty text.
    std::string Cells(int col, int row) const;
    // Writing a cell of a sourced row makes the row owned (its cells are copied first).
    // Throws Exception outside the grid.
    void SetCells(int col, int row, const std::string& text);

    // The current row: 0 while the grid holds row 0 alone, else 1..RowCount()-1.
    int Row() const;
    // Makes the row current, the selected block that row alone, and scrolls it into view;
    // nothing happens when it already is current. Throws Exception for any other row.
    void SetRow(int row);
    // The selected block of whole rows (top <= Row() <= bottom); 0 and 0 for row 0 alone.
    int SelectionTop() const;
    int SelectionBottom() const;

    void SetSource(const TGridSource* source);
    const TGridSource* Source() const;
    // Replaces rows 1.. by one sourced row per key: RowCount() becomes keys.size() + 1, row 1
    // (or 0 with no keys) becomes current with the selected block that row alone, and the
    // grid shows its first rows; raises the click when the current row's number changes (so
    // not when row 1 was already current). Throws Exception, changing nothing, for a
    // negative key.
    void SetSourceRows(std::vector<int> keys);
    // The key of a sourced row; -1 for an owned row and for row 0. Throws outside the grid.
    int RowKey(int row) const;

    // Column widths in pixels; a negative width counts as 0. Both throw Exception for a
    // column outside 0..ColCount()-1.
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    // The height of every row, row 0 included.
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);

    // The column whose cells are file paths (-1: none, the start): its cells of rows 1.. are
    // shown as the file system spells them; what the cells hold stays as it is.
    void SetPathColumn(int col);
    int PathColumn() const;

    // Background, cell text and header (fixed row) colours.
    QColor Color() const { return m_color; }
    void SetColor(const QColor& color);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& color);
    QColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(const QColor& color);

    // The menu opened by the right mouse button (not owned; nullptr for none). The right
    // button does not move the current row.
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const;

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    // Every mouse press in the grid, with the point in the grid's own coordinates.
    std::function<void(Qt::MouseButton, int x, int y)> OnMouseDown;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyboardSearch(const QString& search) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void CheckCol(int col) const;
    void CheckRow(int row) const;
    // Makes the row current in the view and selects it alone, without raising the click.
    void SelectRowInView(int row);
    // Sets the current row; raises the click when its number changed.
    void MoveCurrent(int row);
    void ApplyPalette();
    void RaiseClick();
    void RaiseMouseDown(Qt::MouseButton button, const QPoint& viewportPos);

    TStringGridModel* m_model;
    int m_row = 0;
    bool m_syncing = false;       // the grid itself is moving the view's current index
    bool m_inMousePress = false;  // a press raises its one click after Qt has moved the row
    QColor m_color;
    QColor m_fontColor;
    QColor m_fixedColor;
    QPointer<QMenu> m_popup;
};
