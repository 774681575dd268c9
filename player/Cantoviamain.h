#pragma once
// The main window: control panel, tree and music list, the three bottom panels (lyrics,
// playlists, recorder) and the menus. The class is split across files by concern
// (Cantoviamain_<concern>.cpp); each section below names the file that implements it.
#include "platform/media/MediaPlayer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StringGrid.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"
#include "player/rules/Library.h"
#include "player/rules/SettingsBounds.h"
#include "player/rules/ShuffleRandom.h"
#include "tags/ID3v1.h"

#include <QAction>
#include <QIcon>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QListWidget;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class TFtpClient;
class TSongGridSource;

class TMainForm : public TForm {
    Q_OBJECT
public:
    // Creates the window and every component, hidden. `device` is the audio device of the
    // media player (tests pass a fake one).
    explicit TMainForm(std::unique_ptr<TAudioDevice> device = MakeDefaultAudioDevice());
    ~TMainForm() override;

    // --- Start-up, frame and shut-down (Cantoviamain.cpp) ---
    void FormShow();     // the start-up sequence; runs once
    void FormDestroy();  // shut-down: settings written, player stopped and closed
    void FormResize();
    void Exit1Click();
    void ViewMusicListClick();
    // The bottom-panel height rule: shows or hides a bottom panel and moves the window's
    // lower edge by the panel's height (the 156 px minimum holds).
    void ShowBottomPanel(TPanel* panel);
    void HideBottomPanel(TPanel* panel);

    std::string ProgramDir;
    int RecordIndex = 0;
    std::vector<std::string> RecordedLines;
    std::unique_ptr<TID3v1> ID3Tag;
    std::string DeviceKind;
    std::optional<int> StoredTop, StoredLeft;  // from the settings file
    bool StartupDone = false;

    // Control panel pieces of the frame.
    TPanel* ControlPanel = nullptr;
    TImage* LeftImage = nullptr;
    TImage* Image1 = nullptr;
    TImage* ImageTop = nullptr;
    TImage* ImageBottom = nullptr;
    TShape* Shape1 = nullptr;
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TShape* Shape2 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* SongDisplay = nullptr;
    TLabel* ArtistDisplay = nullptr;

    TPanel* SongListPanel = nullptr;
    QSplitter* Splitter1 = nullptr;
    TTreeView* SongTree = nullptr;
    TStringGrid* SongGrid = nullptr;
    TPanel* LyricsPanel = nullptr;
    TPanel* PlaylistPanel = nullptr;
    TPanel* RecordPanel = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* SearchPath1 = nullptr;
    QAction* AddEditPlaylists1 = nullptr;
    QAction* DownloadLyricsMenu = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* ViewMusicList = nullptr;
    QAction* PanelView = nullptr;
    QAction* ViewFullScreen = nullptr;
    QAction* BannerView = nullptr;
    QAction* RecordLyrics1 = nullptr;
    QAction* RefreshMenu = nullptr;
    QMenu* Help1 = nullptr;
    QAction* OnlineHelp1 = nullptr;
    QMenu* SongPopup = nullptr;
    QAction* EditTags1 = nullptr;
    QAction* AddtoPlaylistMenu = nullptr;
    QAction* DownloadLyrics1 = nullptr;

    TTimer* Timer1 = nullptr;
    TTimer* SongTimer = nullptr;
    TTimer* FastFwdTimer = nullptr;
    TTimer* ReverseTimer = nullptr;
    TOpenDialog OpenDialog1;
    QList<QIcon> TreeImages;
    std::unique_ptr<TMediaPlayer> mp3player;

    // --- Settings file (Cantoviamain_settings.cpp) ---
    void ReadSettingsFile();   // start-up step 9, when the file exists
    void WriteSettingsFile();  // shut-down step 1
    std::string SettingsFileName() const;
    // Start-up could not read the file: shut-down then refuses to write it, so settings it
    // never read are not replaced by what this run had.
    bool SettingsReadFailed = false;

    // --- Lyrics display (Cantoviamain_lyrics.cpp) ---
    void LoadLyrics(const std::string& lyricsFile);
    void SongTimerTimer();
    void ScrollTicker();  // Timer1's step; moves nothing while the ticker window is hidden
    void StopLyrics();
    void CenterLyrics();
    void PanelViewClick();
    void ViewFullScreenClick();
    void BannerViewClick();
    void PlaceTicker();  // top := screen height - 47, width := screen width, left := 0
    std::vector<std::string> LyricLines;  // numbered from 1; element 0 stays empty
    int LyricCount = 0;
    int CurrentLyric = 0;
    int TickerSlot = 0;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TLabel* Line1 = nullptr;
    TLabel* Line2 = nullptr;
    TLabel* Line3 = nullptr;

    // --- Shuffle switch (Cantoviamain_shuffle.cpp) ---
    void ScrambleOnButtonClick();
    void ScrambleOffButtonClick();
    void ScrambleOffButtonMouseDown(TImage* sender);
    void ScrambleOffButtonMouseUp(TImage* sender);
    bool Scramble = false;
    TShuffleRandom ShuffleRandom;  // every shuffled pick of the run draws from it
    TLabel* ScrambleLabel = nullptr;
    TImage* ScrambleOnButton = nullptr;
    TImage* ScrambleOffButton = nullptr;

    // --- Music library, tree and music list (Cantoviamain_library.cpp, _musiclist.cpp) ---
    void SongTreeChange();
    void SongGridClick();
    void RefreshMenuClick();
    std::string MusicPath;
    TLibrary Library;
    int& SongCount = Library.SongCount;
    bool Rebuilding = false;  // a rebuild is running (its message boxes let timers tick)
    bool SongEndAwaitsRebuild = false;  // a song ended on the list a running rebuild emptied
    std::unique_ptr<TSongGridSource> SongGridSource;

    // --- Song start, progress, transport (Cantoviamain_songstart.cpp, _progress.cpp,
    //     _transport.cpp) ---
    void Timer1Timer();
    void PlayButtonMouseDown(TImage* sender, Qt::MouseButton button);
    void PlayButtonMouseUp(TImage* sender, Qt::MouseButton button);
    void PlayButtonClick();
    void PauseBtnClick();
    void StopBtnClick();
    void PrevBtnClick();
    void NextButtonClick();
    void FastFwdTimerTimer();
    void ReverseTimerTimer();
    void SongGridDblClick();
    bool FileLoaded() const;  // the player has a file name
    int SeekPosition = 0;
    TLabel* SongTimeLabel = nullptr;
    TLabel* SongLengthLabel = nullptr;
    TImage* ProgressBack = nullptr;
    TImage* Progress = nullptr;
    TImage* PrevBtn = nullptr;
    TImage* ReverseButton = nullptr;
    TImage* PlayButton = nullptr;
    TImage* PauseBtn = nullptr;
    TImage* StopBtn = nullptr;
    TImage* FastFwdBtn = nullptr;
    TImage* NextButton = nullptr;

    // --- Volume (Cantoviamain_volume.cpp) ---
    void VolumePanelMouseDown();
    void VolumePanelMouseUp();
    void VolumeThumbMouseMove(int x);
    void VolumePanelMouseMove(int x);
    bool VolumeDragging = false;
    TPanel* VolumePanel = nullptr;
    TImage* VolumeImage = nullptr;
    TImage* VolumeThumb = nullptr;

    // --- Playlists (Cantoviamain_playlists.cpp) ---
    void AddEditPlaylists1Click();
    void PlaylistListBoxClick();
    void AddSongButtonClick();
    void DeleteSongButtonClick();
    void AddPlaylistButtonClick();
    void DeletePlaylistButtonClick();
    void PlaylistNameOkButtonClick();
    void PlayListNameCancelButtonClick();
    void PlayListCloseButtonClick();
    bool NewPlaylist = false;
    TPanel* PlayListLeftPanel = nullptr;
    TPanel* PlayListTitlePanel = nullptr;
    TLabel* Label3 = nullptr;
    QListWidget* PlaylistListBox = nullptr;
    QPushButton* AddPlaylistButton = nullptr;
    QPushButton* DeletePlaylistButton = nullptr;
    TStringGrid* PlayListGrid = nullptr;
    QSplitter* Splitter2 = nullptr;
    QPushButton* AddSongButton = nullptr;
    QPushButton* DeleteSongButton = nullptr;
    QPushButton* PlayListCloseButton = nullptr;
    TPanel* PlayListNamePanel = nullptr;
    QLineEdit* PlaylistName = nullptr;
    QPushButton* PlaylistNameOkButton = nullptr;
    QPushButton* PlayListNameCancelButton = nullptr;

    // --- Lyrics recording (Cantoviamain_record.cpp) ---
    void RecordLyrics1Click();
    void CloseRecordButtonClick();
    void OpenButtonClick();
    void RecordButtonClick();
    void EraseLineButtonClick();
    void StopButtonClick();
    void ClearButtonClick();
    QPushButton* RecordButton = nullptr;
    QPushButton* StopButton = nullptr;
    QPushButton* EraseLineButton = nullptr;
    QPushButton* OpenButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* CloseRecordButton = nullptr;
    QPlainTextEdit* LyricSourceLines = nullptr;

    // --- Tag editor and search path (Cantoviamain_edittags.cpp, _searchpath.cpp) ---
    void EditTags1Click();
    void SearchPath1Click();
    bool TagsChanged = false;

    // --- Downloads, sponsor images, browser (Cantoviamain_downloads.cpp, _sponsor.cpp) ---
    void DownloadLyricsMenuClick();
    void DownloadLyrics1Click();
    void LyricsDownload();
    void AdDownload();
    void AdImageClick();
    void OnlineHelp1Click();
    void BrowseTo(const std::string& url, const std::string& browser, const std::string& directory);
    int SponsorIndex = 0;
    std::string SponsorLink;
    TImage* AdImage = nullptr;
    TLabel* InternetStatusLabel = nullptr;
    std::unique_ptr<TFtpClient> IdFTP1;
    // The silent sponsor download at a song start, as a whole: the song waits no longer.
    int SponsorDownloadLimitMs = 10000;

private:
    // Builders of the regions (Cantoviamain_layout.cpp, and the two panels in their files).
    void CreateMenus();
    void CreateControlPanel();
    void CreateSongListPanel();
    void CreateLyricsPanel();
    void CreatePlaylistPanel();  // Cantoviamain_playlists.cpp
    void CreateRecordPanel();    // Cantoviamain_record.cpp
    void ConnectHandlers();
    void RunStartup();
    void PlaceOnDesktop();
};

extern TMainForm* MainForm;

// Plain routines of the unit that act on MainForm.
void FitToWorkArea();
// The main window's place, brought back onto the screen when it would lie wholly off it.
TWindowPlace ReachableMainWindowPlace(TWindowPlace place, int width, int height);  // _settings.cpp
std::string FormatTime(int ms);                                   // Cantoviamain_progress.cpp
void PickNextRow();                                               // Cantoviamain_progress.cpp
void PlayNextAfterRebuild();                                      // Cantoviamain_progress.cpp
void PlaySelectedSong();                                          // Cantoviamain_songstart.cpp
int SetVolume(TMediaPlayer& player, int value);                   // platform/media
void RefreshMusicList();                                          // Cantoviamain_library.cpp
void AddSongToLibrary(const std::string& fileName);               // Cantoviamain_library.cpp
void ScanFolder(const std::string& folder);                       // Cantoviamain_library.cpp
void ScanMusicFolders();                                          // Cantoviamain_library.cpp
void SortLibrary();                                               // Cantoviamain_library.cpp
void BuildArtistTree();                                           // Cantoviamain_library.cpp
TTreeNode* FindTreeNode(const std::string& text);                 // Cantoviamain_library.cpp
void LoadPlaylistNames();                                         // Cantoviamain_playlists.cpp
void CheckSponsorFiles();                                         // Cantoviamain_sponsor.cpp
void ShowNextSponsorImage();                                      // Cantoviamain_sponsor.cpp
