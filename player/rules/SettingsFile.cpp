/*
 * Translates between key=value text lines and the settings structures. Reading sends each line
 * through ApplySettingsLine, which looks for the first entry of KeyActions whose key opens the
 * line and lets it set one field of TSettingsFound. Writing goes the other way: SettingsLines
 * builds the lines from TSettingsValues and WriteSettingsFile hands them on. Both directions share
 * the key constants, so a new setting needs an entry in the table and a line in SettingsLines.
 */
#include "player/rules/SettingsFile.h"

#include "platform/core/AsciiText.h"
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"

#include <string_view>

namespace {

constexpr int LyricsPanelHeight = 90;

// Key texts, shared by the reader and the writer.
constexpr std::string_view MusicPathKey = "musicpath=";
constexpr std::string_view TopKey = "top=";
constexpr std::string_view LeftKey = "left=";
constexpr std::string_view HeightKey = "height=";
constexpr std::string_view WidthKey = "width=";
constexpr std::string_view VolumeKey = "volume=";
constexpr std::string_view TreeWidthKey = "TreeWidth=";
constexpr std::string_view ColumnKeys[SettingsColumnCount] = {
    "Column0=", "Column1=", "Column2=", "Column3=", "Column4=", "Column5="};
constexpr std::string_view ScrambleKey = "scramble=";
constexpr std::string_view MusicListKey = "showmusiclist=";
constexpr std::string_view LyricsPanelKey = "showlyricspanel=";
constexpr std::string_view LyricsBannerKey = "showlyricsbanner=";
constexpr std::string_view FullScreenKey = "showfullscreen=";

void ReadNumber(std::optional<int>& field, std::string_view value)
{
    // Text that is no number leaves the field alone, so "top=50" followed by "top=abc" still gives
    // 50.
    if (auto number = TryStrToInt(value)) field = *number;
}

// The View check marks: "On" or "Off" at the start of the value, anything else no change.
void ReadViewMark(std::optional<bool>& field, std::string_view value)
{
    // Only the opening letters are compared, and case counts: "On " switches on, while "on" keeps
    // whatever an earlier line set.
    if (value.starts_with("On"))
        field = true;
    else if (value.starts_with("Off"))
        field = false;
}

// The column is a template argument because the table holds plain function pointers, which cannot
// carry a captured index.
template <size_t Column>
void ReadColumn(TSettingsFound& f, std::string_view v)
{
    ReadNumber(f.ColumnWidths[Column], v);
}

// One entry per key, in the order the lines are tested; value is the text after the key. No
// key opens another, so at most one entry acts on a line.
struct TKeyAction {
    std::string_view key;
    void (*act)(TSettingsFound& f, std::string_view value);
};

// Keys match at the start of the line only, so "TreeWidth=300" never reaches the "width=" entry.
// The path is taken as it stands, spaces and further "=" included, and an empty one still sets the
// field.
constexpr TKeyAction KeyActions[] = {
    {MusicPathKey, [](TSettingsFound& f, std::string_view v) { f.MusicPath = std::string(v); }},
    {TopKey, [](TSettingsFound& f, std::string_view v) { ReadNumber(f.Top, v); }},
    {LeftKey, [](TSettingsFound& f, std::string_view v) { ReadNumber(f.Left, v); }},
    {HeightKey, [](TSettingsFound& f, std::string_view v) { ReadNumber(f.Height, v); }},
    {WidthKey, [](TSettingsFound& f, std::string_view v) { ReadNumber(f.Width, v); }},
    {VolumeKey, [](TSettingsFound& f, std::string_view v) { ReadNumber(f.VolumeThumbLeft, v); }},
    {TreeWidthKey, [](TSettingsFound& f, std::string_view v) { ReadNumber(f.TreeWidth, v); }},
    {ColumnKeys[0], ReadColumn<0>},
    {ColumnKeys[1], ReadColumn<1>},
    {ColumnKeys[2], ReadColumn<2>},
    {ColumnKeys[3], ReadColumn<3>},
    {ColumnKeys[4], ReadColumn<4>},
    {ColumnKeys[5], ReadColumn<5>},
    // Shuffle goes on only for a value that opens with "On"; any other value turns it off.
    {ScrambleKey, [](TSettingsFound& f, std::string_view v) { f.Scramble = v.starts_with("On"); }},
    // The music list reacts to "Off" and "On" only; its two keys hold the value themselves.
    {"showmusiclist=Off", [](TSettingsFound& f, std::string_view) { f.ShowMusicList = false; }},
    {"showmusiclist=On", [](TSettingsFound& f, std::string_view) { f.ShowMusicList = true; }},
    {LyricsPanelKey,
     [](TSettingsFound& f, std::string_view v) { ReadViewMark(f.ShowLyricsPanel, v); }},
    {LyricsBannerKey,
     [](TSettingsFound& f, std::string_view v) { ReadViewMark(f.ShowLyricsBanner, v); }},
    {FullScreenKey,
     [](TSettingsFound& f, std::string_view v) { ReadViewMark(f.ShowFullScreen, v); }},
};

std::string TextLine(std::string_view key, std::string_view value)
{
    std::string line(key);
    line += value;
    return line;
}

std::string NumberLine(std::string_view key, int value)
{
    return TextLine(key, IntToStr(value));
}

std::string OnOffLine(std::string_view key, bool on)
{
    return TextLine(key, on ? "On" : "Off");
}

}  // namespace

void ApplySettingsLine(TSettingsFound& found, const std::string& line)
{
    const std::string_view text(line);
    for (const auto& entry : KeyActions) {
        if (text.starts_with(entry.key)) {
            // The action gets the rest of the line: "volume=55" passes "55", which sets
            // VolumeThumbLeft to 55. The value is not range-checked here.
            entry.act(found, text.substr(entry.key.size()));
            return;
        }
    }
}

TSettingsFound ParseSettingsLines(const std::vector<std::string>& lines)
{
    TSettingsFound found;
    for (const auto& line : lines) ApplySettingsLine(found, line);
    return found;
}

void ReadSettingsFile(const std::string& fileName, TSettingsFound& found)
{
    if (!FileExists(fileName)) return;
    // Opened only after the existence test, so a first run without a file is no error, while a
    // file that exists but cannot be opened still raises.
    TTextReader reader(fileName, TLoneCr::EndsLine);  // hand-edited files may end lines with CR
    std::string line;
    while (reader.ReadLine(line)) ApplySettingsLine(found, line);
}

// Returns a fresh result, so an error raised while reading loses the lines already read; the
// overload that fills the caller's object keeps them.
TSettingsFound ReadSettingsFile(const std::string& fileName)
{
    TSettingsFound found;
    ReadSettingsFile(fileName, found);
    return found;
}

// Seven lines for path, place and sizes, six for the columns and five switches make the 18. Each
// key appears once, so reading them back does not depend on their order.
std::vector<std::string> SettingsLines(const TSettingsValues& values)
{
    std::vector<std::string> lines = {
        TextLine(MusicPathKey, values.MusicPath),   NumberLine(TopKey, values.Top),
        NumberLine(LeftKey, values.Left),           NumberLine(HeightKey, values.Height),
        NumberLine(WidthKey, values.Width),         NumberLine(VolumeKey, values.VolumeThumbLeft),
        NumberLine(TreeWidthKey, values.TreeWidth),
    };
    for (int column = 0; column < SettingsColumnCount; ++column)
        lines.push_back(NumberLine(ColumnKeys[column], values.ColumnWidths[column]));
    // The reader has no entry for MusicListKey alone; it matches "showmusiclist=On" and
    // "showmusiclist=Off" whole. A change to this key or to the words in OnOffLine must be made in
    // those two entries as well.
    lines.push_back(OnOffLine(MusicListKey, values.ShowMusicList));
    lines.push_back(OnOffLine(LyricsPanelKey, values.ShowLyricsPanel));
    lines.push_back(OnOffLine(LyricsBannerKey, values.ShowLyricsBanner));
    lines.push_back(OnOffLine(FullScreenKey, values.ShowFullScreen));
    lines.push_back(OnOffLine(ScrambleKey, values.Scramble));
    return lines;
}

void WriteSettingsFile(const std::string& fileName, const TSettingsValues& values)
{
    WriteTextLines(fileName, SettingsLines(values));
}

int KeptWindowHeight(int windowHeight, bool lyricsPanelShown)
{
    // With the panel shown, a window 442 high is kept as 352, the default height; with it hidden,
    // 442 stays 442.
    return lyricsPanelShown ? windowHeight - LyricsPanelHeight : windowHeight;
}
