// The playlist panel and its name panel: playlists are created, filled from the music list's
// selected block, emptied song by song and deleted here. The files themselves are written by
// player/rules/PlaylistFile.h; this file only decides what to write and refills the panel.
#include "player/Cantoviamain.h"

#include "platform/core/FileSystem.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/QtText.h"
#include "player/Colors.h"
#include "player/rules/ArtistTree.h"
#include "player/rules/MusicList.h"
#include "player/rules/PlaylistFile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int PlaylistPanelHeight = 200;
constexpr int DesignClientWidth = 594;
constexpr int TitlePanelHeight = 26;
constexpr int NamePanelHeight = 30;
constexpr int NamesItemHeight = 16;
constexpr int SplitterWidth = 2;
constexpr int ColumnCount = 6;
constexpr int FileColumn = 5;
const char* const ColumnTitles[ColumnCount] = {"ARTIST", "SONG",  "LYRICS",
                                               "ALBUM",  "TRACK", "FILE"};

// --- look ---

enum class TGlyph { Plus, Minus, Cross, Tick };

// A 16 x 16 picture for the flat buttons, drawn so it reads on the button face.
QPixmap GlyphPicture(TGlyph glyph)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 128, 0), red(176, 0, 0);
    painter.setPen(QPen(glyph == TGlyph::Plus || glyph == TGlyph::Tick ? green : red, 2.5,
                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (glyph) {
        case TGlyph::Plus:
            painter.drawLine(QPointF(8, 3), QPointF(8, 13));
            painter.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case TGlyph::Minus:
            painter.drawLine(QPointF(3, 8), QPointF(13, 8));
            break;
        case TGlyph::Cross:
            painter.drawLine(QPointF(4, 4), QPointF(12, 12));
            painter.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case TGlyph::Tick:
            painter.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
            break;
    }
    return pixmap;
}

// A flat button with a picture; it takes no keyboard focus, so pressing OK leaves the typing
// place in the name box.
QPushButton* FlatButton(QWidget* parent, int left, int top, int width, const char* caption,
                        const char* hint, TGlyph glyph)
{
    auto* button = new QPushButton(QIcon(GlyphPicture(glyph)), caption, parent);
    SetBounds(button, left, top, width, 24);
    button->setFlat(true);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::NoFocus);
    if (hint) button->setToolTip(hint);
    return button;
}

// Every item of the names list is 16 px high, whatever the style would ask for.
class TFixedItemHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), NamesItemHeight};
    }
};

// A press on the name that is selected already changes no selection, yet the click fills
// the grid anew like every choice: the press notes whether it fell on the selected item
// before the list handles it.
class TSelectedItemPress : public QObject {
public:
    explicit TSelectedItemPress(QListWidget* list) : QObject(list), list_(list)
    {
        list->viewport()->installEventFilter(this);
    }
    bool OnSelectedItem() const { return onSelected_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            const QListWidgetItem* item = list_->itemAt(press->position().toPoint());
            onSelected_ = press->button() == Qt::LeftButton && item && item->isSelected();
        }
        return false;
    }

private:
    QListWidget* list_;
    bool onSelected_ = false;
};

// --- the panel's state ---

// Each item of the names list shows the playlist's name as the file system spells it and
// keeps the name of the file it was listed from, so the file opened, added to and deleted
// is that one (the listing ignores letter case).
constexpr int ListedFileRole = Qt::UserRole;

struct TListedPlaylist {
    std::string name;  // the name's bytes, as listed
    std::string file;  // the file it addresses
};

void AddListedItem(QListWidget* list, const std::string& listedFile)
{
    auto* item = new QListWidgetItem(ShownPath(PlaylistNameOf(listedFile)), list);
    item->setData(ListedFileRole, QByteArray::fromStdString(listedFile));
}

std::string ListedFileOfItem(const QListWidgetItem* item)
{
    return item->data(ListedFileRole).toByteArray().toStdString();
}

std::string NameOfItem(const QListWidgetItem* item)
{
    return PlaylistNameOf(ListedFileOfItem(item));
}

// The selected item of the names list; none while the list is empty or nothing is selected.
std::optional<TListedPlaylist> SelectedPlaylist()
{
    const QList<QListWidgetItem*> items = MainForm->PlaylistListBox->selectedItems();
    if (items.isEmpty()) return std::nullopt;
    const QListWidgetItem* item = items.front();
    return TListedPlaylist{NameOfItem(item),
                           PlaylistFileOfListed(MainForm->ProgramDir, ListedFileOfItem(item))};
}

std::string PlaylistFileOf(const std::string& name)
{
    return PlaylistFileName(MainForm->ProgramDir, name);
}

// The grids' click shows SongGrid's row; refilling the playlist grid is no click, so the
// handler is set aside while the rows are rebuilt (and put back whatever happens).
class TClickDetached {
public:
    explicit TClickDetached(TStringGrid* grid) : grid_(grid), saved_(std::move(grid->OnClick))
    {
        grid_->OnClick = nullptr;
    }
    ~TClickDetached() { grid_->OnClick = std::move(saved_); }
    TClickDetached(const TClickDetached&) = delete;
    TClickDetached& operator=(const TClickDetached&) = delete;

private:
    TStringGrid* grid_;
    std::function<void()> saved_;
};

void WriteHeaderRow(TStringGrid* grid)
{
    for (int col = 0; col < ColumnCount; ++col) grid->SetCells(col, 0, ColumnTitles[col]);
    grid->SetFixedColor(Colors::HeaderRow);
}

// Selects the name from the program: no fill runs (only the user's choice fills the grid).
void SelectNameQuietly(const std::optional<std::string>& name)
{
    QListWidget* list = MainForm->PlaylistListBox;
    const QSignalBlocker quiet(list);
    list->clearSelection();
    list->setCurrentItem(nullptr);
    if (!name) return;
    for (int i = 0; i < list->count(); ++i) {
        if (NameOfItem(list->item(i)) == *name) {
            list->setCurrentRow(i);
            list->item(i)->setSelected(true);
            return;
        }
    }
}

// The playlist whose node is selected in the tree, if a playlist node is selected.
std::optional<std::string> PlaylistSelectedInTree()
{
    const TTreeNode* node = MainForm->SongTree->Selected();
    if (!node) return std::nullopt;
    const TTreeNode* parent = TTreeView::Parent(node);
    if (!parent || TTreeView::Text(parent) != PlaylistsText) return std::nullopt;
    return TTreeView::Text(node);
}

// Why a typed name cannot become a playlist file, or nothing when it can. The name becomes
// a file name in the Playlists folder: a separator would reach another folder, and a "."
// would make a file that lists under the text before the dot, so that the playlist could
// never be opened, filled or deleted again.
std::optional<std::string> RefusalOfName(const std::string& name)
{
    if (name.empty()) return "Please enter a name for new playlist.";
    if (name.find_first_of("/\\") != std::string::npos)
        return "A playlist name cannot contain \"/\" or \"\\\".";
    if (name.find('.') != std::string::npos) return "A playlist name cannot contain \".\".";
    return std::nullopt;
}

void Warn(const std::string& text)
{
    Dialogs().MessageDlg(text, TMsgDlgType::mtWarning, TMsgDlgButtons::mbOK);
}

}  // namespace

void TMainForm::CreatePlaylistPanel()
{
    PlaylistPanel = new TPanel(this);
    PlaylistPanel->resize(DesignClientWidth, PlaylistPanelHeight);
    PlaylistPanel->hide();
    PlaylistPanel->SetAlign(TAlign::alBottom);

    // Title row: the names' buttons over the names list, the songs' buttons over the songs.
    PlayListTitlePanel = new TPanel(PlaylistPanel);
    PlayListTitlePanel->resize(DesignClientWidth, TitlePanelHeight);
    PlayListTitlePanel->SetAlign(TAlign::alTop);
    QWidget* title = PlayListTitlePanel;
    Label3 = new TLabel(title, 6, 4);
    Label3->SetFontSpec("Arial", 16, true);
    Label3->SetTextColor(Colors::Black);
    Label3->SetCaption("Playlists");
    AddPlaylistButton = FlatButton(title, 82, 1, 56, "Add", "Add New Playlist", TGlyph::Plus);
    DeletePlaylistButton =
        FlatButton(title, 138, 1, 62, "Delete", "Delete Playlist", TGlyph::Minus);
    AddSongButton = FlatButton(title, 204, 1, 136, "Add Song to Playlist",
                               "Add Song(s) to Playlist", TGlyph::Plus);
    DeleteSongButton = FlatButton(title, 340, 1, 96, "Delete Song", nullptr, TGlyph::Minus);
    PlayListCloseButton =
        FlatButton(title, DesignClientWidth - 70, 1, 66, "Close", nullptr, TGlyph::Cross);
    PlayListTitlePanel->AnchorRight(PlayListCloseButton);

    // Names on the left, songs on the right, the border between them movable.
    Splitter2 = new QSplitter(Qt::Horizontal, PlaylistPanel);
    Splitter2->setHandleWidth(SplitterWidth);
    Splitter2->setChildrenCollapsible(false);

    PlayListLeftPanel = new TPanel(Splitter2);
    PlayListNamePanel = new TPanel(PlayListLeftPanel);
    PlayListNamePanel->resize(200, NamePanelHeight);
    PlayListNamePanel->hide();
    PlayListNamePanel->SetAlign(TAlign::alTop);
    PlaylistName = new QLineEdit(PlayListNamePanel);
    SetBounds(PlaylistName, 4, 5, 146, 20);
    PlaylistNameOkButton = FlatButton(PlayListNamePanel, 152, 3, 22, "", "OK", TGlyph::Tick);
    PlayListNameCancelButton =
        FlatButton(PlayListNamePanel, 175, 3, 22, "", "Cancel", TGlyph::Cross);

    PlaylistListBox = new QListWidget(PlayListLeftPanel);
    PlaylistListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    PlaylistListBox->setFont(ArialBold(13));
    PlaylistListBox->setItemDelegate(new TFixedItemHeight(PlaylistListBox));
    PlaylistListBox->setUniformItemSizes(true);
    QPalette names = PlaylistListBox->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        names.setColor(group, QPalette::Base, Colors::Black);
        names.setColor(group, QPalette::Text, Colors::SongGreen);
    }
    PlaylistListBox->setPalette(names);
    SetAlignOf(PlaylistListBox, TAlign::alClient);

    PlayListGrid = new TStringGrid(ColumnCount, Splitter2);
    WriteHeaderRow(PlayListGrid);
    PlayListGrid->SetPathColumn(ColumnCount - 1);  // FILE
    Splitter2->addWidget(PlayListLeftPanel);
    Splitter2->addWidget(PlayListGrid);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({200, DesignClientWidth - 200 - SplitterWidth});
    SetAlignOf(Splitter2, TAlign::alClient);

    const struct {
        QPushButton* button;
        void (TMainForm::*handler)();
    } wiring[] = {
        {AddPlaylistButton, &TMainForm::AddPlaylistButtonClick},
        {DeletePlaylistButton, &TMainForm::DeletePlaylistButtonClick},
        {AddSongButton, &TMainForm::AddSongButtonClick},
        {DeleteSongButton, &TMainForm::DeleteSongButtonClick},
        {PlayListCloseButton, &TMainForm::PlayListCloseButtonClick},
        {PlaylistNameOkButton, &TMainForm::PlaylistNameOkButtonClick},
        {PlayListNameCancelButton, &TMainForm::PlayListNameCancelButtonClick},
    };
    for (const auto& w : wiring) {
        connect(w.button, &QPushButton::clicked, this, [this, handler = w.handler] {
            CallHandler([this, handler] { (this->*handler)(); });
        });
    }
    // The user's choice (mouse or keyboard); the program's own selections are made quietly.
    connect(PlaylistListBox, &QListWidget::itemSelectionChanged, this,
            [this] { CallHandler([this] { PlaylistListBoxClick(); }); });
    const auto* press = new TSelectedItemPress(PlaylistListBox);
    connect(PlaylistListBox, &QListWidget::itemClicked, this, [this, press] {
        if (press->OnSelectedItem()) CallHandler([this] { PlaylistListBoxClick(); });
    });
    PlayListGrid->OnClick = [this] { SongGridClick(); };
    PlayListGrid->OnDblClick = [this] { SongGridDblClick(); };
}

void TMainForm::AddEditPlaylists1Click()
{
    ShowBottomPanel(PlaylistPanel);
    // The playlist's songs line up under the music list.
    const int leftWidth = SongTree->width();
    Splitter2->setSizes({leftWidth, std::max(0, Splitter2->width() - leftWidth - SplitterWidth)});
    for (int col = 0; col < ColumnCount; ++col)
        PlayListGrid->SetColWidths(col, SongGrid->ColWidths(col));
    FitToWorkArea();
    LoadPlaylistNames();
}

void LoadPlaylistNames()
{
    TMainForm& form = *MainForm;
    {
        const QSignalBlocker quiet(form.PlaylistListBox);
        form.PlaylistListBox->clear();
    }
    WriteHeaderRow(form.PlayListGrid);
    const std::vector<std::string> files = ListPlaylistFiles(form.ProgramDir);
    {
        const QSignalBlocker quiet(form.PlaylistListBox);
        for (const auto& file : files) AddListedItem(form.PlaylistListBox, file);
    }
    std::optional<std::string> chosen;
    if (!files.empty()) chosen = PlaylistNameOf(files.front());
    if (auto inTree = PlaylistSelectedInTree()) chosen = std::move(inTree);
    SelectNameQuietly(chosen);
    form.PlaylistListBoxClick();
}

void TMainForm::PlaylistListBoxClick()
{
    const TClickDetached quiet(PlayListGrid);
    PlayListGrid->SetRowCount(1);
    WriteHeaderRow(PlayListGrid);
    const auto playlist = SelectedPlaylist();
    if (!playlist) return;

    const std::vector<std::string> lines = ReadPlaylist(playlist->file);
    const std::vector<TPlaylistRow> rows = PlaylistRows(Library, lines);
    if (rows.empty()) return;
    PlayListGrid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const int entry = rows[i].Entry;
        const std::string* cells[ColumnCount] = {&Library.Artists[entry],   &Library.Titles[entry],
                                                 &Library.HasLyrics[entry], &Library.Albums[entry],
                                                 &Library.Tracks[entry],    &lines[rows[i].Line]};
        for (int col = 0; col < ColumnCount; ++col) PlayListGrid->SetCells(col, row, *cells[col]);
    }
    PlayListGrid->SetRow(1);
    PlayListGrid->scrollToTop();
}

void TMainForm::AddSongButtonClick()
{
    const auto playlist = SelectedPlaylist();
    if (!playlist) return;
    std::vector<std::string> files;
    for (int row = std::max(SongGrid->SelectionTop(), 1); row <= SongGrid->SelectionBottom(); ++row)
        files.push_back(SongGrid->Cells(FileColumn, row));
    AppendPlaylistLines(playlist->file, files);
    PlaylistListBoxClick();
}

void TMainForm::DeleteSongButtonClick()
{
    const auto playlist = SelectedPlaylist();
    if (!playlist || PlayListGrid->Row() == 0) return;
    const int row = PlayListGrid->Row();
    const std::string file = PlayListGrid->Cells(FileColumn, row);
    DeletePlaylistLines(playlist->file, file);
    PlaylistListBoxClick();
    if (PlayListGrid->RowCount() > 1)
        PlayListGrid->SetRow(std::min(row, PlayListGrid->RowCount() - 1));
}

void TMainForm::AddPlaylistButtonClick()
{
    PlayListNamePanel->show();
    NewPlaylist = true;
    PlaylistName->setFocus();
}

void TMainForm::PlaylistNameOkButtonClick()
{
    if (!NewPlaylist) return;
    const std::string name = FromQt(PlaylistName->text());
    if (auto refusal = RefusalOfName(name)) {
        Warn(*refusal);
        return;
    }
    const std::string file = PlaylistFileOf(name);
    if (FileExists(file)) {
        Warn("Playlist already exists. Enter a different name.");
        return;
    }
    CreatePlaylistFile(file);
    PlayListNamePanel->hide();
    LoadPlaylistNames();
}

void TMainForm::PlayListNameCancelButtonClick()
{
    PlaylistName->clear();
    PlayListNamePanel->hide();
    NewPlaylist = false;
}

void TMainForm::DeletePlaylistButtonClick()
{
    const auto playlist = SelectedPlaylist();
    if (!playlist) return;
    const TBoxText question =
        TBoxText("Delete Playlist: ").Path(playlist->name).Text("\rAre you sure?");
    if (Dialogs().MessageDlg(question, TMsgDlgType::mtConfirmation, TMsgDlgButtons::mbYesNo) !=
        TModalResult::mrYes)
        return;
    RemovePlaylistFile(playlist->file);  // a file that stays is not reported
    LoadPlaylistNames();
}

void TMainForm::PlayListCloseButtonClick()
{
    HideBottomPanel(PlaylistPanel);
    RefreshMusicList();  // new and deleted playlists show in the tree
}
