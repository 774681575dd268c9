// Names that come from the file system are shown as the file system spells them (UTF-8
// here), tag texts as single-byte Windows-1252; the bytes the program keeps stay unchanged.
#include "platform/ui/Application.h"
#include "platform/ui/QtText.h"
#include "tests/library_window/LibraryWindowFixture.h"

#include <QListWidget>

namespace librarywindow {
namespace {

using FileNamesShownTest = LibraryWindowTest;

const std::string Folder = "Bj\xc3\xb6rk";                   // "Björk" in UTF-8
const std::string Song = "j\xc3\xb3ga.mp3";                  // "jóga.mp3"
const std::string Playlist = "Sommar p\xc3\xa5 v\xc3\xa4g";  // "Sommar på väg"

QString Shown(int col, int row)
{
    return MainForm->SongGrid->model()->index(row - 1, col).data().toString();
}

TEST_F(FileNamesShownTest, FileColumnAndTheScanMessageShowTheFileSystemsSpelling)
{
    // The tag is single-byte: its "ö" is the byte F6.
    const std::string song = AddSong(Folder + "/" + Song, "Bj\xf6rk", "J\xf3ga");
    const std::string shortFile = temp.WriteFile("music/" + Folder + "/kort.mp3", "short");
    Start();

    ASSERT_EQ(Column(5), std::vector<std::string>{song}) << "the path's bytes are kept as found";
    EXPECT_EQ(Shown(5, 1), QString::fromUtf8(song));
    EXPECT_TRUE(Shown(5, 1).endsWith(QString::fromUtf8("/Björk/jóga.mp3")));
    EXPECT_EQ(Shown(0, 1), QString::fromUtf8("Björk")) << "tag texts stay Windows-1252";
    EXPECT_EQ(Shown(1, 1), QString::fromUtf8("Jóga"));

    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "The file does not exist: " + shortFile);
    EXPECT_EQ(dialogs->shown[0].shownText,
              QString::fromUtf8("The file does not exist: " + shortFile));
}

TEST_F(FileNamesShownTest, PlaylistNamesShowTheFileSystemsSpellingAndNameTheirFile)
{
    const std::string song = AddSong(Folder + "/" + Song, "Artist", "Title");
    WritePlaylist(Playlist, {song});
    WritePlaylist("Caf\xe9", {song});  // a single-byte name the program wrote from typed text
    Start();

    TTreeNode* node = FindTreeNode(Playlist);
    ASSERT_NE(node, nullptr) << "the node keeps the file name's bytes";
    EXPECT_EQ(node->text(0), QString::fromUtf8("Sommar på väg"));
    EXPECT_EQ(FindTreeNode("Caf\xe9")->text(0), QString::fromUtf8("Café"))
        << "a name UTF-8 cannot read is shown as Windows-1252";
    Select(node);
    EXPECT_EQ(Column(5), std::vector<std::string>{song});
    EXPECT_EQ(Shown(5, 1), QString::fromUtf8(song));

    MainForm->AddEditPlaylists1->trigger();
    QListWidget* names = MainForm->PlaylistListBox;
    QStringList shown;
    for (int i = 0; i < names->count(); ++i) shown << names->item(i)->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Sommar på väg")))
        << shown.join("|").toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Café")));

    // The delete question names the playlist as shown; the answer No keeps its file.
    for (int i = 0; i < names->count(); ++i)
        if (names->item(i)->text() == QString::fromUtf8("Sommar på väg")) names->setCurrentRow(i);
    dialogs->shown.clear();
    MainForm->DeletePlaylistButtonClick();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Delete Playlist: " + Playlist + "\rAre you sure?");
    EXPECT_EQ(dialogs->shown[0].shownText,
              QString::fromUtf8("Delete Playlist: Sommar på väg\rAre you sure?"));
}

}  // namespace
}  // namespace librarywindow
