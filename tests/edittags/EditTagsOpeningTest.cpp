// What "Edit Track Info" does to the song that is loaded.
#include "tests/edittags/EditTagsFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dispatch.h"

namespace edittags {
namespace {

// Starts a song with the play button, or leaves none loaded, then opens the editor and compares
// the player's state and the recorded device calls. Opening releases a loaded song and turns
// Timer1 off, and nothing starts again once the editor has closed. A song counts as loaded even
// when the device failed to open it, and opening clears that state as well.
TEST_F(EditTagsTest, OpeningStopsAndReleasesThePlayingSongWhichDoesNotResume)
{
    const std::string path = WriteSong("song.mp3", TagBlock("Title", "Artist", "", "", "", 1, 1));
    MakeCurrentRow(path);
    MainForm->PlayButtonClick();
    ASSERT_TRUE(device->open);
    ASSERT_TRUE(MainForm->Timer1->Enabled());
    // Position and bar width start away from zero, so that the reset to 0 is a real change.
    device->position = 5000;
    ::SetWidth(MainForm->Progress, 40);
    MainForm->SongTimer->SetEnabled(true);  // a running lyrics display is left alone
    const std::string songText = MainForm->SongDisplay->Caption();
    device->ClearCalls();

    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_FALSE(device->open);
        EXPECT_EQ(MainForm->mp3player->FileName(), "");
        EXPECT_EQ(editor.FileList->FileName(), path);
        EXPECT_EQ(Text(editor.TitleEdit), "Title");
    });
    // Read after the editor has closed: a song that resumed would add calls behind Close.
    EXPECT_EQ(device->CallText(), "Stop Seek:0 Close");
    EXPECT_FALSE(MainForm->Timer1->Enabled());
    EXPECT_EQ(MainForm->Progress->width(), 0);
    EXPECT_EQ(MainForm->PauseBtn->Tag, 0);
    EXPECT_FALSE(MainForm->FileLoaded());
    EXPECT_TRUE(MainForm->SongTimer->Enabled());
    EXPECT_EQ(MainForm->SongDisplay->Caption(), songText);
}

TEST_F(EditTagsTest, OpeningWithNoSongLoadedLeavesThePlayerAlone)
{
    // Timer1 goes off even with no song to stop, while the pause button's Tag keeps its 1.
    MainForm->Timer1->SetEnabled(true);
    MainForm->PauseBtn->Tag = 1;
    device->ClearCalls();
    OpenEditor([](TEditTagsForm&) {});
    EXPECT_EQ(device->CallText(), "");
    EXPECT_FALSE(MainForm->Timer1->Enabled());
    EXPECT_EQ(MainForm->PauseBtn->Tag, 1);
}

TEST_F(EditTagsTest, SongWhoseFileFailedToOpenDoesNotKeepTheEditorShut)
{
    const std::string path = WriteSong("song.mp3", TagBlock("Title", "", "", "", "", 1, 1));
    MakeCurrentRow(path);
    device->failOpen = true;
    CallHandler([] { MainForm->PlayButtonClick(); });
    ASSERT_TRUE(MainForm->FileLoaded());
    ASSERT_FALSE(device->open);
    // Counted after the failed play, so that a box raised by it is not held against the editor.
    const size_t boxes = dialogs->shown.size();

    CallHandler([this] {
        OpenEditor([&](TEditTagsForm& editor) { EXPECT_EQ(Text(editor.TitleEdit), "Title"); });
    });
    EXPECT_EQ(dialogs->shown.size(), boxes) << "no error box";
    EXPECT_FALSE(MainForm->FileLoaded());
}

}  // namespace
}  // namespace edittags
