/*
 * Checks how settings lines are read into a TSettingsFound, whose fields stay unset unless a line
 * gives them a value, and how a TSettingsValues is written out as a file. The reading tests parse
 * lines directly and then real files with awkward line ends. The writing tests compare the exact
 * bytes, read them back through AsFound, and make a write fail halfway. PrintTo stands outside the
 * unnamed namespace because GoogleTest looks it up by the type of its argument.
 */
#include "player/rules/SettingsFile.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <climits>
#include <csignal>
#include <ostream>

// Readable failure messages: the fields that are set, as "key=value".
void PrintTo(const TSettingsFound& f, std::ostream* out)
{
    // Unset fields are left out, so a failure message tells a missing value from a 0 or an Off.
    auto number = [&](const char* key, const std::optional<int>& v) {
        if (v) *out << key << "=" << *v << " ";
    };
    auto flag = [&](const char* key, const std::optional<bool>& v) {
        if (v) *out << key << "=" << (*v ? "On" : "Off") << " ";
    };
    *out << "{ ";
    if (f.MusicPath) *out << "musicpath=\"" << *f.MusicPath << "\" ";
    number("top", f.Top);
    number("left", f.Left);
    number("height", f.Height);
    number("width", f.Width);
    number("volume", f.VolumeThumbLeft);
    number("TreeWidth", f.TreeWidth);
    // The key is built in a temporary string that lives until the call to number returns, so
    // passing its c_str() is fine.
    for (int i = 0; i < SettingsColumnCount; ++i)
        number(("Column" + std::to_string(i)).c_str(), f.ColumnWidths[i]);
    flag("showmusiclist", f.ShowMusicList);
    flag("showlyricspanel", f.ShowLyricsPanel);
    flag("showlyricsbanner", f.ShowLyricsBanner);
    flag("showfullscreen", f.ShowFullScreen);
    flag("scramble", f.Scramble);
    *out << "}";
}

namespace {

// Fields not named in found are unset, and an unset field is an expectation too: the lines must
// give no value for it.
struct ParseCase {
    const char* name;
    std::vector<std::string> lines;
    TSettingsFound found;
};

TEST(SettingsRead, LinesGiveValues)
{
    // Numbers may have blanks in front and a sign, or be hexadecimal after $, 0x or x: $1F gives
    // 31 and x20 gives 32. Hexadecimal fills all 32 bits, so $FFFFFFFF is -1, while decimal
    // 2147483648 is out of range and rejected. A leading tab or anything after the digits, even a
    // blank, makes the line count for nothing. Keys must match exactly, including case.
    const ParseCase cases[] = {
        {"empty file", {}, {}},
        {"unknown lines", {"", "=", "[main]", "; comment", "musicpath", "Column6=5"}, {}},
        {"last line of a key wins", {"width=700", "width=800"}, {.Width = 800}},
        {"a line that does not read keeps the earlier value",
         {"height=400", "height=abc", "height=", "height=5 ", "height=9x"},
         {.Height = 400}},
        {"numbers as the platform reads them",
         {"top= 12", "left=-5", "volume=+7", "Column0=$1F", "Column1=0x10", "Column2=x20",
          "Column3=$FFFFFFFF", "TreeWidth=-2147483648"},
         {.Top = 12,
          .Left = -5,
          .VolumeThumbLeft = 7,
          .TreeWidth = INT_MIN,
          .ColumnWidths = {31, 16, 32, -1, std::nullopt, std::nullopt}}},
        {"numbers that do not read",
         {"top=2147483648", "left=-2147483649", "width=1 2", "volume=$", "TreeWidth=0x",
          "Column4=12a", "Column5=\t3"},
         {}},
        {"keys in another case, after a blank or a mark, blank before =",
         {"Top=5", "MUSICPATH=x", "treewidth=3", "column0=1", "Scramble=On", "ShowMusicList=Off",
          " top=5", "top =5",
          "\xEF\xBB\xBF"
          "top=5",
          "\tleft=5"},
         {}},
        {"music path kept as it stands",
         {"musicpath= /music/a/;/music/b/; "},
         {.MusicPath = " /music/a/;/music/b/; "}},
        {"empty music path is found empty", {"musicpath="}, {.MusicPath = ""}},
        {"the column keys",
         {"Column5=361", "Column0=128"},
         {.ColumnWidths = {128, {}, {}, {}, {}, 361}}},
    };
    // The comparison covers the whole structure, so a line that set a wrong field fails as well as
    // one that set nothing.
    for (const auto& c : cases) EXPECT_EQ(ParseSettingsLines(c.lines), c.found) << c.name;
}

// The switch lines: shuffle is on only for "On" exactly at the value's start; the music list
// and the three view marks react to "On" and "Off" only.
TEST(SettingsRead, OnOffValues)
{
    struct Case {
        std::string line;
        TSettingsFound found;
    };
    // Values are compared by their start, so "Onward" counts as On and "Offline" as Off. Any
    // scramble line decides the switch, with everything but On meaning off. For the other four an
    // unknown value leaves the field unset, so the caller can tell "Off" from "not said".
    const Case cases[] = {
        {"scramble=On", {.Scramble = true}},
        {"scramble=Onward", {.Scramble = true}},
        {"scramble=Off", {.Scramble = false}},
        {"scramble=on", {.Scramble = false}},
        {"scramble=O", {.Scramble = false}},
        {"scramble=", {.Scramble = false}},
        {"showmusiclist=On", {.ShowMusicList = true}},
        {"showmusiclist=Off", {.ShowMusicList = false}},
        {"showmusiclist=Offline", {.ShowMusicList = false}},
        {"showmusiclist=on", {}},
        {"showmusiclist=", {}},
        {"showmusiclist=Yes", {}},
        {"showlyricspanel=On", {.ShowLyricsPanel = true}},
        {"showlyricspanel=Off", {.ShowLyricsPanel = false}},
        {"showlyricspanel=Of", {}},
        {"showlyricspanel=", {}},
        {"showlyricsbanner=On", {.ShowLyricsBanner = true}},
        {"showlyricsbanner=Off", {.ShowLyricsBanner = false}},
        {"showlyricsbanner=1", {}},
        {"showfullscreen=On", {.ShowFullScreen = true}},
        {"showfullscreen=Off", {.ShowFullScreen = false}},
        {"showfullscreen=OFF", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSettingsLines({c.line}), c.found) << c.line;

    // A value that changes nothing does not undo an earlier line.
    const auto found = ParseSettingsLines(
        {"showlyricspanel=Off", "showlyricspanel=maybe", "showmusiclist=Off", "showmusiclist=on"});
    // "maybe" and "on" come after a valid Off for the same key, and both times the Off stays.
    EXPECT_EQ(found, (TSettingsFound{.ShowMusicList = false, .ShowLyricsPanel = false}));
}

TEST(SettingsRead, FileLines)
{
    TempFolder temp;
    // The mark hides the first key; the last line needs no line end.
    const auto path =
        temp.WriteFile("Cantovia.ini", "\xEF\xBB\xBFwidth=700\r\nheight=400\r\nvolume=5");
    // Width stays unset because the three mark bytes become part of its key. Only the first line
    // suffers; height and volume are read as usual.
    EXPECT_EQ(ReadSettingsFile(path), (TSettingsFound{.Height = 400, .VolumeThumbLeft = 5}));

    // A missing file is no error: it reads like an empty one and raises nothing.
    EXPECT_EQ(ReadSettingsFile(temp / "missing.ini"), TSettingsFound{});

    // Lines read into found stay there; reading adds to what it holds.
    TSettingsFound found{.Top = 1, .Width = 2};
    // This form fills a structure the caller already has. Top and Width survive because the file
    // gives no value for them, its width line being hidden by the mark.
    ReadSettingsFile(path, found);
    EXPECT_EQ(found, (TSettingsFound{.Top = 1, .Height = 400, .Width = 2, .VolumeThumbLeft = 5}));
}

// If a lone CR did not end a line, it would stay in the music path, which is kept as it stands,
// and would spoil the numbers, which allow nothing after their digits. A CR ahead of CR LF just
// adds an empty line, which is ignored.
TEST(SettingsRead, ALoneCrEndsALine)
{
    TempFolder temp;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR line ends", "musicpath=/m/;\rheight=400\rwidth=700\r"},
        {"mixed line ends", "musicpath=/m/;\r\nheight=400\nwidth=700"},
        {"a CR before the CR LF", "musicpath=/m/;\r\r\nheight=400\r\r\nwidth=700\r"},
    };
    for (const auto& c : cases) {
        const auto path = temp.WriteFile("Cantovia.ini", c.bytes);
        EXPECT_EQ(ReadSettingsFile(path), (TSettingsFound{.MusicPath = "/m/;", .Height = 400, .Width = 700}))
            << c.name;
    }
}

// Sample values shared by the writing tests. The negative top and the large left show that the
// writer does not bring positions into range.
TSettingsValues ChangedValues()
{
    TSettingsValues v;
    v.MusicPath = "/home/u/Music/;/mnt/songs/;";
    v.Top = -20;
    v.Left = 1930;
    // A height of 442 with the panel shown is kept as 352, which is the figure in the expected
    // file.
    v.Height = KeptWindowHeight(442, true);  // lyrics panel shown at exit
    v.Width = 800;
    v.VolumeThumbLeft = 96;
    v.TreeWidth = 5;
    v.ColumnWidths = {1, 2, 3, 4, 5, 600};
    v.ShowMusicList = false;
    v.ShowLyricsPanel = false;
    v.ShowLyricsBanner = false;
    v.ShowFullScreen = true;
    v.Scramble = true;
    return v;
}

// The file is compared byte by byte, so key spelling, order and CR LF ends are all fixed here. A
// renamed key would no longer be recognised in files already saved.
TEST(SettingsWrite, EighteenLinesInOrder)
{
    TempFolder temp;
    WriteSettingsFile(temp / "Cantovia.ini", ChangedValues());
    EXPECT_EQ(TempFolder::ReadFile(temp / "Cantovia.ini"),
              "musicpath=/home/u/Music/;/mnt/songs/;\r\n"
              "top=-20\r\n"
              "left=1930\r\n"
              "height=352\r\n"
              "width=800\r\n"
              "volume=96\r\n"
              "TreeWidth=5\r\n"
              "Column0=1\r\n"
              "Column1=2\r\n"
              "Column2=3\r\n"
              "Column3=4\r\n"
              "Column4=5\r\n"
              "Column5=600\r\n"
              "showmusiclist=Off\r\n"
              "showlyricspanel=Off\r\n"
              "showlyricsbanner=Off\r\n"
              "showfullscreen=On\r\n"
              "scramble=On\r\n");
    // Default values give the full set as well, so no line is left out for being unchanged: the
    // path, five window and volume numbers, the tree width, six columns and five switches make 18.
    EXPECT_EQ(SettingsLines(TSettingsValues{}).size(), 18u);
}

// Gives the result that reading back must produce: every field set, even those that are empty, 0
// or false. A setting added to the file has to be added here too, or the round trip no longer
// compares equal.
TSettingsFound AsFound(const TSettingsValues& v)
{
    TSettingsFound f{.MusicPath = v.MusicPath,
                     .Top = v.Top,
                     .Left = v.Left,
                     .Height = v.Height,
                     .Width = v.Width,
                     .VolumeThumbLeft = v.VolumeThumbLeft,
                     .TreeWidth = v.TreeWidth,
                     .ShowMusicList = v.ShowMusicList,
                     .ShowLyricsPanel = v.ShowLyricsPanel,
                     .ShowLyricsBanner = v.ShowLyricsBanner,
                     .ShowFullScreen = v.ShowFullScreen,
                     .Scramble = v.Scramble};
    // Copied one by one because each column width in the found structure is optional on its own.
    for (int i = 0; i < SettingsColumnCount; ++i) f.ColumnWidths[i] = v.ColumnWidths[i];
    return f;
}

TEST(SettingsWrite, ReadingBackRestoresEveryValue)
{
    TSettingsValues extremes;
    // An empty path must come back as found and empty, not as unset. The two positions check that
    // the ends of the int range survive being written and read as text.
    extremes.MusicPath = "";
    extremes.Top = INT_MIN;
    extremes.Left = INT_MAX;
    const TSettingsValues cases[] = {TSettingsValues{}, ChangedValues(), extremes};
    TempFolder temp;
    // All cases go to the same file, so each write must fully replace the one before it.
    for (const auto& values : cases) {
        WriteSettingsFile(temp / "Cantovia.ini", values);
        EXPECT_EQ(ReadSettingsFile(temp / "Cantovia.ini"), AsFound(values));
    }
}

TEST(SettingsWrite, FailureRaisesAndKeepsOldFile)
{
    TempFolder temp;
    EXPECT_THROW(WriteSettingsFile(temp / "missing/Cantovia.ini", ChangedValues()), EInOutError);
    // Here the parent of the path is an ordinary file, so the settings file cannot be created
    // inside it.
    EXPECT_THROW(WriteSettingsFile(temp.WriteFile("plain", "") + "/Cantovia.ini", ChangedValues()),
                 EInOutError);

    // A write that fails after the file was created: a file-size limit makes the disk refuse
    // the lines (root ignores permissions, not this limit).
    const std::string old = "musicpath=/old/;\r\nwidth=700\r\n";
    const auto path = temp.WriteFile("prog/Cantovia.ini", old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    // Sixteen bytes are fewer than the first line needs, so the write must fail. Only the soft
    // limit is lowered, since an ordinary process may raise that again up to the hard limit.
    tiny.rlim_cur = 16;
    // Going over the limit sends SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error instead, so this has to come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The outcome is only noted here and checked once the limit is lifted, because the limit holds
    // for the whole process and would also cut off other files written meanwhile.
    bool raised = false;
    try {
        WriteSettingsFile(path, ChangedValues());
    } catch (const EInOutError&) {
        raised = true;
    }
    // Undone in reverse order: the signal stays ignored until the small limit is gone.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    // The old content survives whole, so the new lines cannot have been written straight over it.
    EXPECT_EQ(TempFolder::ReadFile(path), old);
    // The settings file is the only name left in the folder, so the failed write cleaned up after
    // itself.
    EXPECT_EQ(FindFiles(temp / "prog", "*"), std::vector<std::string>{"Cantovia.ini"});
}

}  // namespace
