// The file behind a listed name: the one the listing found (letter case ignored), clicked
// again when it changed on disk, and refused when the user protected it.
#include "tests/playlists/PlaylistsFixture.h"

#include "platform/ui/Dispatch.h"
#include "tests/support/Unprivileged.h"

#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>

namespace {

// A left click on the name in the list, as the user makes it.
void ClickName(const std::string& name)
{
    QListWidget* list = MainForm->PlaylistListBox;
    for (int i = 0; i < list->count(); ++i) {
        if (FromQt(list->item(i)->text()) != name) continue;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(i)).center());
        return;
    }
    ADD_FAILURE() << "no name " << name;
}

TEST_F(PlaylistsTest, AFileListedInOtherCaseIsOpenedAddedToAndDeleted)
{
    Start();
    const auto files = NumberedSongs(2);
    const std::string upper = temp.WriteFile("program/Playlists/Upper.TXT", files[0] + "\r\n");
    OpenPanel();
    EXPECT_EQ(Names(), std::vector<std::string>{"Upper"});
    EXPECT_EQ(GridFiles(), std::vector<std::string>{files[0]});

    MainForm->SongGrid->SetRow(2);
    MainForm->AddSongButton->click();
    EXPECT_EQ(TempFolder::ReadFile(upper), files[0] + "\r\n" + files[1] + "\r\n");
    EXPECT_EQ(GridFiles(), (std::vector<std::string>{files[0], files[1]}));

    MainForm->PlayListGrid->SetRow(1);
    MainForm->DeleteSongButton->click();
    EXPECT_EQ(TempFolder::ReadFile(upper), files[1] + "\r\n");
    EXPECT_FALSE(std::filesystem::exists(PlaylistPath("Upper")));  // no "Upper.txt" beside it

    // The tree's node of that name shows the file's songs too.
    MainForm->PlayListCloseButton->click();
    for (TTreeNode* node : MainForm->SongTree->NodesInTreeOrder()) {
        const TTreeNode* parent = TTreeView::Parent(node);
        if (parent && TTreeView::Text(parent) == "Playlists" && TTreeView::Text(node) == "Upper")
            MainForm->SongTree->SetSelected(node);
    }
    ASSERT_EQ(MainForm->SongGrid->RowCount(), 2);
    EXPECT_EQ(MainForm->SongGrid->Cells(5, 1), files[1]);

    OpenPanel();
    dialogs->answers = {TModalResult::mrYes};
    MainForm->DeletePlaylistButton->click();
    EXPECT_FALSE(std::filesystem::exists(upper));
    EXPECT_TRUE(Names().empty());
    for (const auto& box : dialogs->shown) EXPECT_NE(box.kind, "error") << box.text;
}

TEST_F(PlaylistsTest, ASecondClickOnTheSelectedNameShowsTheFileAsItIsNow)
{
    Start();
    const auto files = NumberedSongs(3);
    WritePlaylist("a", {files[0]});
    WritePlaylist("b", {files[1]});
    OpenPanel();
    const std::string selected = *SelectedName();
    const std::string other = selected == "a" ? "b" : "a";

    WritePlaylist(selected, {files[2], files[0]});  // changed on disk meanwhile
    ClickName(selected);
    EXPECT_EQ(SelectedName(), selected);
    EXPECT_EQ(GridFiles(), (std::vector<std::string>{files[2], files[0]}));

    ClickName(other);  // a click that changes the choice fills the grid as before
    EXPECT_EQ(SelectedName(), other);
    EXPECT_EQ(GridFiles().size(), 1u);
    EXPECT_TRUE(dialogs->Texts().empty());
}

// As an ordinary user: a playlist the user write-protected stays as it was.
TEST_F(PlaylistsTest, DeleteSongOnAWriteProtectedPlaylistShowsTheErrorAndKeepsTheFile)
{
    Start();
    const auto files = NumberedSongs(2);
    const std::string file = WritePlaylist("mix", files);
    const std::string before = TempFolder::ReadFile(file);
    OpenPanel();
    MainForm->PlayListGrid->SetRow(1);
    GiveToUnprivilegedUser(temp.Path());
    ::chmod(file.c_str(), 0444);
    const std::string boxes = RunUnprivileged([this] {
        dialogs->shown.clear();
        CallHandler([] { MainForm->DeleteSongButton->click(); });
        std::string texts;
        for (const auto& box : dialogs->shown) texts += box.kind + ": " + box.text + "\n";
        return texts;
    });
    EXPECT_EQ(boxes, "error: Cannot create file " + file + "\n");
    EXPECT_EQ(TempFolder::ReadFile(file), before);
}

}  // namespace
