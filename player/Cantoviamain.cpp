// The main window as a frame: creation, the start-up sequence, the bottom-panel height rule,
// the Music List switch and shut-down.
#include "player/Cantoviamain.h"

#include "platform/core/FileSystem.h"
#include "platform/ftp/FtpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "player/Colors.h"
#include "player/DefaultMusicPath.h"
#include "player/SongGridSource.h"
#include "player/Splash.h"
#include "player/lyricbanner.h"
#include "resources/Artwork.h"

#include <QApplication>

// Building the window and bringing it up are separate stages: the constructor makes the widgets,
// the player and the grid's source, then wires the handlers, and the rest waits for the first
// show. That show enters FormShow, which runs the start-up steps in order and then places the
// window. StartupDone links both ends, as FormDestroy does its work only after a start-up has
// begun. The free routine FitToWorkArea reaches the window through this pointer, which must
// therefore be set before the Music List switch is used.
TMainForm* MainForm = nullptr;

namespace {
constexpr int LayoutHeight = 675;  // replaced by 352 before the window is first shown
constexpr int StartHeight = 352;
constexpr int SongListShowGrowth = 200;
}  // namespace

// The audio device is moved into the player, so the caller keeps none. ConnectHandlers must come
// last because it dereferences the actions, images, timers and grids that the Create methods make.
TMainForm::TMainForm(std::unique_ptr<TAudioDevice> device) : mp3player(std::make_unique<TMediaPlayer>(std::move(device)))
{
    SetCaption("Cantovia");
    setFont(DefaultFont());
    setWindowIcon(Artwork::ProgramIcon());
    setMinimumSize(553, 156);
    resize(602, LayoutHeight);

    Timer1 = new TTimer(this, 1);
    SongTimer = new TTimer(this, 5);
    FastFwdTimer = new TTimer(this, 10);
    ReverseTimer = new TTimer(this, 10);
    OpenDialog1.Title = "Open Lyric Source File";

    CreateMenus();
    CreateControlPanel();
    CreateSongListPanel();
    CreateLyricsPanel();
    CreatePlaylistPanel();
    CreateRecordPanel();
    // The grid gets a raw pointer; the form keeps ownership of the source, which reads the form's
    // own Library.
    SongGridSource = std::make_unique<TSongGridSource>(Library);
    SongGrid->SetSource(SongGridSource.get());
    ClearLibrary(Library);
    ConnectHandlers();
}

// Shut-down runs in the destructor's body, while the player, the tag object and the recorded lines
// still exist.
TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::ConnectHandlers()
{
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnClose = [] { QCoreApplication::quit(); };

    // The inner lambda copies the member pointer, since this helper is gone by the time an action
    // fires. Each menu action runs its handler through CallHandler.
    auto menu = [this](QAction* action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { CallHandler([this, handler] { (this->*handler)(); }); });
    };
    menu(SearchPath1, &TMainForm::SearchPath1Click);
    menu(AddEditPlaylists1, &TMainForm::AddEditPlaylists1Click);
    menu(DownloadLyricsMenu, &TMainForm::DownloadLyricsMenuClick);
    menu(Exit1, &TMainForm::Exit1Click);
    menu(ViewMusicList, &TMainForm::ViewMusicListClick);
    menu(PanelView, &TMainForm::PanelViewClick);
    menu(ViewFullScreen, &TMainForm::ViewFullScreenClick);
    menu(BannerView, &TMainForm::BannerViewClick);
    menu(RecordLyrics1, &TMainForm::RecordLyrics1Click);
    menu(RefreshMenu, &TMainForm::RefreshMenuClick);
    menu(OnlineHelp1, &TMainForm::OnlineHelp1Click);
    menu(EditTags1, &TMainForm::EditTags1Click);
    menu(AddtoPlaylistMenu, &TMainForm::AddEditPlaylists1Click);
    menu(DownloadLyrics1, &TMainForm::DownloadLyrics1Click);

    Timer1->OnTimer = [this] { Timer1Timer(); };
    SongTimer->OnTimer = [this] { SongTimerTimer(); };
    FastFwdTimer->OnTimer = [this] { FastFwdTimerTimer(); };
    ReverseTimer->OnTimer = [this] { ReverseTimerTimer(); };

    for (TImage* button : {PrevBtn, ReverseButton, PlayButton, PauseBtn, StopBtn, FastFwdBtn, NextButton}) {
        button->OnMouseDown = [this, button](Qt::MouseButton b, int, int) { PlayButtonMouseDown(button, b); };
        button->OnMouseUp = [this, button](Qt::MouseButton b, int, int) { PlayButtonMouseUp(button, b); };
    }
    PrevBtn->OnClick = [this] { PrevBtnClick(); };
    // Reverse, play and fast forward share one click handler that gets no sender; only the
    // mouse-down and mouse-up handlers are told which image was used.
    ReverseButton->OnClick = [this] { PlayButtonClick(); };
    PlayButton->OnClick = [this] { PlayButtonClick(); };
    PauseBtn->OnClick = [this] { PauseBtnClick(); };
    StopBtn->OnClick = [this] { StopBtnClick(); };
    FastFwdBtn->OnClick = [this] { PlayButtonClick(); };
    NextButton->OnClick = [this] { NextButtonClick(); };

    for (TImage* image : {ScrambleOnButton, ScrambleOffButton}) {
        image->OnMouseDown = [this, image](Qt::MouseButton, int, int) { ScrambleOffButtonMouseDown(image); };
        image->OnMouseUp = [this, image](Qt::MouseButton, int, int) { ScrambleOffButtonMouseUp(image); };
    }
    ScrambleOnButton->OnClick = [this] { ScrambleOnButtonClick(); };
    ScrambleOffButton->OnClick = [this] { ScrambleOffButtonClick(); };

    VolumeThumb->OnMouseDown = [this](Qt::MouseButton, int, int) { VolumePanelMouseDown(); };
    VolumeThumb->OnMouseUp = [this](Qt::MouseButton, int, int) { VolumePanelMouseUp(); };
    VolumeThumb->OnMouseMove = [this](int x, int) { VolumeThumbMouseMove(x); };

    AdImage->OnClick = [this] { AdImageClick(); };

    SongTree->OnChange = [this](TTreeNode*) { SongTreeChange(); };
    SongGrid->OnClick = [this] { SongGridClick(); };
    SongGrid->OnDblClick = [this] { SongGridDblClick(); };
}

// --- start-up ---

void TMainForm::FormShow()
{
    if (StartupDone) return;
    // Set before any work, because PlaceOnDesktop calls show() and a nested show event must not
    // start the sequence again.
    StartupDone = true;
    // An exception skips the remaining start-up steps only. The splash is still hidden, the cursor
    // restored and the window placed, so the user gets a window even after a failed start.
    try {
        RunStartup();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    if (SplashForm) SplashForm->hide();
    Screen->SetCursor(TCursor::crDefault);
    PlaceOnDesktop();
}

// The order matters: shuffle off and the device kind are set before the settings file is read, so
// that whatever the file sets wins. MusicPath gets its default only if it is still empty after
// that, and before the music list is built.
void TMainForm::RunStartup()
{
    if (SplashForm) SplashForm->ShowCentred();                   // 1
    Screen->SetCursor(TCursor::crHourGlass);                     // 2
    ProgramDir = Application->ProgramFolder();                   // 3
    SetHeight(StartHeight);                                      // 4
    PlaceTicker();                                               // 5
    RecordIndex = 0;                                             // 6
    RecordedLines.clear();
    ID3Tag = std::make_unique<TID3v1>();
    ScrambleOffButtonClick();                                    // 7
    DeviceKind = "MP3";                                          // 8
    if (FileExists(SettingsFileName())) ReadSettingsFile();      // 9
    if (MusicPath.empty()) MusicPath = DefaultMusicPath();       // 10
    SongTimeLabel->SetCaption("0:00");                           // 11
    ::SetWidth(Progress, 0);
    // SongCount is a reference to Library.SongCount, so this resets the library's own count.
    SongCount = 0;                                               // 12
    RefreshMusicList();
    // A grid with a single row counts as having no song, and both captions are then left empty.
    const bool hasSong = SongGrid->RowCount() > 1;               // 13
    SongDisplay->SetCaption(hasSong ? SongGrid->Cells(1, SongGrid->Row()) : "");
    ArtistDisplay->SetCaption(hasSong ? SongGrid->Cells(0, SongGrid->Row()) : "");
    SponsorIndex = 0;                                            // 14
    ShowNextSponsorImage();
    if (SplashForm) SplashForm->hide();                          // 15
}

// Centres the window, then lets each stored coordinate replace its own axis independently. A 602 x
// 352 window on a 1920 x 1080 desktop goes to left 659, top 364; with only StoredTop = 100 it goes
// to 659, 100. The clamp to 0 covers the centred values alone, so stored ones may be negative
// until ReachableMainWindowPlace checks them.
void TMainForm::PlaceOnDesktop()
{
    int left = (Screen->DesktopWidth() - Width()) / 2;
    int top = (Screen->DesktopHeight() - Height()) / 2;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (StoredLeft) left = *StoredLeft;
    if (StoredTop) top = *StoredTop;
    const TWindowPlace place = ReachableMainWindowPlace({left, top}, Width(), Height());
    SetPlace(place.left, place.top);
    show();
}

void TMainForm::PlaceTicker()
{
    if (!BannerForm) return;
    BannerForm->setGeometry(0, Screen->Height() - 47, Screen->Width(), BannerForm->height());
}

// --- frame ---

void TMainForm::FormResize()
{
    if (SongGrid) SongGrid->viewport()->repaint();
}

void TMainForm::Exit1Click() { close(); }

// Tests isHidden(), the panel's own flag, because isVisible() would also be false whenever the
// main window is not shown. The early return keeps a repeated call from growing the window twice.
void TMainForm::ShowBottomPanel(TPanel* panel)
{
    if (!panel->isHidden()) return;
    SetHeight(Height() + panel->height());
    panel->show();
}

void TMainForm::HideBottomPanel(TPanel* panel)
{
    if (panel->isHidden()) return;
    panel->hide();
    SetHeight(Height() - panel->height());
}

// The two directions use different amounts: hiding takes off the panel's current height, showing
// adds a fixed 200. Hiding a 300 px panel shrinks a 700 px window to 400, and showing it again
// gives 600, before FitToWorkArea.
void TMainForm::ViewMusicListClick()
{
    if (!SongListPanel->isHidden()) {
        const int panelHeight = SongListPanel->height();
        SongListPanel->hide();
        SetHeight(Height() - panelHeight);
    } else {
        SetHeight(Height() + SongListShowGrowth);
        SongListPanel->show();
        RealignChildren(this);
    }
    FitToWorkArea();
}

void FitToWorkArea()
{
    const int workArea = Screen->WorkAreaHeight();
    // Only the height changes, never the top: with a work area of 1040, a window at top 600 and
    // 552 high would end at 1152, so it is cut to 440.
    if (workArea < MainForm->Top() + MainForm->Height()) MainForm->SetHeight(workArea - MainForm->Top());
}

// --- shut-down ---

void TMainForm::FormDestroy()
{
    // A window that never began its start-up writes no settings, and a second call does nothing
    // because the flag is cleared next.
    if (!StartupDone) return;
    StartupDone = false;
    // The settings have their own try block, so a failed write is reported and the player is still
    // stopped and closed.
    try {
        WriteSettingsFile();
    } catch (const std::exception& error) {
        Application->ShowException(error);
    }
    RecordedLines.clear();
    ID3Tag.reset();
    if (!mp3player->FileName().empty() && mp3player->IsOpen()) {
        try {
            mp3player->Stop();
            mp3player->Close();
        } catch (const std::exception& error) {
            Application->ShowException(error);
        }
    }
}
