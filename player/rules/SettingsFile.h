#pragma once
// The settings file "Cantovia.ini" in the program folder: 18 lines of key=value, no sections.
// Start-up reads it (each line tested against the keys, case-sensitive, the last line of a key
// wins); shut-down writes it anew, whole. Applying the values to the windows is the caller's.
#include <array>
#include <optional>
#include <string>
#include <vector>

constexpr const char* SettingsFileName = "Cantovia.ini";
constexpr int SettingsColumnCount = 6;  // the columns of SongGrid that are kept

// What shut-down writes. The defaults are what start-up uses when the file lacks the line
// (Top and Left have none: without them the window is centred).
struct TSettingsValues {
    std::string MusicPath;     // "musicpath=": TMainForm::MusicPath, unchanged
    int Top = 0;               // "top=": the main window's top
    int Left = 0;              // "left=": the main window's left
    int Height = 352;          // "height=": the window's height less a shown LyricsPanel
    int Width = 602;           // "width=": the main window's width
    int VolumeThumbLeft = 40;  // "volume=": left of VolumeThumb within VolumePanel
    int TreeWidth = 200;       // "TreeWidth=": width of SongTree
    // "Column0=" to "Column5=": widths of the columns 0 to 5 of SongGrid
    std::array<int, SettingsColumnCount> ColumnWidths = {128, 157, 44, 170, 41, 361};
    bool ShowMusicList = true;     // "showmusiclist=On/Off": SongListPanel shown
    bool ShowLyricsPanel = true;   // "showlyricspanel=On/Off": View > "Lyrics Small Window"
    bool ShowLyricsBanner = true;  // "showlyricsbanner=On/Off": View > "Lyrics Ticker"
    bool ShowFullScreen = false;   // "showfullscreen=On/Off": View > "Lyrics Full Screen"
    bool Scramble = false;         // "scramble=On/Off": TMainForm::Scramble

    friend bool operator==(const TSettingsValues&, const TSettingsValues&) = default;
};

// What a settings file holds: a field is set when a line of its key acted, and holds the value
// of the last such line. Unset fields keep what the window already has.
struct TSettingsFound {
    std::optional<std::string> MusicPath{};  // possibly empty: the caller then uses its default
    std::optional<int> Top{};
    std::optional<int> Left{};
    std::optional<int> Height{};
    std::optional<int> Width{};
    std::optional<int> VolumeThumbLeft{};
    std::optional<int> TreeWidth{};
    std::array<std::optional<int>, SettingsColumnCount> ColumnWidths{};
    std::optional<bool> ShowMusicList{};     // SongListPanel and View > "Music List" together
    std::optional<bool> ShowLyricsPanel{};   // check mark of PanelView
    std::optional<bool> ShowLyricsBanner{};  // check mark of BannerView
    std::optional<bool> ShowFullScreen{};    // check mark of ViewFullScreen
    std::optional<bool> Scramble{};          // shuffle switch: true on, false off

    friend bool operator==(const TSettingsFound&, const TSettingsFound&) = default;
};

// Lets one line act on found. A line with no key of its own (keys are case-sensitive and must
// open the line), a number that does not read as TryStrToInt reads it, or a view value other
// than "On" / "Off" changes nothing.
void ApplySettingsLine(TSettingsFound& found, const std::string& line);

// All lines in order.
TSettingsFound ParseSettingsLines(const std::vector<std::string>& lines);

// Reads the file into found line by line. A missing file reads as nothing. Raises EInOutError
// when the file cannot be opened or read; the lines read before the error stay in found.
void ReadSettingsFile(const std::string& fileName, TSettingsFound& found);
TSettingsFound ReadSettingsFile(const std::string& fileName);

// The 18 lines that shut-down writes, in the file's order.
std::vector<std::string> SettingsLines(const TSettingsValues& values);

// Writes the 18 lines with CR LF beside the old file and renames over it, so a failed create
// or write raises EInOutError and leaves the old settings whole.
void WriteSettingsFile(const std::string& fileName, const TSettingsValues& values);

// The height that the file keeps: the window's height less the lyrics panel's 90 px when that
// panel is shown at shut-down (the playlist and record panels stay in).
int KeptWindowHeight(int windowHeight, bool lyricsPanelShown);
