// Save and Remove in the tag editor, the track rule, TagsChanged and the library rebuild.
#include "tests/edittags/EditTagsFixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <sys/stat.h>

#include <cstdio>

namespace edittags {
namespace {

// Edits real files through the editor's fields and buttons, then compares the last 128 bytes on
// disk with a block built by hand. After a save the fields are filled from the file again, so they
// show what was stored and not what was typed; after a removal they are emptied. Opening clears
// TagsChanged, and Save or Remove sets it even when the file could not be changed. The library is
// rebuilt only after the editor has closed, which is why these checks are split between the hook
// and the lines after it.
TEST_F(EditTagsTest, SaveWritesTheFieldsAndShowsWhatTheFileNowHolds)
{
    const std::string path =
        WriteSong("song.mp3", TagBlock("Old", "Old", "Old", "1980", "Old", 3, 1));
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        editor.TitleEdit->setText("New Title   ");
        editor.ArtistEdit->setText("  New Artist");
        editor.AlbumEdit->setText("New Album");
        editor.TrackEdit->setText("12");
        editor.YearEdit->setText("2024");
        editor.GenreComboBox->setCurrentIndex(14);  // item k is genre k - 1
        editor.CommentEdit->setText("New Comment");
        editor.SaveButton->click();
        EXPECT_EQ(Text(editor.TitleEdit), "New Title");  // read back: trailing blanks trimmed
        EXPECT_EQ(Text(editor.ArtistEdit), "  New Artist");
        EXPECT_EQ(Text(editor.TagVersionValue), "1.1");
    });
    const std::string block = LastBlock(path);
    EXPECT_EQ(block.size(), 128u);
    EXPECT_EQ(TempFolder::ReadFile(path).size(), 300u + 128u);
    // Item 14 was chosen, so the genre byte is 13; track 12 puts a zero in byte 125 and 12 in byte
    // 126. The artist's leading blanks are kept, unlike the title's trailing ones.
    EXPECT_EQ(block,
              TagBlock("New Title", "  New Artist", "New Album", "2024", "New Comment", 12, 13));
    EXPECT_TRUE(dialogs->Texts().empty());
    EXPECT_TRUE(MainForm->TagsChanged);
}

TEST_F(EditTagsTest, Version10TagKeepsItsLayoutUntilATrackIsEntered)
{
    // Thirty characters from byte 97 fill bytes 97 to 126, so the text covers the two bytes that a
    // 1.1 block uses for the zero and the track.
    const std::string comment30 = "A comment of thirty characters";
    const std::string original = TagBlock("Title", "Artist", "Album", "1999", comment30, 0, 8);
    const std::string path = WriteSong("song.mp3", original);
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        EXPECT_EQ(Text(editor.TagVersionValue), "1.0");
        EXPECT_EQ(Text(editor.TrackEdit), "0");
        EXPECT_EQ(Text(editor.CommentEdit), comment30);
        editor.SaveButton->click();
        // Track 0 keeps the 1.0 layout: writing the zero and track bytes here would cut the last
        // two characters of the comment.
        EXPECT_EQ(LastBlock(path), original);

        editor.TrackEdit->setText("7");
        editor.SaveButton->click();
        EXPECT_EQ(Text(editor.TagVersionValue), "1.1");
        EXPECT_EQ(Text(editor.TrackEdit), "7");
        // Track 7 claims bytes 125 and 126, which leaves bytes 97 to 124 for the comment: 28
        // characters.
        EXPECT_EQ(Text(editor.CommentEdit), comment30.substr(0, 28));
    });
    const std::string block = LastBlock(path);
    EXPECT_EQ(ByteAt(block, 125), 0);
    EXPECT_EQ(ByteAt(block, 126), 7);
}

TEST_F(EditTagsTest, TrackRule)
{
    const struct {
        const char* text;
        int track;
    } cases[] = {{"", 0},    {"0", 0},  {"-1", 0},  {"-9", 0}, {"ab", 0}, {"7 ", 0},
                 {"1.", 0},  {"7", 7},  {" 7", 7},  {"+7", 7}, {"07", 7}, {"99", 99},
                 {"$A", 10}, {"x1", 1}, {"XF", 15}, {"$0", 0}};
    // The comment is short on purpose: with track 0 a long one would run into bytes 125 and 126,
    // and the checks below would read its text.
    const std::string path = WriteSong("song.mp3", TagBlock("Title", "", "", "", "Short", 3, 1));
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        // All cases save over the same file in turn. A sign or a leading blank is accepted, a
        // trailing blank or other stray character gives 0, and "$" or "x" starts a hexadecimal
        // number, so "$A" is 10 and "XF" is 15. Negative numbers become 0.
        for (const auto& c : cases) {
            editor.TrackEdit->setText(c.text);
            // Makes sure the field took the text whole; if it had been cut, the case would test
            // something else.
            ASSERT_EQ(Text(editor.TrackEdit), c.text);
            editor.SaveButton->click();
            const std::string block = LastBlock(path);
            EXPECT_EQ(ByteAt(block, 126), c.track) << '"' << c.text << '"';
            EXPECT_EQ(ByteAt(block, 125), 0) << '"' << c.text << '"';
            // The field shows the stored number and not the typed text: " 7" comes back as "7" and
            // "$A" as "10".
            EXPECT_EQ(Text(editor.TrackEdit), std::to_string(c.track)) << '"' << c.text << '"';
        }
    });
    EXPECT_TRUE(dialogs->Texts().empty());

    // Texts longer than the field allows reach the rule only from a file (see below).
    EXPECT_EQ(TrackFromText("255"), 255);
    // The track has one byte, so 255 is the highest value kept. 256 is already out of range, and a
    // number too large for an int gives 0 as well.
    EXPECT_EQ(TrackFromText("0x10"), 16);
    EXPECT_EQ(TrackFromText("256"), 0);
    EXPECT_EQ(TrackFromText("99999999999"), 0);
}

TEST_F(EditTagsTest, TrackAboveTheTypedLimitIsShownWholeAndSavedUnchanged)
{
    const std::string path = WriteSong("song.mp3", TagBlock("Title", "", "", "", "", 200, 1));
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        // 200 has three characters, one more than can be typed. Cut to "20", it would be saved as
        // track 20 by a user who never touched the field.
        EXPECT_EQ(Text(editor.TrackEdit), "200");
        editor.SaveButton->click();
        EXPECT_EQ(ByteAt(LastBlock(path), 126), 200);

        // Typing is held to two characters again once the long text is gone.
        editor.TrackEdit->clear();
        // insert adds text at the cursor as typing does, so the limit applies and the third digit
        // is dropped.
        editor.TrackEdit->insert("123");
        EXPECT_EQ(Text(editor.TrackEdit), "12");
    });
}

TEST_F(EditTagsTest, ReadOnlyFileIsSavedAndLeftWritable)
{
    const std::string path = WriteSong("song.mp3", TagBlock("Old", "", "", "", "", 1, 1));
    // Takes the write permission from everyone, the owner included.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        editor.TitleEdit->setText("New");
        editor.SaveButton->click();
        EXPECT_EQ(Text(editor.TitleEdit), "New");
    });
    EXPECT_TRUE(dialogs->Texts().empty());
    EXPECT_EQ(LastBlock(path).substr(3, 3), "New");
    // The save turns the owner's write permission on and does not take it away again.
    EXPECT_NE(tagtest::ModeOf(path) & S_IWUSR, 0u);
}

TEST_F(EditTagsTest, FailedSaveSaysSoAndShowsTheFileAgain)
{
    // 100 bytes cannot hold a 128-byte block, so reading and saving both fail on this file.
    const std::string shortFile = WriteSong("short.mp3", "", 100);
    const std::string vanishing =
        WriteSong("vanishing.mp3", TagBlock("Here", "", "", "", "", 1, 1));
    MakeCurrentRow(shortFile);
    std::vector<std::string> shownInEditor;
    OpenEditor([&](TEditTagsForm& editor) {
        editor.TitleEdit->setText("Typed");
        editor.SaveButton->click();
        EXPECT_EQ(Text(editor.TitleEdit), "");  // what was typed is lost

        UserSelects(editor, "vanishing.mp3");
        // The file goes while its entry stays in the list, so the editor still tries to save to
        // it.
        ASSERT_EQ(std::remove(vanishing.c_str()), 0);
        // Two boxes come from this click: one for the failed save, then one from showing the file
        // again, which finds it missing.
        editor.SaveButton->click();
        EXPECT_EQ(Text(editor.TagExistsValue), "");
        shownInEditor = dialogs->Texts();
    });
    // The rebuild that follows reports the short file itself; only the editor's boxes count.
    EXPECT_EQ(shownInEditor, (std::vector<std::string>{
                                 "Can not read tag from the file: " + shortFile,  // on opening
                                 "Can not save tag to the file: " + shortFile,
                                 "Can not read tag from the file: " + shortFile,
                                 "Can not save tag to the file: " + vanishing,
                                 "The file does not exist: " + vanishing,
                             }));
    // Still 100 bytes: the failed save added nothing to the file.
    EXPECT_EQ(TempFolder::ReadFile(shortFile).size(), 100u);
    // Both saves failed, and the flag is set all the same.
    EXPECT_TRUE(MainForm->TagsChanged);
}

TEST_F(EditTagsTest, RemoveCutsTheTagOffAndEmptiesTheFields)
{
    const std::string tagged = WriteSong("tagged.mp3", TagBlock("Title", "", "", "", "", 1, 1));
    const std::string untagged = WriteSong("untagged.mp3", "");
    const std::string shortFile = WriteSong("short.mp3", "", 100);
    MakeCurrentRow(tagged);
    std::vector<std::string> shownInEditor;
    OpenEditor([&](TEditTagsForm& editor) {
        // Cuts the file from 428 bytes back to the 300 of audio.
        editor.RemoveButton->click();
        EXPECT_EQ(Text(editor.TagExistsValue), "");  // until the file is chosen again
        EXPECT_EQ(Text(editor.TitleEdit), "");
        EXPECT_EQ(TempFolder::ReadFile(tagged), tagtest::Audio(300));

        UserSelects(editor, "untagged.mp3");
        EXPECT_EQ(Text(editor.TagExistsValue), "No");
        // With no tag there is nothing to cut, and this counts as success: no box, and the file
        // keeps its 300 bytes instead of losing the last 128.
        editor.RemoveButton->click();
        EXPECT_EQ(Text(editor.TagExistsValue), "");
        EXPECT_EQ(TempFolder::ReadFile(untagged), tagtest::Audio(300));
        EXPECT_TRUE(dialogs->Texts().empty());

        UserSelects(editor, "short.mp3");
        // Adds one box to the one raised by selecting the file. There is no third, because a
        // removal does not read the file again as a save does.
        editor.RemoveButton->click();
        shownInEditor = dialogs->Texts();
    });
    EXPECT_EQ(shownInEditor,
              (std::vector<std::string>{"Can not read tag from the file: " + shortFile,
                                        "Can not remove tag from the file: " + shortFile}));
    EXPECT_TRUE(MainForm->TagsChanged);
}

TEST_F(EditTagsTest, CloseAloneLeavesTagsChangedClearAndTheLibraryAlone)
{
    const std::string path = WriteSong("song.mp3", TagBlock("Title", "Artist", "", "", "", 1, 1));
    MakeCurrentRow(path);
    MainForm->TagsChanged = true;  // cleared by the opening
    ASSERT_EQ(MainForm->SongCount, 0);
    // Kept only to compare addresses; the editor it points to is gone once OpenEditor returns.
    TEditTagsForm* shownEditor = nullptr;
    OpenEditor([&](TEditTagsForm& editor) {
        shownEditor = &editor;
        editor.CloseButton->click();
        EXPECT_FALSE(editor.isVisible());
        // Must be checked inside the hook, while the closed editor still exists.
        EXPECT_EQ(editor.ID3Tag, nullptr);  // released on closing
    });
    EXPECT_NE(shownEditor, startupEditor);
    EXPECT_FALSE(MainForm->TagsChanged);
    // The music folder holds one song, so a rebuild would have raised the count to 1.
    EXPECT_EQ(MainForm->SongCount, 0);
}

TEST_F(EditTagsTest, EscClosesTheEditor)
{
    const std::string path = WriteSong("song.mp3", TagBlock("Title", "", "", "", "", 1, 1));
    MakeCurrentRow(path);
    OpenEditor([&](TEditTagsForm& editor) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to a text field and not to the form, so it must also work while the user is
        // typing. sendEvent returns after the key is handled, and the result can be checked at
        // once.
        QCoreApplication::sendEvent(editor.TitleEdit, &esc);
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(editor.ID3Tag, nullptr);
    });
    EXPECT_FALSE(MainForm->TagsChanged);
}

TEST_F(EditTagsTest, SaveRebuildsTheLibraryAfterTheEditorCloses)
{
    const std::string path =
        WriteSong("song.mp3", TagBlock("Title", "Artist", "Album", "", "", 1, 1));
    MakeCurrentRow(path);
    ASSERT_EQ(MainForm->SongCount, 0);
    OpenEditor([&](TEditTagsForm& editor) {
        editor.TitleEdit->setText("Renamed");
        editor.SaveButton->click();
        EXPECT_EQ(MainForm->SongCount, 0);  // not while the editor is open
    });
    EXPECT_TRUE(MainForm->TagsChanged);
    // Ends the test as skipped when a direct rebuild finds nothing either, so the title below is
    // compared only with a filled library.
    EXPECT_REBUILT(MainForm->SongCount == 1);
    // "Renamed" and not "Title" shows that the rebuild read the file after the save.
    EXPECT_EQ(MainForm->Library.Titles.at(1), "Renamed");
}

}  // namespace
}  // namespace edittags
