// The main window's components and their places: the control panel, the tree and music list,
// the lyrics panel and the menus. The playlist and record panels fill themselves in their files.
#include "player/Cantoviamain.h"
#include "player/Colors.h"
#include "resources/Artwork.h"

namespace {
// Titles and widths pair up by column index, and the grid is built with 6 columns to match, so a
// column added here needs a width and a new count too. The file name must stay in column 5:
// RefreshMusicList reads that cell to find the current song again after a rebuild.
const char* const ColumnTitles[] = {"ARTIST", "SONG", "LYRICS", "ALBUM", "TRACK", "FILE"};
const int ColumnWidths[] = {128, 157, 44, 170, 41, 361};
// The control panel is laid out for the client width of a 602 px window; the pieces on the
// right keep their distance to the right edge from there.
constexpr int DesignClientWidth = 594;

// The image takes its size from the pixmap, so callers give only a position.
TImage* Picture(QWidget* parent, int left, int top, const QPixmap& pixmap)
{
    auto* image = new TImage(parent, left, top, pixmap.width(), pixmap.height());
    image->SetPicture(pixmap);
    return image;
}

TLabel* DisplayLabel(QWidget* parent, int left, int top, int pixelSize, const QColor& color)
{
    auto* label = new TLabel(parent, left, top);
    label->SetFontSpec("Arial", pixelSize, true);
    label->SetTextColor(color);
    label->SetBackground(Colors::Black);
    return label;
}

// Checkable is set before the check state, since a tick has meaning only on a checkable action.
QAction* Item(QMenu* menu, const char* caption, bool checkable = false, bool checked = false)
{
    QAction* action = menu->addAction(caption);
    action->setCheckable(checkable);
    action->setChecked(checked);
    return action;
}
}  // namespace

void TMainForm::CreateMenus()
{
    MainMenu1 = new QMenuBar(this);
    File1 = MainMenu1->addMenu("&File");
    SearchPath1 = Item(File1, "Find Music Files");
    AddEditPlaylists1 = Item(File1, "Add/Edit Playlists");
    DownloadLyricsMenu = Item(File1, "Download Lyrics");
    DownloadLyricsMenu->setToolTip("Search the lyrics server for lyrics files");
    // Qt menus leave the tooltips of their actions hidden unless this is switched on, so the hint
    // set on the download item would not appear without it.
    File1->setToolTipsVisible(true);
    File1->addSeparator();
    Exit1 = Item(File1, "E&xit");

    View1 = MainMenu1->addMenu("View");
    ViewMusicList = Item(View1, "Music List", true, true);
    View1->addSeparator();
    PanelView = Item(View1, "Lyrics Small Window", true, true);
    ViewFullScreen = Item(View1, "Lyrics Full Screen", true, false);
    BannerView = Item(View1, "Lyrics Ticker", true, true);
    View1->addSeparator();
    RecordLyrics1 = Item(View1, "Record Lyrics", true, false);
    View1->addSeparator();
    RefreshMenu = Item(View1, "Refresh");
    RefreshMenu->setShortcut(QKeySequence(Qt::Key_F5));

    Help1 = MainMenu1->addMenu("Help");
    OnlineHelp1 = Item(Help1, "Online User's Guide");
    SetMenuBar(MainMenu1);

    // Has to exist before CreateSongListPanel runs, which hands this pointer to the tree and the
    // grid.
    SongPopup = new QMenu(this);
    EditTags1 = Item(SongPopup, "Edit Track Info");
    AddtoPlaylistMenu = Item(SongPopup, "Edit Playlists");
    AddtoPlaylistMenu->setVisible(false);
    DownloadLyrics1 = Item(SongPopup, "Download Lyrics");
}

// Builds the panel at its design width with fixed coordinates, anchors the right-hand pieces, and
// only then aligns the panel to the window. Pieces created later lie over earlier ones, so the
// order of creation matters where they overlap.
void TMainForm::CreateControlPanel()
{
    ControlPanel = new TPanel(this, Colors::Black);
    // The size comes first because the right anchors are measured from it: Image1 at 585 lies 594
    // - 585 = 9 px from the right edge.
    ControlPanel->resize(DesignClientWidth, 110);
    QWidget* p = ControlPanel;

    LeftImage = Picture(p, 0, 0, Artwork::FrameLeft(110));
    ImageTop = Picture(p, 1, 1, Artwork::FrameTop(1024));
    ImageBottom = Picture(p, 3, 101, Artwork::FrameBottom(1024));
    Image1 = Picture(p, 585, 0, Artwork::FrameRight(110));
    // The backing spans 8 to 8 + 174 = 182, one pixel past the start of its end cap at 181, so no
    // gap shows between them. Shape2 likewise ends at 441 + 145 = 586, one pixel under the right
    // frame at 585.
    Shape1 = new TShape(p, 8, 72, 174, 31, Colors::Backing);
    Image2 = Picture(p, 181, 70, Artwork::BackingEndCap());
    Image3 = Picture(p, 428, 70, Artwork::BackingStartCap());
    Shape2 = new TShape(p, 441, 72, 145, 31, Colors::Backing);

    Label1 = new TLabel(p, 204, 17, "Song");
    Label2 = new TLabel(p, 205, 41, "Artist");
    for (TLabel* caption : {Label1, Label2}) {
        caption->setFont(DefaultFont());
        // The text is set again after the font change, because the constructor received it under
        // the earlier font.
        caption->SetCaption(caption->Caption());
        caption->SetTextColor(Colors::CaptionYellow);
    }
    SongDisplay = DisplayLabel(p, 240, 11, 21, Colors::SongGreen);
    ArtistDisplay = DisplayLabel(p, 240, 35, 21, Colors::SongGreen);

    // Sponsor image and download status.
    AdImage = new TImage(p, 9, 10, 180, 60);
    AdImage->setAlignment(Qt::AlignCenter);
    AdImage->setCursor(Qt::PointingHandCursor);
    InternetStatusLabel = new TLabel(p, 236, 60);
    InternetStatusLabel->setFont(DefaultFont());
    InternetStatusLabel->SetTextColor(Colors::CaptionYellow);

    // Transport row, left to right.
    struct Button {
        // Points at the form's own member, so the loop below stores each new image straight into
        // PrevBtn, PlayButton and the rest.
        TImage** image;
        Artwork::Transport picture;
        const char* hint;
        int left;
    };
    // Neighbouring buttons are 26 px apart, from 12 to 168.
    const Button buttons[] = {
        {&PrevBtn, Artwork::Transport::Previous, "Previous", 12},
        {&ReverseButton, Artwork::Transport::Rewind, "Rewind", 38},
        {&PlayButton, Artwork::Transport::Play, "Play", 64},
        {&PauseBtn, Artwork::Transport::Pause, "Pause", 90},
        {&StopBtn, Artwork::Transport::Stop, "Stop", 116},
        {&FastFwdBtn, Artwork::Transport::FastForward, "Fast Fwd", 142},
        {&NextButton, Artwork::Transport::Next, "Next", 168},
    };
    for (const auto& b : buttons) {
        *b.image = Picture(p, b.left, 76, Artwork::TransportImage(b.picture));
        (*b.image)->SetStretch(true);
        (*b.image)->MakeButton(b.hint);
    }
    // Must follow the loop, as PauseBtn is null until then. Releasing a song for the tag editor
    // sets this tag to 0.
    PauseBtn->Tag = 1;

    // Time and progress row, under the song texts.
    SongTimeLabel = new TLabel(p, 236, 82, "0:00");
    SongLengthLabel = new TLabel(p, 378, 82, "0:00");
    for (TLabel* time : {SongTimeLabel, SongLengthLabel}) {
        time->setFont(DefaultFont());
        time->SetCaption(time->Caption());
        time->SetTextColor(Colors::CaptionYellow);
    }
    ProgressBack = Picture(p, 272, 79, Artwork::ProgressEmpty());
    // Lies exactly over the empty bar, so narrowing it uncovers the bar beneath; width 0 shows no
    // progress.
    Progress = Picture(p, 272, 79, Artwork::ProgressFull());

    // Volume slider: the track picture covers the panel, the thumb lies on it.
    VolumePanel = new TPanel(p, Colors::Backing);
    SetBounds(VolumePanel, 434, 76, 120, 23);
    VolumeImage = Picture(VolumePanel, 0, 0, Artwork::VolumeTrack());
    // Coordinates are relative to VolumePanel, so the thumb starts at 434 + 40 = 474 on the
    // control panel and moves along when that panel is anchored.
    VolumeThumb = Picture(VolumePanel, 40, 5, Artwork::VolumeThumb());
    VolumeThumb->setCursor(Qt::PointingHandCursor);
    // With tracking on, Qt reports moves even when no button is held, so a move alone does not
    // mean a drag.
    VolumeThumb->setMouseTracking(true);

    // Shuffle switch: the "on" image lies over the "off" image.
    ScrambleLabel = new TLabel(p, 513, 56, "Scramble:Off");
    ScrambleLabel->setFont(DefaultFont());
    ScrambleLabel->SetCaption(ScrambleLabel->Caption());
    ScrambleLabel->SetTextColor(Colors::CaptionYellow);
    ScrambleOffButton = Picture(p, 559, 76, Artwork::ScrambleOffImage());
    ScrambleOffButton->MakeButton("Scramble Mode");
    ScrambleOnButton = Picture(p, 558, 76, Artwork::ScrambleOnImage());
    ScrambleOnButton->MakeButton("Scramble Mode");

    // The frame strips lie over the backings' edges.
    for (QWidget* strip : std::initializer_list<QWidget*>{LeftImage, ImageTop, ImageBottom, Image1}) strip->raise();

    // A piece left out here would keep its left position when the window widens. On a panel 794 px
    // wide, Image1 goes from 585 to 785. The volume track and thumb are absent because they are
    // children of VolumePanel.
    for (QWidget* right : std::initializer_list<QWidget*>{Image1, Image3, Shape2, VolumePanel, ScrambleLabel,
                                                          ScrambleOffButton, ScrambleOnButton})
        ControlPanel->AnchorRight(right);
    // Aligned last: the anchors above keep their distances from the design width.
    ControlPanel->SetAlign(TAlign::alTop);
}

void TMainForm::CreateSongListPanel()
{
    SongListPanel = new TPanel(this);
    SongListPanel->SetAlign(TAlign::alClient);
    Splitter1 = new QSplitter(Qt::Horizontal, SongListPanel);
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);

    SongTree = new TTreeView(Splitter1);
    SongTree->setMinimumWidth(5);
    SongTree->SetImages({QIcon(Artwork::TreeDrive()), QIcon(Artwork::TreePerson()), QIcon(Artwork::TreeDisc()),
                         QIcon(Artwork::TreeNote())});
    SongTree->AddRoot("All Files", 0);
    TreeImages = {QIcon(Artwork::TreeDrive()), QIcon(Artwork::TreePerson()), QIcon(Artwork::TreeDisc()),
                  QIcon(Artwork::TreeNote())};
    SongGrid = new TStringGrid(6, Splitter1);
    for (int c = 0; c < 6; ++c) {
        SongGrid->SetCells(c, 0, ColumnTitles[c]);
        SongGrid->SetColWidths(c, ColumnWidths[c]);
    }
    SongGrid->SetPathColumn(5);  // FILE
    Splitter1->addWidget(SongTree);
    Splitter1->addWidget(SongGrid);
    Splitter1->setSizes({200, DesignClientWidth - 202});
    Splitter1->setStretchFactor(1, 1);
    SongTree->SetPopupMenu(SongPopup);
    SongGrid->SetPopupMenu(SongPopup);
    SetAlignOf(Splitter1, TAlign::alClient);
}

void TMainForm::CreateLyricsPanel()
{
    LyricsPanel = new TPanel(this, Colors::Black);
    LyricsPanel->resize(DesignClientWidth, 90);
    // Starts hidden, although its menu item starts ticked; ShowBottomPanel brings a bottom panel
    // up and adjusts the window height.
    LyricsPanel->hide();
    Image4 = Picture(LyricsPanel, 0, 0, Artwork::FrameLeft(90));
    Image5 = Picture(LyricsPanel, 1, 1, Artwork::FrameTop(1024));
    Image6 = Picture(LyricsPanel, 3, 81, Artwork::FrameBottom(1024));
    Image7 = Picture(LyricsPanel, DesignClientWidth - 9, 0, Artwork::FrameRight(90));
    // Anchored at the design width before the panel is aligned, as in the control panel.
    LyricsPanel->AnchorRight(Image7);
    LyricsPanel->SetAlign(TAlign::alBottom);
    // The three lines sit 21 px apart, at 14, 35 and 56, with the middle one set off by its
    // colour.
    Line1 = DisplayLabel(LyricsPanel, 20, 14, 16, Colors::Teal);
    Line2 = DisplayLabel(LyricsPanel, 20, 35, 16, Colors::SongGreen);
    Line3 = DisplayLabel(LyricsPanel, 20, 56, 16, Colors::Teal);
}
