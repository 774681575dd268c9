// Settings values at the ends of the number range, each started and exited: the window stays
// within the desktop and its memory within bounds, the first song start sends a volume within
// 0 to 992, and the file written at exit holds the values in use. Run in the sanitizer suite,
// where any overflow on the way stops the test.
#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dispatch.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <sys/resource.h>

#include <array>
#include <optional>

namespace {

constexpr int DesktopWidth = 1024, DesktopHeight = 768;  // the fixture's screen
constexpr long MemoryBoundKb = 256 * 1024;  // a window as large as the desktop needs 3 MB

long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct InUse {
    int top, left, height, width, volume, tree;
    std::array<int, 6> columns;
};

InUse ReadInUse()
{
    InUse v{MainForm->Top(),
            MainForm->Left(),
            MainForm->Height(),
            MainForm->Width(),
            MainForm->VolumeThumb->x(),
            MainForm->SongTree->width(),
            {}};
    for (int c = 0; c < 6; ++c) v.columns[c] = MainForm->SongGrid->ColWidths(c);
    return v;
}

struct Case {
    const char* name{};
    std::vector<std::string> lines{};
    // What the window must use; unset fields are checked only against their bounds (a window
    // at the screen's left edge may be moved right by its frame's border).
    std::optional<int> top{}, left{}, height{}, width{}, volume{}, tree{};
    std::array<std::optional<int>, 6> columns{};
};

const std::string MaxText = "2147483647", MinText = "-2147483648";

const Case Cases[] = {
    {.name = "values in range stay as read",
     .lines = {"top=40", "left=30", "height=500", "width=700", "volume=64", "TreeWidth=250",
               "Column0=100"},
     .top = 40,
     .left = 30,
     .height = 500,
     .width = 700,
     .volume = 64,
     .tree = 250,
     .columns = {100}},
    {.name = "loudest volume", .lines = {"volume=" + MaxText}, .volume = 80},
    {.name = "quietest volume", .lines = {"volume=" + MinText}, .volume = 18},
    {.name = "narrowest tree", .lines = {"TreeWidth=" + MinText}, .tree = 5},
    {.name = "widest tree", .lines = {"TreeWidth=" + MaxText}},
    {.name = "huge window",
     .lines = {"height=100000", "width=100000"},
     .height = DesktopHeight,
     .width = DesktopWidth},
    {.name = "place and size at the top of the range",
     .lines = {"top=" + MaxText, "left=" + MaxText, "height=" + MaxText, "width=" + MaxText},
     .top = TitleBarRoom,
     .height = DesktopHeight,
     .width = DesktopWidth},
    {.name = "place and size at the foot of the range",
     .lines = {"top=" + MinText, "left=" + MinText, "height=" + MinText, "width=" + MinText},
     .top = TitleBarRoom,
     .height = 156,
     .width = 553},
    {.name = "column widths",
     .lines = {"Column0=-1", "Column1=" + MinText, "Column2=" + MaxText, "Column5=10000"},
     .columns = {0, 0, ColumnMaxWidth, {}, {}, ColumnMaxWidth}},
};

using ExtremeValuesTest = MainWindowTest;

TEST_F(ExtremeValuesTest, EachValueIsBroughtIntoRangeAndWrittenBackAsUsed)
{
    AddSong("song.mp3", "Artist", "Song");
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {"musicpath=" + MusicPathOfMusicFolder()};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        WriteSettings(lines);
        const long memoryBefore = PeakMemoryKb();
        CreateAndStart();
        for (int i = 0; i < 3; ++i) Application->ProcessMessages();  // shown and painted

        const InUse v = ReadInUse();
        EXPECT_LE(v.width, DesktopWidth);
        EXPECT_LE(v.height, DesktopHeight);
        EXPECT_GE(v.left, 0);
        EXPECT_LT(v.left, DesktopWidth);
        EXPECT_GE(v.top, 0);
        EXPECT_LT(v.top, DesktopHeight);
        EXPECT_GE(v.volume, 18);
        EXPECT_LE(v.volume, 80);
        EXPECT_GE(v.tree, 5);
        // The music list stays visible beside the tree.
        EXPECT_GE(MainForm->SongGrid->width(), MainForm->SongGrid->minimumSizeHint().width());
        EXPECT_GT(MainForm->SongGrid->width(), 0);
        for (int w : v.columns) {
            EXPECT_GE(w, 0);
            EXPECT_LE(w, ColumnMaxWidth);
        }
        auto expect = [](const std::optional<int>& wanted, int used, const char* what) {
            if (wanted) {
                EXPECT_EQ(used, *wanted) << what;
            }
        };
        expect(c.top, v.top, "top");
        expect(c.left, v.left, "left");
        expect(c.height, v.height, "height");
        expect(c.width, v.width, "width");
        expect(c.volume, v.volume, "volume");
        expect(c.tree, v.tree, "TreeWidth");
        for (int col = 0; col < 6; ++col) expect(c.columns[col], v.columns[col], "column");

        // The first song start sends the thumb's volume, within 0 to 992.
        MainForm->SongGrid->SetRow(1);
        CallHandler([] { MainForm->SongGridDblClick(); });
        EXPECT_DOUBLE_EQ(device->gain, (v.volume - 18) * 16 / 1000.0);

        EXPECT_LT(PeakMemoryKb() - memoryBefore, MemoryBoundKb);

        DestroyProgramWindows();
        const auto written = ReadTextLines(programDir + "/Cantovia.ini");
        ASSERT_EQ(written.size(), 18u);
        std::vector<std::string> expected = {
            "top=" + std::to_string(v.top),       "left=" + std::to_string(v.left),
            "height=" + std::to_string(v.height), "width=" + std::to_string(v.width),
            "volume=" + std::to_string(v.volume), "TreeWidth=" + std::to_string(v.tree)};
        for (int col = 0; col < 6; ++col)
            expected.push_back("Column" + std::to_string(col) + "=" +
                               std::to_string(v.columns[col]));
        EXPECT_EQ(std::vector<std::string>(written.begin() + 1, written.begin() + 13), expected);
    }
}

}  // namespace
