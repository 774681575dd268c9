/*
 * Shows a table whose row 0 is painted by the horizontal header and whose other rows the view
 * paints from a model, so grid row n is model row n - 1 throughout. The model holds the texts or
 * keys; the widget keeps its own current row number, m_row, in step with the view's current index.
 * Moves by the program go through SelectRowInView, which moves the view with m_syncing set, and
 * then MoveCurrent, which stores the number and raises the click. Moves by the user arrive in
 * currentChanged instead.
 */
#include "platform/ui/StringGrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/core/AsciiText.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"

namespace {

constexpr int kFontColor = 9628562;
// Both colours are in the $00BBGGRR form that DelphiColor takes: 4542783 is $45513F, so red 63,
// green 81, blue 69.
constexpr int kFixedColor = 4542783;
constexpr int kRowHeight = 15;
constexpr int kFontPixels = 11;
constexpr int kDefaultColWidth = 64;
constexpr int kTextMargin = 2;  // cell text starts 2 px in from the cell's left edge

void DrawCellText(QPainter* painter, const QRect& rect, const QColor& color, const QString& text)
{
    // A line break in the text is drawn as a space, and text too wide for the cell is cut off at
    // its edge.
    painter->setPen(color);
    painter->drawText(rect.adjusted(kTextMargin, 0, -kTextMargin, 0),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

// Paints row 0 from the grid's own cells: a fixed (header) row on the fixed colour while song
// rows follow; while it is the only row it is a plain row on the grid's colour.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(TStringGrid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {}

    // Row 0 is as high as every other row, whatever the style would ask for.
    QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), Height()}; }
    QSize minimumSizeHint() const override { return {0, Height()}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int col) const override
    {
        painter->fillRect(rect, m_grid->RowCount() > 1 ? m_grid->FixedColor() : m_grid->Color());
        DrawCellText(painter, rect, m_grid->FontColor(), ToQt(m_grid->Cells(col, 0)));
    }

private:
    int Height() const { return m_grid->DefaultRowHeight(); }
    TStringGrid* m_grid;
};

// Plain text in the font colour, the selection filled with the active highlight even when
// the grid has no focus; no focus frame (the whole row is the selection).
class TGridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell without calling the base paint, so whatever a cell needs has to be set here,
    // the font included. An unselected cell gets no fill and shows the background of the viewport.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->fillRect(option.rect,
                              option.palette.brush(QPalette::Active, QPalette::Highlight));
        }
        painter->setFont(option.font);
        // Text follows the grid's font colour because ApplyPalette writes it into the palette;
        // HighlightedText is not touched there and keeps the inherited value.
        DrawCellText(painter, option.rect,
                     option.palette.color(QPalette::Active,
                                          selected ? QPalette::HighlightedText : QPalette::Text),
                     index.data(Qt::DisplayRole).toString());
    }
};

}  // namespace

// Rows 1.. of the grid as model rows 0..; row 0 is kept apart and painted by the header.
class TStringGridModel : public QAbstractTableModel {
public:
    TStringGridModel(int colCount, QObject* parent)
        : QAbstractTableModel(parent), m_colCount(colCount), m_header(colCount)
    {
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is a cell, and the cells of a table have no children.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_colCount;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The other roles stay empty, so font, colours and alignment come from the view and the
        // delegate.
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const std::string cell = Cell(index.column(), index.row() + 1);
        return index.column() == m_pathColumn ? ShownPath(cell) : ToQt(cell);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < m_colCount) {
            return ToQt(m_header[section]);
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    int ColCount() const { return m_colCount; }
    int GridRowCount() const { return static_cast<int>(m_rows.size()) + 1; }

    // Takes grid rows and checks no range: callers must pass a column and row inside the grid, as
    // TStringGrid::Cells and SetCells make sure. A sourced row without a source, and an owned row
    // whose cells were never written, read as empty texts.
    std::string Cell(int col, int row) const
    {
        if (row == 0) return m_header[col];
        const TRow& r = m_rows[row - 1];
        if (r.key >= 0) return m_source ? m_source->Cell(col, r.key) : std::string();
        return col < static_cast<int>(r.cells.size()) ? r.cells[col] : std::string();
    }

    void SetCell(int col, int row, const std::string& text)
    {
        if (row == 0) {
            m_header[col] = text;
            emit headerDataChanged(Qt::Horizontal, col, col);
            return;
        }
        TRow& r = m_rows[row - 1];
        const bool wasSourced = r.key >= 0;
        // The cells are copied while the key is still set, because Cell reads them through it;
        // clearing the key first would copy empty texts. A row never written gets its full set of
        // cells here as well, so the write below stays in range.
        if (wasSourced || r.cells.empty()) {
            std::vector<std::string> cells(m_colCount);
            for (int c = 0; c < m_colCount; ++c) cells[c] = Cell(c, row);
            r.cells = std::move(cells);
            r.key = -1;
        }
        r.cells[col] = text;
        // A converted row is announced whole. With 5 columns, writing column 2 announces 0..4 for
        // a row that was sourced and 2..2 for one already owned.
        const int first = wasSourced ? 0 : col;
        const int last = wasSourced ? m_colCount - 1 : col;
        emit dataChanged(index(row - 1, first), index(row - 1, last), {Qt::DisplayRole});
    }

    int Key(int row) const { return row == 0 ? -1 : m_rows[row - 1].key; }

    // The count includes row 0 and must be at least 1. Going from 4 to 6 means 3 model rows become
    // 5, announced as an insertion of 3..4; going back removes 3..4. Qt requires the begin call
    // before the rows change and the end call after it.
    void SetGridRowCount(int count)
    {
        const int rows = count - 1;
        const int old = static_cast<int>(m_rows.size());
        if (rows > old) {
            beginInsertRows({}, old, rows - 1);
            m_rows.resize(rows);
            endInsertRows();
        } else if (rows < old) {
            beginRemoveRows({}, rows, old - 1);
            m_rows.resize(rows);
            endRemoveRows();
        }
    }

    void SetSourceRows(std::vector<int> keys)
    {
        // A reset makes the view drop its current index and selection, so the caller has to set
        // both again. The same key may occur more than once; each such row then shows the same
        // entry.
        beginResetModel();
        m_rows.clear();
        m_rows.resize(keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) m_rows[i].key = keys[i];
        endResetModel();
    }

    // Emits no model signal, so the caller has to repaint the view, as TStringGrid::SetSource
    // does.
    void SetSource(const TGridSource* source) { m_source = source; }
    void SetPathColumn(int col)
    {
        m_pathColumn = col;
        // Without rows there is no valid index to announce, and nothing on show to decode anew.
        if (!m_rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, m_colCount - 1));
    }
    int PathColumn() const { return m_pathColumn; }
    const TGridSource* Source() const { return m_source; }

private:
    // key >= 0: a sourced row. key -1: an owned row; no cells yet means all cells empty, so
    // that growing the grid costs nothing per cell.
    struct TRow {
        int key = -1;
        std::vector<std::string> cells;
    };

    int m_colCount;
    std::vector<std::string> m_header;
    std::vector<TRow> m_rows;
    const TGridSource* m_source = nullptr;
    int m_pathColumn = -1;
};

// A column count below 1 counts as 1. The model starts without rows, which matches m_row starting
// at 0. Model, header and delegate are children of the grid and are deleted with it.
TStringGrid::TStringGrid(int colCount, QWidget* parent)
    : QTableView(parent),
      m_model(new TStringGridModel(std::max(colCount, 1), this)),
      m_color(Qt::black),
      m_fontColor(DelphiColor(kFontColor)),
      m_fixedColor(DelphiColor(kFixedColor))
{
    auto* header = new TGridHeader(this);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Lets a column shrink to 0 px; the style's own minimum would apply otherwise.
    header->setMinimumSectionSize(0);
    header->setDefaultSectionSize(kDefaultColWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    setHorizontalHeader(header);

    // Uniform rows that never measure their contents: the view lays out 50,000 rows in
    // constant time.
    verticalHeader()->hide();
    // Lifts the style's minimum row height, which may be larger than the height wanted here.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);

    setModel(m_model);
    setItemDelegate(new TGridCellDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);  // Tab leaves the grid instead of walking its cells
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QFont font("Arial");
    font.setPixelSize(kFontPixels);
    font.setBold(true);
    setFont(font);
    ApplyPalette();
}

TStringGrid::~TStringGrid() = default;

int TStringGrid::ColCount() const
{
    return m_model->ColCount();
}

int TStringGrid::RowCount() const
{
    return m_model->GridRowCount();
}

void TStringGrid::CheckCol(int col) const
{
    if (col < 0 || col >= ColCount()) {
        throw Exception("Grid column " + IntToStr(col) + " is outside 0.." +
                        IntToStr(ColCount() - 1));
    }
}

void TStringGrid::CheckRow(int row) const
{
    if (row < 0 || row >= RowCount()) {
        throw Exception("Grid row " + IntToStr(row) + " is outside 0.." + IntToStr(RowCount() - 1));
    }
}

// Changes the model first, then works out where the current row belongs. With 5 rows and row 4
// current, a count of 3 gives row 2 and a count of 1 gives row 0; growing from 1 to 5 gives row 1.
void TStringGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    const int old = RowCount();
    if (count == old) return;
    {
        // Qt moves its current index by itself when that row is removed. The flag keeps
        // currentChanged from taking this for a move by the user and raising a click for it.
        QScopedValueRollback<bool> guard(m_syncing, true);
        m_model->SetGridRowCount(count);
    }
    // The header's background depends on whether row 0 is alone, so it needs repainting just when
    // that changes.
    if ((old == 1) != (count == 1)) horizontalHeader()->viewport()->update();
    int row = m_row;
    if (count == 1) {
        row = 0;
    } else if (row == 0) {
        row = 1;
    } else {
        row = std::min(row, count - 1);
    }
    // The view moves before the number does: MoveCurrent raises the click, and its handler must
    // find the new row already selected. If the number stays, the view's selection is left as it
    // is.
    if (row != m_row) {
        SelectRowInView(row);
        MoveCurrent(row);
    }
}

std::string TStringGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
    return m_model->Cell(col, row);
}

void TStringGrid::SetCells(int col, int row, const std::string& text)
{
    CheckCol(col);
    CheckRow(row);
    m_model->SetCell(col, row, text);
    if (row == 0) horizontalHeader()->viewport()->update();
}

int TStringGrid::Row() const
{
    return m_row;
}

void TStringGrid::SetRow(int row)
{
    const bool valid = RowCount() == 1 ? row == 0 : row >= 1 && row < RowCount();
    if (!valid) {
        throw Exception("Grid row " + IntToStr(row) + " cannot be the current row (rows " +
                        (RowCount() == 1 ? std::string("0") : "1.." + IntToStr(RowCount() - 1)) +
                        ")");
    }
    // Returns before touching the view, so a block of several rows stays selected when its current
    // row is set again.
    if (row == m_row) return;
    SelectRowInView(row);
    // Row 0 has no model index to scroll to. Scrolling comes before the click, so the handler
    // finds the row in view.
    if (row > 0) scrollTo(m_model->index(row - 1, 0));
    MoveCurrent(row);
}

// Starts from the current row, so the result is never below it in the grid, even if the view has
// nothing selected. A model range of 1..3 with row 4 current gives 2.
int TStringGrid::SelectionTop() const
{
    if (m_row == 0) return 0;
    int top = m_row;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        top = std::min(top, range.top() + 1);
    }
    return top;
}

// Mirrors SelectionTop: the same model range of 1..3 gives 4, and without a selection the current
// row is the answer.
int TStringGrid::SelectionBottom() const
{
    if (m_row == 0) return 0;
    int bottom = m_row;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        bottom = std::max(bottom, range.bottom() + 1);
    }
    return bottom;
}

void TStringGrid::SetSource(const TGridSource* source)
{
    m_model->SetSource(source);
    viewport()->update();
}

const TGridSource* TStringGrid::Source() const
{
    return m_model->Source();
}

void TStringGrid::SetSourceRows(std::vector<int> keys)
{
    // A key of -1 marks an owned row in the model, so a negative key could not be told from one.
    // Checking all of them before the reset is what leaves the grid unchanged on a throw.
    for (int key : keys) {
        if (key < 0) throw Exception("Grid row key " + IntToStr(key) + " is negative");
    }
    const int old = RowCount();
    {
        QScopedValueRollback<bool> guard(m_syncing, true);
        m_model->SetSourceRows(std::move(keys));
    }
    if (old != RowCount()) horizontalHeader()->viewport()->update();
    const int row = RowCount() > 1 ? 1 : 0;
    // Done even if row 1 was current before, unlike in SetRowCount, because the reset took the
    // view's current index and selection away.
    SelectRowInView(row);
    scrollToTop();
    MoveCurrent(row);
}

int TStringGrid::RowKey(int row) const
{
    CheckRow(row);
    return m_model->Key(row);
}

int TStringGrid::ColWidths(int col) const
{
    CheckCol(col);
    return horizontalHeader()->sectionSize(col);
}

void TStringGrid::SetColWidths(int col, int width)
{
    CheckCol(col);
    horizontalHeader()->resizeSection(col, std::max(width, 0));
}

int TStringGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

// The header takes its height from this value through its size hint, so the layout must be worked
// out again or row 0 would keep the old height. A height below 1 counts as 1.
void TStringGrid::SetDefaultRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TStringGrid::SetPathColumn(int col)
{
    if (col != -1) CheckCol(col);
    m_model->SetPathColumn(col);
}

int TStringGrid::PathColumn() const
{
    return m_model->PathColumn();
}

void TStringGrid::SetColor(const QColor& color)
{
    m_color = color;
    ApplyPalette();
}

void TStringGrid::SetFontColor(const QColor& color)
{
    m_fontColor = color;
    ApplyPalette();
}

void TStringGrid::SetFixedColor(const QColor& color)
{
    m_fixedColor = color;
    // The header reads this colour from the grid when it paints, so it needs a repaint but no new
    // palette.
    horizontalHeader()->viewport()->update();
}

// Starts from the present palette, so roles not named here, such as the highlight, keep their
// values. The three groups get equal colours so that the grid looks the same without focus or when
// disabled.
void TStringGrid::ApplyPalette()
{
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, m_color);
        pal.setColor(group, QPalette::Window, m_color);
        pal.setColor(group, QPalette::Button, m_color);
        pal.setColor(group, QPalette::Text, m_fontColor);
    }
    setPalette(pal);
    horizontalHeader()->setPalette(pal);
    // The scroll bars keep the application's look, the one of the tree beside the grid: on
    // the grid's colours they would be black on black, with no visible position.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        QPalette plain = QApplication::palette(bar);
        plain.setResolveMask(~QPalette::ResolveMask(0));  // nothing inherited from the grid
        bar->setPalette(plain);
    }
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void TStringGrid::SetPopupMenu(QMenu* menu)
{
    // Held by a QPointer: a menu deleted elsewhere reads as nullptr, and the right button then
    // opens nothing.
    m_popup = menu;
}

QMenu* TStringGrid::PopupMenu() const
{
    return m_popup;
}

void TStringGrid::SelectRowInView(int row)
{
    QScopedValueRollback<bool> guard(m_syncing, true);
    if (row <= 0) {
        // Row 0 is not in the model, so being on it means that the view has neither a current
        // index nor a selection.
        selectionModel()->clear();
        return;
    }
    // Keeps the current column; without a current index that column is -1, and column 0 is taken.
    const QModelIndex index = m_model->index(row - 1, std::max(currentIndex().column(), 0));
    // The view's own setCurrentIndex also restarts the anchor of shift-click and
    // shift+arrow selection at this row (selectionCommand below makes it select the row
    // alone whatever modifier keys are held).
    setCurrentIndex(index);
}

void TStringGrid::MoveCurrent(int row)
{
    const int old = m_row;
    // Stored before the click, so the handler reads the new row, and setting that same row again
    // from the handler does nothing.
    m_row = row;
    if (row != old) RaiseClick();
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_syncing || !current.isValid()) return;
    const int row = current.row() + 1;
    // A move between columns of the same row, as with the left and right arrow keys, raises no
    // click.
    if (row == m_row) return;
    m_row = row;
    // During a mouse press the click is left to mousePressEvent; raising it here too would give
    // two for one press.
    if (!m_inMousePress) RaiseClick();
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton) {
        // Looked up before Qt handles the press, which may scroll another row under the point.
        const bool onRow = indexAt(pos).isValid();
        {
            QScopedValueRollback<bool> guard(m_inMousePress, true);
            QTableView::mousePressEvent(event);
        }
        // Raised after m_inMousePress is back to false, so that currentChanged does not swallow
        // the click of a row change made while the handler runs.
        if (onRow) RaiseClick();
    } else {
        event->accept();  // other buttons leave the current row alone
    }
    // Comes after the click, and also for presses on the empty area below the rows.
    RaiseMouseDown(button, pos);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here and not to mousePressEvent, so for other
    // buttons it is passed on as a plain press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The second press of a double click on another row than the first one moves there
    // first, like any press.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() + 1 != m_row) {
        mousePressEvent(event);
    } else {
        RaiseMouseDown(event->button(), event->position().toPoint());
    }
    if (OnDblClick) CallHandler(std::function<void()>(OnDblClick));
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once, without waiting for a choice. The event is accepted even without a
    // menu, so it does not travel on to the parent widget.
    if (m_popup) m_popup->popup(event->globalPos());
    event->accept();
}

// Typing letters does not jump between rows.
void TStringGrid::keyboardSearch(const QString&) {}

QItemSelectionModel::SelectionFlags TStringGrid::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    // A move by the program selects its row alone; Qt would otherwise consult the modifier
    // keys held at that moment.
    if (m_syncing && !event) {
        return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

void TStringGrid::RaiseClick()
{
    // Passes a copy, so a handler may replace or clear OnClick while it runs.
    if (OnClick) CallHandler(std::function<void()>(OnClick));
}

void TStringGrid::RaiseMouseDown(Qt::MouseButton button, const QPoint& viewportPos)
{
    if (!OnMouseDown) return;
    // Mouse positions count from the viewport, which starts below the header. With the default row
    // height, a press at the viewport's top edge is therefore reported with y at 15 or more.
    const QPoint pos = viewport()->mapTo(this, viewportPos);
    auto handler = OnMouseDown;
    CallHandler([&] { handler(button, pos.x(), pos.y()); });
}
