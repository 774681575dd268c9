// Recording: stamping lines, taking them back, and saving the recording as the lyrics file of
// the music list's current row.
#include "platform/core/FileSystem.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Dispatch.h"
#include "tests/recorder/RecorderFixture.h"
#include "tests/support/Unprivileged.h"

#include <QPushButton>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using Lines = std::vector<std::string>;

// Each test starts with row 1 (The Night Owls) current, the panel open, three lyric lines in the
// box and nothing recorded. Tests press the real buttons or call the form's handlers directly. A
// direct call also runs when the button is disabled, where click() would do nothing.
class RecordingTest : public RecorderTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it creates MainForm and opens the song that the calls
        // below work on.
        RecorderTest::SetUp();
        SetRows({{"The Night Owls", "Blue Harbour"}, {"Second Artist", "Other Song"}});
        OpenPanel();
        SetText("one\ntwo\nthree\n");
    }
    // The file name is the row's "artist - title" in lower case without the leading "The ", so
    // "The Night Owls" gives "night owls".
    std::string OwlsFile() const { return LyricsPath("night owls - blue harbour.lyr"); }
};

TEST_F(RecordingTest, EachStampShiftsTheThreeLinesOnBothSurfaces)
{
    // One press of "Record Line" and the state expected after it. The middle label shows the line
    // just stamped, the first the line before it and the third the coming one: after the stamp at
    // 83456 that is "one", "two", "three".
    struct Step {
        int position;
        Three shown;
        std::string recorded;
        bool undoEnabled;
    } steps[] = {
        {1000, {"", "one", "two"}, "0001000 one", false},
        {83456, {"one", "two", "three"}, "0083456 two", true},
        {90000, {"two", "three", ""}, "0090000 three", true},  // the last line: no coming line
        {95000, {"three", "", ""}, "0095000 ", true},  // past the last line: stamp and blank
        {96000, {"", "", ""}, "0096000 ", true},
    };
    // Grows with each step, so the whole recording is compared every time and a stamp that altered
    // an earlier line would be noticed.
    Lines recorded;
    for (const auto& step : steps) {
        StampAt(step.position);
        recorded.push_back(step.recorded);
        ExpectLines(step.shown, step.recorded);
        EXPECT_EQ(MainForm->RecordedLines, recorded);
        EXPECT_EQ(MainForm->RecordIndex, static_cast<int>(recorded.size()));
        EXPECT_TRUE(MainForm->StopButton->isEnabled());
        // Undo is still disabled after the first stamp and becomes enabled with the second.
        EXPECT_EQ(MainForm->EraseLineButton->isEnabled(), step.undoEnabled) << step.recorded;
    }
}

TEST_F(RecordingTest, AnEmptyBoxRecordsStampsWithoutText)
{
    SetText("");
    StampAt(0);
    StampAt(42);
    // The blank after the stamp is written even when no text follows it, so every recorded line
    // has the same eight-character prefix.
    EXPECT_EQ(MainForm->RecordedLines, (Lines{"0000000 ", "0000042 "}));
    ExpectLines({"", "", ""}, "empty box");
}

TEST_F(RecordingTest, StampsHoldSevenDigits)
{
    // Positions are milliseconds padded with zeros on the left. Seven digits reach 9999999 ms, a
    // little under 2 hours 47 minutes.
    struct Case {
        int position;
        const char* stamp;
    } cases[] = {{0, "0000000"},
                 {7, "0000007"},
                 {83456, "0083456"},
                 {9999999, "9999999"},
                 // Beyond seven digits the stamp would be misread; it stays at the largest one.
                 {10000000, "9999999"},
                 {123456789, "9999999"}};
    for (const auto& c : cases) {
        // An index of 0 makes the next stamp start a new recording, so each case ends with a
        // single line that begins again at "one".
        MainForm->RecordIndex = 0;
        StampAt(c.position);
        EXPECT_EQ(MainForm->RecordedLines, Lines{std::string(c.stamp) + " one"}) << c.position;
    }
}

TEST_F(RecordingTest, UndoAfterTwoLinesGoesBackOneLine)
{
    StampAt(100);
    StampAt(200);
    // Going from two stamps to one drops "0000200 two" and puts back the labels as they stood
    // after the first stamp.
    MainForm->EraseLineButton->click();
    EXPECT_EQ(MainForm->RecordedLines, Lines{"0000100 one"});
    EXPECT_EQ(MainForm->RecordIndex, 1);
    ExpectLines({"", "one", "two"}, "after one undo");

    // Undo brings back the line three before the current one.
    StampAt(200);
    // With this stamp and the next the index reaches 4, one past the last text line, and the
    // labels read "three", "", "". The undo then returns to index 3, where "two" has to reappear
    // in the first label although it was no longer on show.
    StampAt(300);
    StampAt(400);
    MainForm->EraseLineButtonClick();
    ExpectLines({"two", "three", ""}, "undo from the fourth stamp");

    // Taking every line back ends at nothing; a further Undo does nothing although enabled.
    while (MainForm->RecordIndex > 0) MainForm->EraseLineButtonClick();
    // The loop ends only because each undo lowers RecordIndex by at least one. At 0 the list is
    // empty as well.
    EXPECT_TRUE(MainForm->RecordedLines.empty());
    const Three before = PanelLines();
    MainForm->EraseLineButtonClick();
    EXPECT_EQ(MainForm->RecordIndex, 0);
    EXPECT_EQ(PanelLines(), before);
    EXPECT_TRUE(MainForm->EraseLineButton->isEnabled());
    EXPECT_TRUE(MainForm->StopButton->isEnabled());
}

TEST_F(RecordingTest, StopSavesTheCurrentRowsLyricsFile)
{
    StampAt(1500);
    StampAt(3200);
    // A title other than the usual one, so that the check for "Cantovia" below proves that Stop
    // resets it.
    Application->SetTitle("The Night Owls - Blue Harbour");
    MainForm->SongGrid->SetRow(1);
    MainForm->StopButton->click();

    // The file holds the recorded lines as they stand in memory, each ended by CR LF, the last one
    // included.
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0001500 one\r\n0003200 two\r\n");
    ASSERT_EQ(dialogs->Texts(), Lines{"Lyrics saved for The Night Owls - Blue Harbour"});
    EXPECT_EQ(dialogs->shown.back().type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Application->Title(), "Cantovia");
    // Stop resets the index but not RecordedLines. The two therefore disagree from here until the
    // next stamp.
    EXPECT_EQ(MainForm->RecordIndex, 0);
    EXPECT_EQ(MainForm->Progress->width(), 0);
    ExpectLines({"", "", ""}, "after Stop");
    // The recording stays in memory and both buttons stay enabled.
    EXPECT_EQ(MainForm->RecordedLines, (Lines{"0001500 one", "0003200 two"}));
    EXPECT_TRUE(MainForm->StopButton->isEnabled());
    EXPECT_TRUE(MainForm->EraseLineButton->isEnabled());
}

TEST_F(RecordingTest, AfterStopUndoDoesNothingAndTheNextStampStartsAnew)
{
    StampAt(1500);
    StampAt(3200);
    MainForm->StopButtonClick();
    // Undo goes by RecordIndex, which is 0 after Stop, and not by the two lines still in the list.
    // Otherwise it would take lines off a recording that is already saved.
    MainForm->EraseLineButtonClick();
    EXPECT_EQ(MainForm->RecordedLines, (Lines{"0001500 one", "0003200 two"}));
    EXPECT_EQ(MainForm->RecordIndex, 0);

    StampAt(700);
    // The first stamp after Stop drops the old lines and begins at "one" again. The saved file
    // keeps the earlier recording until the next Stop.
    EXPECT_EQ(MainForm->RecordedLines, Lines{"0000700 one"});
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0001500 one\r\n0003200 two\r\n");
}

TEST_F(RecordingTest, StopAfterUndoingEverythingWritesAnEmptyFile)
{
    WriteLyrics("The Night Owls", "Blue Harbour", {"0000001 old"});
    StampAt(100);
    // Called directly because the button is still disabled after a single stamp. It leaves
    // RecordedLines empty.
    MainForm->EraseLineButtonClick();
    MainForm->StopButtonClick();
    // An empty recording is saved like any other: it replaces the old lyrics with a file of no
    // bytes.
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "");
}

// A second Stop saves the same lines again, under the row that is current then.
TEST_F(RecordingTest, TheFileIsNamedAfterTheRowCurrentAtStop)
{
    StampAt(100);
    // The stamp was made with row 1 current, but only the row at the time of Stop counts, so no
    // file appears for row 1.
    MainForm->SongGrid->SetRow(2);
    MainForm->StopButtonClick();
    EXPECT_EQ(TempFolder::ReadFile(LyricsPath("second artist - other song.lyr")),
              "0000100 one\r\n");
    EXPECT_FALSE(FileExists(OwlsFile()));

    SetRows({{"The Night Owls", "Blue Harbour"}, {"Second Artist", "Other Song"}});
    // RecordIndex is already 0 here. Stop writes whatever RecordedLines holds, which is why a
    // second press can save the same line for another row.
    MainForm->StopButtonClick();
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0000100 one\r\n");
    EXPECT_EQ(dialogs->Texts(), (Lines{"Lyrics saved for Second Artist - Other Song",
                                       "Lyrics saved for The Night Owls - Blue Harbour"}));
}

// "The" is dropped in any case, but only as a word with something after it: "Theatre of Ice" keeps
// its first letters, and an artist called just "The" keeps its name. The message shows artist and
// title as the row has them.
TEST_F(RecordingTest, ALeadingTheIsLeftOutOfTheNameButNotTheMessage)
{
    struct Case {
        const char* artist;
        const char* title;
        const char* file;
    } cases[] = {
        {"The Night Owls", "Blue Harbour", "night owls - blue harbour.lyr"},
        {"THE NIGHT OWLS", "BLUE HARBOUR", "night owls - blue harbour.lyr"},
        {"tHe Hollow", "Echo", "hollow - echo.lyr"},
        {"Theatre of Ice", "Cold", "theatre of ice - cold.lyr"},
        {"The", "Only", "the - only.lyr"},
    };
    for (const auto& c : cases) {
        SetRows({{c.artist, c.title}});
        // The first two cases give the same file name. Without clearing the folder, the second
        // would pass on the file left by the first.
        for (const auto& name : FindFiles(programDir + "/lyrics", "*.lyr"))
            std::remove(LyricsPath(name).c_str());
        dialogs->shown.clear();
        MainForm->RecordIndex = 0;
        StampAt(10);
        MainForm->StopButtonClick();
        EXPECT_EQ(FindFiles(programDir + "/lyrics", "*.lyr"), Lines{c.file}) << c.artist;
        EXPECT_EQ(dialogs->Texts(),
                  Lines{std::string("Lyrics saved for ") + c.artist + " - " + c.title});
    }
}

// A file of the song whose name differs only in case (fetched under the server's spelling)
// is replaced: the song never ends up with two lyrics files.
TEST_F(RecordingTest, SaveReplacesAFileWhoseNameDiffersOnlyInCase)
{
    // The existing file keeps its own spelling and only its content changes. The check that
    // OwlsFile() does not exist relies on a file system that tells upper from lower case.
    const std::string fetched =
        temp.WriteFile("program/lyrics/Night Owls - Blue Harbour.lyr", "0000001 old\r\n");
    // Same artist, another title: a match on part of the name would wrongly replace this one.
    const std::string other =
        temp.WriteFile("program/lyrics/night owls - other.lyr", "0000002 keep\r\n");
    StampAt(400);
    MainForm->StopButtonClick();
    EXPECT_EQ(TempFolder::ReadFile(fetched), "0000400 one\r\n");
    EXPECT_FALSE(FileExists(OwlsFile()));
    EXPECT_EQ(TempFolder::ReadFile(other), "0000002 keep\r\n");
    EXPECT_EQ(FindFiles(programDir + "/lyrics", "*").size(), 2u);  // no temporary left behind
}

// A slash or backslash would turn the name into a path, and an empty list has no row to name the
// file after. In these cases Stop does nothing and shows no box.
TEST_F(RecordingTest, StopWithoutANameableSongSavesNothingAndKeepsTheRecording)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> rows;
    } cases[] = {
        {"empty music list", {}},
        {"slash in the artist", {{"AC/DX", "Song"}}},
        {"backslash in the title", {{"Artist", "Part 1\\2"}}},
    };
    for (const auto& c : cases) {
        SetRows(c.rows);
        // Needed because the refused Stop of the previous case leaves the index at 2. Without the
        // reset, the stamps would be added to that recording.
        MainForm->RecordIndex = 0;
        StampAt(100);
        StampAt(200);
        // A caption that stamping would not produce here (it would be "two"), so any change Stop
        // made to the label would show.
        MainForm->Line2->SetCaption("current");
        MainForm->StopButtonClick();
        EXPECT_TRUE(dialogs->Texts().empty()) << c.name;
        EXPECT_EQ(MainForm->RecordIndex, 2) << c.name;
        EXPECT_EQ(MainForm->RecordedLines, (Lines{"0000100 one", "0000200 two"})) << c.name;
        EXPECT_EQ(MainForm->Line2->Caption(), "current") << c.name;
        EXPECT_TRUE(FindFiles(programDir + "/lyrics", "*").empty()) << c.name;
    }
}

TEST_F(RecordingTest, AFailedSaveShowsTheErrorAndChangesNothing)
{
    // With its folder gone, the lyrics file cannot be created.
    std::filesystem::remove_all(programDir + "/lyrics");
    StampAt(100);
    StampAt(200);
    Application->SetTitle("Playing");
    const Three shown = PanelLines();
    // Run through CallHandler so that the failure ends up as an error box; the later call, which
    // is expected to succeed, is made directly.
    CallHandler([] { MainForm->StopButtonClick(); });

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].kind, "error");
    EXPECT_NE(dialogs->shown[0].text.find("Cannot create file"), std::string::npos)
        << dialogs->shown[0].text;
    EXPECT_NE(dialogs->shown[0].text.find("night owls - blue harbour.lyr"), std::string::npos);
    // Index, lines, labels and title are reset only after a successful save, so the user loses
    // nothing and can try again.
    EXPECT_EQ(MainForm->RecordIndex, 2);
    EXPECT_EQ(MainForm->RecordedLines, (Lines{"0000100 one", "0000200 two"}));
    EXPECT_EQ(PanelLines(), shown);
    EXPECT_EQ(Application->Title(), "Playing");

    // Once the folder is back, Stop can be pressed again.
    temp.MakeFolder("program/lyrics");
    MainForm->StopButtonClick();
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0000100 one\r\n0000200 two\r\n");
}

// Run as an ordinary user: a lyrics file the user protected is not replaced, and Stop says
// it could not be created instead of "Lyrics saved for ...".
TEST_F(RecordingTest, AProtectedLyricsFileIsKeptAndTheSaveIsRefused)
{
    // The cases block the save in different ways. Replacing a write-protected file by renaming is
    // allowed in a writable folder, so the first two need the file's own mode to be respected. In
    // the third the file is writable but its folder accepts no new names.
    const struct Case {
        const char* name;
        std::optional<unsigned> fileMode;  // nullopt: no lyrics file yet
        unsigned folderMode;
    } cases[] = {
        {"write-protected", 0444, 0755},
        {"mode 000", 0000, 0755},
        {"read-only lyrics folder", 0644, 0555},
        {"new file in a read-only lyrics folder", std::nullopt, 0555},
    };
    StampAt(100);
    StampAt(200);
    const std::string folder = programDir + "/lyrics";
    for (const Case& c : cases) {
        // Each case starts without the file. This works because the folder is set back to 0755
        // after every save.
        std::filesystem::remove(OwlsFile());
        if (c.fileMode)
            temp.WriteFile("program/lyrics/night owls - blue harbour.lyr", "0000001 old\r\n");
        GiveToUnprivilegedUser(temp.Path());
        if (c.fileMode) ::chmod(OwlsFile().c_str(), *c.fileMode);
        ::chmod(folder.c_str(), c.folderMode);
        // Permission bits do not hold root back, so Stop has to run as an ordinary user for the
        // modes to matter. The boxes and the index come back joined in one string, which is
        // compared as a whole.
        const std::string outcome = RunUnprivileged([this] {
            dialogs->shown.clear();
            CallHandler([] { MainForm->StopButtonClick(); });
            std::string texts;
            for (const auto& box : dialogs->shown) texts += box.kind + ": " + box.text + "\n";
            return texts + "RecordIndex " + std::to_string(MainForm->RecordIndex);
        });
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(outcome, "error: Cannot create file " + OwlsFile() + "\nRecordIndex 2") << c.name;
        if (c.fileMode) {
            struct stat st {};
            ASSERT_EQ(::stat(OwlsFile().c_str(), &st), 0) << c.name;
            // The mask drops the file type and leaves the permission bits. The mode is compared
            // before the chmod below, which makes a mode 000 file readable for the content check.
            EXPECT_EQ(st.st_mode & 07777, *c.fileMode) << c.name;
            ::chmod(OwlsFile().c_str(), 0644);
            EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0000001 old\r\n") << c.name;
        } else {
            EXPECT_FALSE(std::filesystem::exists(OwlsFile())) << c.name;
        }
        // A refused save leaves no hidden temporary file in the folder either.
        EXPECT_EQ(FindFiles(folder, ".*"), std::vector<std::string>{}) << c.name;
    }
    // The same recording saves once the file may be written.
    MainForm->StopButtonClick();
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0000100 one\r\n0000200 two\r\n");
}

// A recording may run on into the next song: its stamps are positions in that song.
TEST_F(RecordingTest, RewindingGivesStampsThatGoBackAndTheyKeepTheirOrder)
{
    // Lines are saved in the order they were stamped, not sorted by time: 5000 stays ahead of
    // 2000.
    StampAt(5000);
    StampAt(2000);
    MainForm->StopButtonClick();
    EXPECT_EQ(TempFolder::ReadFile(OwlsFile()), "0005000 one\r\n0002000 two\r\n");
}

}  // namespace
