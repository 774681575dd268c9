// The tag editor finds the current song and shows its tag; the linked browsing controls.
#include "tests/edittags/EditTagsFixture.h"

#include "platform/core/FileSystem.h"

#include <QDir>

#include <algorithm>

namespace edittags {
namespace {

// MakeCurrentRow has to come before OpenEditor, because the editor takes its folder and file from
// the current row of the song list. The field checks run inside the callback, while the editor is
// open.
TEST_F(EditTagsTest, ShowsTheTagOfTheCurrentSong)
{
    const std::string path =
        WriteSong("song.mp3", TagBlock("Title", "Artist", "Album", "1999", "Comment", 5, 17));
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(EditTagsForm, &editor);
        EXPECT_EQ(editor.Caption(), "Cantovia - Edit Track Info");
        EXPECT_EQ(editor.Width(), 499);
        EXPECT_EQ(editor.Height(), 396);
        EXPECT_EQ(editor.focusWidget(), editor.CloseButton);
        EXPECT_EQ(editor.FolderList->Directory(), musicDir);
        EXPECT_EQ(editor.FileList->FileName(), path);
        EXPECT_EQ(Text(editor.TagExistsValue), "Yes");
        EXPECT_EQ(Text(editor.TagVersionValue), "1.1");
        EXPECT_EQ(Text(editor.TitleEdit), "Title");
        EXPECT_EQ(Text(editor.ArtistEdit), "Artist");
        EXPECT_EQ(Text(editor.AlbumEdit), "Album");
        EXPECT_EQ(Text(editor.TrackEdit), "5");
        EXPECT_EQ(Text(editor.YearEdit), "1999");
        // Item 0 is the empty one, so a stored genre byte g is shown as item g + 1: the 17 written
        // above gives item 18, "Rock".
        EXPECT_EQ(editor.GenreComboBox->currentIndex(), 18);
        EXPECT_EQ(editor.GenreComboBox->currentText().toStdString(), "Rock");
        EXPECT_EQ(Text(editor.CommentEdit), "Comment");
    });
    // Checked after the showing, so a message raised while the editor closes would be caught too.
    EXPECT_TRUE(dialogs->Texts().empty());
}

TEST_F(EditTagsTest, GenreListIsTheEmptyItemAndTheTableInOrder)
{
    // The form is built directly and not shown, so the genre list has to be filled by construction
    // alone, without a current song.
    TEditTagsForm editor;
    // The assertion stops the test before the loop reads items that may not exist. The 149 items
    // are the 148 genres, bytes 0 to 147, and the empty item in front.
    ASSERT_EQ(editor.GenreComboBox->count(), 149);
    EXPECT_EQ(editor.GenreComboBox->itemText(0).toStdString(), "");
    for (int k = 0; k < GenreCount; ++k)
        EXPECT_EQ(editor.GenreComboBox->itemText(k + 1).toStdString(), GenreNames[k]) << k;
    EXPECT_FALSE(editor.GenreComboBox->isEditable());
}

// Follows a genre byte from the file to the combo box and back. 147 is the last byte with a name:
// it shows as item 148 and is saved as 147. A byte such as 200 shows as item 0, and saving that
// item writes 255, so the unknown value is not kept.
TEST_F(EditTagsTest, GenreBytesWithoutANameShowTheEmptyItemAndSaveAsNone)
{
    const struct {
        int stored, item, savedBack;
    } cases[] = {{0, 1, 0},     {147, 148, 147}, {148, 0, 255},
                 {200, 0, 255}, {254, 0, 255},   {255, 0, 255}};
    // All files are written before the editor opens, so that one showing can go through the whole
    // list.
    for (const auto& c : cases)
        WriteSong("genre" + std::to_string(c.stored) + ".mp3",
                  TagBlock("T", "A", "", "", "", 1, c.stored));
    MakeCurrentRow(musicDir + "/genre0.mp3");
    OpenEditor([&](TEditTagsForm& editor) {
        for (const auto& c : cases) {
            const std::string name = "genre" + std::to_string(c.stored) + ".mp3";
            UserSelects(editor, name);
            EXPECT_EQ(editor.GenreComboBox->currentIndex(), c.item) << name;
            editor.SaveButton->click();
            // The genre is the last byte of the 128-byte ID3v1 block, hence offset 127.
            EXPECT_EQ(ByteAt(LastBlock(musicDir + "/" + name), 127), c.savedBack) << name;
        }
    });
    EXPECT_TRUE(dialogs->Texts().empty());
}

// The tag indicator has three states: "Yes", "No" for a readable file without a tag, and empty
// when reading failed. Only the failed read brings up a message.
TEST_F(EditTagsTest, FileWithoutTagShowsNoAndAShortFileCannotBeRead)
{
    const std::string untagged = WriteSong("untagged.mp3", "");
    // At a size of 100 the file is shorter than the 128 bytes that an ID3v1 tag takes.
    const std::string shortFile = WriteSong("short.mp3", "", 100);
    MakeCurrentRow(untagged);
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(Text(editor.TagExistsValue), "No");
        for (const QLineEdit* edit :
             {editor.TagVersionValue, editor.TitleEdit, editor.TrackEdit, editor.CommentEdit})
            EXPECT_EQ(Text(edit), "");
        // Nothing may have been reported so far, so the message checked below can only come from
        // selecting the short file.
        EXPECT_TRUE(dialogs->Texts().empty());

        UserSelects(editor, "short.mp3");
        EXPECT_EQ(Text(editor.TagExistsValue), "");
        EXPECT_EQ(dialogs->Texts(),
                  std::vector<std::string>{"Can not read tag from the file: " + shortFile});
    });
}

// This test sets the modal hook itself, since it has to look at the editor before
// WaitForActivation lets the activation run. The unreadable file makes the activation visible:
// each run of it would add one message.
TEST_F(EditTagsTest, ActivationAndItsBoxComeOnceTheWindowIsOnScreen)
{
    const std::string shortFile = WriteSong("short.mp3", "", 100);
    MakeCurrentRow(shortFile);
    bool shown = false;
    TForm::ModalHook = [&](TForm& form) {
        // The cast to a reference throws std::bad_cast if some other form is shown.
        auto& editor = dynamic_cast<TEditTagsForm&>(form);
        shown = true;
        // Shown, but not yet on screen: nothing of the activation has run.
        EXPECT_TRUE(editor.isVisible());
        EXPECT_TRUE(dialogs->Texts().empty());
        EXPECT_TRUE(editor.FileList->FileName().empty());
        WaitForActivation(editor);
        EXPECT_EQ(editor.FileList->FileName(), shortFile);
        EXPECT_EQ(dialogs->Texts(),
                  std::vector<std::string>{"Can not read tag from the file: " + shortFile});
        // It ran once for this showing.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs->Texts().size(), 1u);
    };
    MainForm->EditTags1Click();
    // The hook is static and its lambda refers to local variables of this test, so leaving it set
    // would let a later form call into a dead stack frame.
    TForm::ModalHook = nullptr;
    // Without this check the test would pass with none of the expectations in the hook having run.
    EXPECT_TRUE(shown);
}

// With no song to start from, the folder comes from MusicPath, a list in which a semicolon ends
// each entry. Of the two entries here the first is opened, and its trailing slash is gone from
// Directory().
TEST_F(EditTagsTest, EmptyMusicListOpensTheFirstMusicPathFolderWithNothingSelected)
{
    const std::string other = temp.MakeFolder("other");
    WriteSong("song.mp3", TagBlock("Title", "Artist", "", "", "", 1, 1));
    MainForm->MusicPath = musicDir + "/;" + other + "/;";
    ASSERT_EQ(MainForm->SongGrid->Row(), 0);
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(editor.FolderList->Directory(), musicDir);
        EXPECT_EQ(editor.FileList->Count(), 1);
        // The folder does hold a song, yet it is not selected on the user's behalf.
        EXPECT_EQ(editor.FileList->ItemIndex(), -1);
        EXPECT_EQ(Text(editor.TagExistsValue), "");
        EXPECT_EQ(Text(editor.TitleEdit), "");
        // Both buttons can be clicked with no file selected. Each then reports a failure, and its
        // message ends where the file name would stand.
        editor.SaveButton->click();
        editor.RemoveButton->click();
    });
    EXPECT_EQ(dialogs->Texts(), (std::vector<std::string>{"Can not save tag to the file: ",
                                                          "Can not remove tag from the file: "}));
    EXPECT_TRUE(MainForm->TagsChanged);
}

// Only text before a semicolon counts as an entry, so this path yields no folder, although the
// folder it names exists. The list stays at the current directory of the process.
TEST_F(EditTagsTest, MusicPathWithoutSemicolonLeavesTheFolderListWhereItOpened)
{
    MainForm->MusicPath = musicDir + "/";
    const std::string current = QDir::currentPath().toStdString();
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(editor.FolderList->Directory(), current);
        EXPECT_EQ(editor.FileList->ItemIndex(), -1);
    });
}

TEST_F(EditTagsTest, CurrentFileThatIsNotListedSelectsNothingAndSaysNothing)
{
    // The tags have titles, so an empty title field below shows that the file was not loaded, not
    // that its tag was blank.
    WriteSong("other.mp3", TagBlock("Other", "", "", "", "", 1, 1));
    WriteSong("song.wav", TagBlock("Wave", "", "", "", "", 1, 1));
    const std::string current = QDir::currentPath().toStdString();
    // The folder is the one the editor should end up in: that of the cell if it can be opened,
    // even when the file is missing from it, otherwise the current directory.
    const struct {
        std::string cell, folder;
    } cases[] = {
        {musicDir + "/deleted.mp3", musicDir},         // the folder lacks the file
        {musicDir + "/song.wav", musicDir},            // outside the mask
        {musicDir + "/missing/other.mp3", current},    // the folder cannot be opened
        {musicDir + "/other.mp3/other.mp3", current},  // a file where the folder should be
    };
    for (const auto& c : cases) {
        MakeCurrentRow(c.cell);
        OpenEditor([&](TEditTagsForm& editor) {
            EXPECT_EQ(editor.FolderList->Directory(), c.folder) << c.cell;
            EXPECT_EQ(editor.FileList->ItemIndex(), -1) << c.cell;
            EXPECT_EQ(Text(editor.TitleEdit), "") << c.cell;
        });
    }
    EXPECT_TRUE(dialogs->Texts().empty());
}

// Needs a file system that tells case apart, as the second part puts Song.Mp3 and SONG.MP3 side by
// side. The cell says SONG.MP3 throughout. FileName() gives the spelling on disk, not that of the
// cell.
TEST_F(EditTagsTest, FileCellDifferingOnlyInCaseSelectsTheListedFile)
{
    const std::string listed = WriteSong("Song.Mp3", TagBlock("Listed", "", "", "", "", 1, 1));
    MakeCurrentRow(musicDir + "/SONG.MP3");
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(editor.FileList->FileName(), listed);
        EXPECT_EQ(Text(editor.TitleEdit), "Listed");
    });

    // Where the folder holds both spellings, the exact one wins.
    const std::string upper = WriteSong("SONG.MP3", TagBlock("Upper", "", "", "", "", 1, 1));
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(editor.FileList->FileName(), upper);
        EXPECT_EQ(Text(editor.TitleEdit), "Upper");
    });
    EXPECT_TRUE(dialogs->Texts().empty());
}

TEST_F(EditTagsTest, LinkedListsFollowTheUsersChoices)
{
    // Each title is the name of its file, so the title field tells which file was loaded. The mask
    // ignores case and takes the whole extension: a.MP2 is listed, g.mp3x is not.
    for (const char* name : {"b.mp3", "a.MP2", "c.ape", "d.FLAC", "e.wav", "f.txt", "g.mp3x"})
        WriteSong(name, TagBlock(name, "", "", "", "", 1, 1));
    temp.MakeFolder("music/Sub");
    WriteSong("Sub/inner.mp3", TagBlock("Inner", "", "", "", "", 1, 1));
    MakeCurrentRow(musicDir + "/b.mp3");
    OpenEditor([&](TEditTagsForm& editor) {
        TFileListBox& files = *editor.FileList;
        std::vector<std::string> listed;
        for (int i = 0; i < files.Count(); ++i) listed.push_back(files.Item(i));
        EXPECT_EQ(listed, (std::vector<std::string>{"a.MP2", "b.mp3", "c.ape", "d.FLAC"}));
        EXPECT_EQ(Text(editor.TitleEdit), "b.mp3");

        UserSelects(editor, "c.ape");
        EXPECT_EQ(Text(editor.TitleEdit), "c.ape");

        // Opening a subfolder refills the file list: nothing selected, the fields empty.
        TDirectoryListBox& folders = *editor.FolderList;
        int sub = -1;
        for (int i = 0; i < folders.count(); ++i)
            if (folders.EntryPath(i) == musicDir + "/Sub") sub = i;
        // An ASSERT inside the lambda leaves only the lambda, so the test goes on after OpenEditor
        // if the subfolder was not found.
        ASSERT_GE(sub, 0);
        folders.OpenEntry(sub);
        EXPECT_EQ(folders.Directory(), musicDir + "/Sub");
        ASSERT_EQ(files.Count(), 1);
        EXPECT_EQ(files.ItemIndex(), -1);
        EXPECT_EQ(Text(editor.TitleEdit), "");
        UserSelects(editor, "inner.mp3");
        EXPECT_EQ(Text(editor.TitleEdit), "Inner");

        // The drive box shows the root that holds the folder; choosing "/" opens the root.
        TDriveComboBox& drives = *editor.DriveList;
        const std::string drive = drives.Drive();
        // rfind with position 0 tests for a prefix. The added slashes keep a drive /mnt/a from
        // matching a folder /mnt/ab. "/" is compared on its own, since adding a slash would make
        // it "//", which matches nothing.
        EXPECT_TRUE(drive == "/" || (musicDir + "/").rfind(drive + "/", 0) == 0) << drive;
        const int root = drives.findText("/");
        ASSERT_GE(root, 0);
        drives.setCurrentIndex(-1);  // so that choosing "/" is a change even when it is shown
        drives.setCurrentIndex(root);
        EXPECT_EQ(folders.Directory(), "/");
        EXPECT_EQ(Text(editor.TitleEdit), "");
    });
    EXPECT_TRUE(dialogs->Texts().empty());
}

// Reads the mounts of the machine it runs on, so it can check only properties that hold anywhere,
// not an exact list.
TEST(MountedRootsTest, ListsTheRootAndOnlyFolders)
{
    const auto roots = MountedRoots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    for (const std::string& root : roots) {
        EXPECT_TRUE(DirectoryExists(root)) << root;
        EXPECT_NE(root.rfind("/proc", 0), 0u) << root;
        EXPECT_NE(root.rfind("/sys", 0), 0u) << root;
    }
    EXPECT_TRUE(std::is_sorted(roots.begin(), roots.end()));
}

}  // namespace
}  // namespace edittags
