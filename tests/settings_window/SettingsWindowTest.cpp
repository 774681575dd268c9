// The settings file at window level: start-up applies each value to its component, shut-down
// writes the 18 lines, and the next start restores them.
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "tests/support/Unprivileged.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>

namespace {

// Every value the file keeps, read from the window's components.
struct WindowSettings {
    std::string musicPath;
    // The volume is kept as the x position of its thumb, so volume=64 in the file means a thumb
    // whose left edge is at 64.
    int top, left, height, width, volumeThumbLeft, treeWidth;
    std::array<int, 6> columns;
    bool musicListShown, musicListChecked, panelView, bannerView, fullScreen, scramble;

    // The defaulted comparison covers each member, so a field added here joins the round-trip
    // checks by itself. It must still be filled in ReadWindow, and its line belongs in
    // ExpectedLines.
    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

// Reads through MainForm, so it has to run between CreateAndStart and DestroyProgramWindows. Tests
// that compare across a shut-down take their copy first.
WindowSettings ReadWindow()
{
    WindowSettings s{};
    s.musicPath = MainForm->MusicPath;
    s.top = MainForm->Top();
    s.left = MainForm->Left();
    s.height = MainForm->Height();
    s.width = MainForm->Width();
    s.volumeThumbLeft = MainForm->VolumeThumb->x();
    s.treeWidth = MainForm->SongTree->width();
    for (int c = 0; c < 6; ++c) s.columns[c] = MainForm->SongGrid->ColWidths(c);
    s.musicListShown = !MainForm->SongListPanel->isHidden();
    s.musicListChecked = MainForm->ViewMusicList->isChecked();
    // These are the ticks of the menu entries, not whether the panels are on screen: a restored
    // tick may be set while its panel stays hidden.
    s.panelView = MainForm->PanelView->isChecked();
    s.bannerView = MainForm->BannerView->isChecked();
    s.fullScreen = MainForm->ViewFullScreen->isChecked();
    s.scramble = MainForm->Scramble;
    return s;
}

std::string OnOff(bool on)
{
    return on ? "On" : "Off";
}

// The 18 lines, in the file's order, that shut-down writes for these values.
std::vector<std::string> ExpectedLines(const WindowSettings& s)
{
    // The order counts, because the whole vector is compared with the file, and other tests pick
    // lines by index: 3 is the height and 4 the width.
    std::vector<std::string> lines = {
        "musicpath=" + s.musicPath,
        "top=" + std::to_string(s.top),
        "left=" + std::to_string(s.left),
        "height=" + std::to_string(s.height),
        "width=" + std::to_string(s.width),
        "volume=" + std::to_string(s.volumeThumbLeft),
        "TreeWidth=" + std::to_string(s.treeWidth),
    };
    // Seven lines stand before the columns and five follow them: 7 + 6 + 5 = 18.
    for (int c = 0; c < 6; ++c)
        lines.push_back("Column" + std::to_string(c) + "=" + std::to_string(s.columns[c]));
    lines.push_back("showmusiclist=" + OnOff(s.musicListShown));
    lines.push_back("showlyricspanel=" + OnOff(s.panelView));
    lines.push_back("showlyricsbanner=" + OnOff(s.bannerView));
    lines.push_back("showfullscreen=" + OnOff(s.fullScreen));
    lines.push_back("scramble=" + OnOff(s.scramble));
    return lines;
}

class SettingsWindowTest : public MainWindowTest {
protected:
    std::string IniFile() const { return programDir + "/Cantovia.ini"; }
    std::vector<std::string> ShutDownAndReadFile()
    {
        // The file is written while the windows are destroyed, so reading it any earlier would
        // give the previous contents.
        DestroyProgramWindows();
        return ReadTextLines(IniFile());
    }
};

TEST_F(SettingsWindowTest, StartUpAppliesEachValueToItsComponent)
{
    // The six column widths all differ, so two columns swapped on the way from file to grid would
    // fail the comparison.
    WriteSettings({"musicpath=" + MusicPathOfMusicFolder(), "top=40", "left=30", "height=500",
                   "width=700", "volume=64", "TreeWidth=250", "Column0=100", "Column1=110",
                   "Column2=50", "Column3=120", "Column4=60", "Column5=300", "showmusiclist=Off",
                   "showlyricspanel=Off", "showlyricsbanner=Off", "showfullscreen=On",
                   "scramble=On"});
    CreateAndStart();
    EXPECT_TRUE(dialogs->Texts().empty());
    // showmusiclist=Off accounts for the first two false values, the hidden panel and the cleared
    // tick. The remaining four follow the file's order: panel, banner, full screen, scramble.
    const WindowSettings expected{
        MusicPathOfMusicFolder(),     40,    30,    500,   700,   64,   250,
        {100, 110, 50, 120, 60, 300}, false, false, false, false, true, true};
    EXPECT_EQ(ReadWindow(), expected);
    EXPECT_EQ(MainForm->ScrambleLabel->Caption(), "Scramble:On");
    // Restoring the ticks shows nothing by itself.
    EXPECT_TRUE(MainForm->LyricsPanel->isHidden());

    // The tree kept its width while the music list was hidden.
    MainForm->ViewMusicList->trigger();
    EXPECT_FALSE(MainForm->SongListPanel->isHidden());
    EXPECT_EQ(MainForm->SongTree->width(), 250);
}

TEST_F(SettingsWindowTest, TreeWidthAppliesWithTheMusicListShown)
{
    // The window width is fixed at 760 so that even the widest tree, 400, leaves up to 360 for the
    // music list beside it.
    for (int treeWidth : {120, 250, 400}) {
        WriteSettings({"width=760", "TreeWidth=" + std::to_string(treeWidth)});
        CreateAndStart();
        EXPECT_EQ(MainForm->SongTree->width(), treeWidth);
        EXPECT_EQ(MainForm->Width(), 760);
        DestroyProgramWindows();
    }
}

TEST_F(SettingsWindowTest, ShutDownWritesWhatTheNextStartRestores)
{
    // No settings are written first, so this run starts without a file and the one read later
    // comes wholly from shut-down.
    CreateAndStart();
    MainForm->MusicPath = MusicPathOfMusicFolder();
    MainForm->move(33, 44);
    MainForm->SetWidth(720);
    MainForm->SetHeight(480);
    SetLeft(MainForm->VolumeThumb, 72);
    // The new sizes add up to the old total, because a splitter rescales sizes that do not fill it
    // and the tree would then miss 260. With 200 and 500, for example, it gets 260 and 440.
    const auto sizes = MainForm->Splitter1->sizes();
    MainForm->Splitter1->setSizes({260, sizes[0] + sizes[1] - 260});
    for (int c = 0; c < 6; ++c) MainForm->SongGrid->SetColWidths(c, 90 + c);
    MainForm->ViewMusicList->trigger();  // the list hidden, the window lower
    MainForm->PanelView->trigger();
    MainForm->BannerView->trigger();
    MainForm->ViewFullScreen->trigger();
    MainForm->ScrambleOnButtonClick();
    const WindowSettings before = ReadWindow();
    // Makes sure the changes above took effect; otherwise the round trip could pass on values that
    // were never altered.
    ASSERT_EQ(before.treeWidth, 260);
    ASSERT_FALSE(before.musicListShown);

    const auto lines = ShutDownAndReadFile();
    EXPECT_EQ(lines, ExpectedLines(before));
    EXPECT_EQ(lines.size(), 18u);

    CreateAndStart();
    EXPECT_EQ(ReadWindow(), before);
}

TEST_F(SettingsWindowTest, TheKeptHeightLeavesOutAShownLyricsPanel)
{
    const struct {
        bool lyricsPanel, playlistPanel;
        int keptGrowth;  // what of the panels' heights the file keeps
    } cases[] = {{true, false, 0}, {true, true, 200}, {false, true, 200}};
    for (const auto& c : cases) {
        CreateAndStart();
        // Read anew in each round, since the file left by one round sets the starting height of
        // the next. From a height of 400, the second round keeps 600 and the third therefore
        // starts at 600 and keeps 800.
        const int height = MainForm->Height();
        if (c.playlistPanel) MainForm->ShowBottomPanel(MainForm->PlaylistPanel);
        if (c.lyricsPanel) MainForm->ShowBottomPanel(MainForm->LyricsPanel);
        const auto lines = ShutDownAndReadFile();
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_EQ(lines[3], "height=" + std::to_string(height + c.keptGrowth));

        // The next start opens at that height with the lyrics panel hidden.
        CreateAndStart();
        EXPECT_EQ(MainForm->Height(), height + c.keptGrowth);
        EXPECT_TRUE(MainForm->LyricsPanel->isHidden());
        DestroyProgramWindows();
    }
}

// A whole run as an ordinary user, on a settings file the user protected: whatever start-up
// could read stays in effect, and exit refuses to replace the file and says so.
TEST_F(SettingsWindowTest, AProtectedFileIsNeverReplacedAndExitSaysSo)
{
    const struct Case {
        const char* name;
        // The file's mode decides whether start-up can read it. Exit is refused for a file without
        // write permission, but also in a folder that takes no new entries, even though the file's
        // own mode 0644 lets its owner write.
        unsigned fileMode, folderMode;
        bool startUpFails;
        bool refused;
    } cases[] = {
        {"write-protected", 0444, 0755, false, true},
        {"mode 000", 0000, 0755, true, true},
        // Writable but unreadable: exit would write defaults over settings it never read.
        {"unreadable", 0200, 0755, true, true},
        {"read-only program folder", 0644, 0555, false, true},
        {"writable", 0600, 0755, false, false},
    };
    for (const Case& c : cases) {
        WriteSettings({"musicpath=" + MusicPathOfMusicFolder(), "width=640"});
        // Read before the modes change, since mode 000 would keep a test that does not run as root
        // from reading it.
        const std::string oldFile = temp.ReadFile(IniFile());
        // The child becomes the owner of the tree, so the owner digits of the modes set next are
        // the ones that apply to it.
        GiveToUnprivilegedUser(temp.Path());
        ::chmod(IniFile().c_str(), c.fileMode);
        ::chmod(programDir.c_str(), c.folderMode);
        // The child works on its own copy of memory, so the boxes it records never appear in this
        // process's dialogs. They have to come back as text.
        const std::string boxes = RunUnprivileged([this] {
            CreateAndStart();
            MainForm->SetWidth(777);
            DestroyProgramWindows();
            std::string texts;
            for (const auto& box : dialogs->shown) texts += box.kind + ": " + box.text + "\n";
            return texts;
        });
        ::chmod(programDir.c_str(), 0755);
        struct stat st {};
        ASSERT_EQ(::stat(IniFile().c_str(), &st), 0);
        // Checked before the mode is reset to 0644. The reset lets the file be read below and lets
        // the next case write its settings again.
        EXPECT_EQ(st.st_mode & 07777, c.fileMode) << c.name;
        ::chmod(IniFile().c_str(), 0644);

        std::string expected;
        // The start-up message comes first because the boxes are listed in the order shown: mode
        // 000 gives two lines, write-protected just the second.
        if (c.startUpFails)
            expected += "error: Cannot open file " + IniFile() + ": Permission denied\n";
        if (c.refused) expected += "error: Cannot create file " + IniFile() + "\n";
        EXPECT_EQ(boxes, expected) << c.name;
        if (c.refused) {
            EXPECT_EQ(temp.ReadFile(IniFile()), oldFile) << c.name;
        } else {
            const auto lines = ReadTextLines(IniFile());
            ASSERT_EQ(lines.size(), 18u) << c.name;
            EXPECT_EQ(lines[4], "width=777") << c.name;
        }
        // No file with a leading dot may be left in the program folder, whether exit replaced the
        // file or was refused.
        EXPECT_EQ(FindFiles(programDir, ".*"), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(SettingsWindowTest, ALinkedFileStaysALinkAndKeepsItsMode)
{
    const std::string real = temp.WriteFile("dotfiles/cantovia.ini", "width=640\r\n");
    ::chmod(real.c_str(), 0600);
    // A relative target is resolved from the folder holding the link, so this leads from the
    // program folder to its sibling dotfiles.
    std::filesystem::create_symlink("../dotfiles/cantovia.ini", IniFile());
    CreateAndStart();
    EXPECT_EQ(MainForm->Width(), 640);
    MainForm->SetWidth(777);
    DestroyProgramWindows();
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(IniFile()));
    // Read by its real path, which shows that the new lines reached the target and not a regular
    // file put in the link's place.
    const auto lines = ReadTextLines(real);
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[4], "width=777");
    EXPECT_EQ(std::filesystem::status(real).permissions(), std::filesystem::perms(0600));
}

TEST_F(SettingsWindowTest, AProgramFolderThatCannotTakeTheFileShowsTheError)
{
    CreateAndStart();
    // The program folder is gone and a regular file has its name.
    std::filesystem::remove_all(programDir);
    // A path that runs through a regular file fails for root as well, so this case needs no
    // unprivileged child.
    temp.WriteFile("program", "not a folder");
    DestroyProgramWindows();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_FALSE(std::filesystem::is_directory(programDir));
}

}  // namespace
