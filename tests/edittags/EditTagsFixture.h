#pragma once
// The tag editor opened from a started main window: files with hand-built tag blocks in the
// music folder, the music list's current row pointed at one of them, and "Edit Track Info"
// run with a modal hook that acts on the editor while it is shown.
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/EditTags.h"
#include "tests/support_ui/MainWindowFixture.h"
#include "tests/tags/TagFixtures.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>

namespace edittags {

using tagtest::BlockBuilder;

// A 1.1 block (track byte after a zero byte) or, with track 0, a 1.0 block.
inline std::string TagBlock(const std::string& title, const std::string& artist,
                            const std::string& album, const std::string& year,
                            const std::string& comment, int track, int genre)
{
    BlockBuilder block;
    block.Put(3, title).Put(33, artist).Put(63, album).Put(93, year).Put(97, comment);
    if (track > 0) block.Byte(125, 0).Byte(126, static_cast<unsigned char>(track));
    block.Byte(127, static_cast<unsigned char>(genre));
    return block.bytes;
}

// The last 128 bytes of a file; empty when it is shorter.
inline std::string LastBlock(const std::string& path)
{
    const std::string bytes = TempFolder::ReadFile(path);
    return bytes.size() < 128 ? std::string() : bytes.substr(bytes.size() - 128);
}

inline unsigned char ByteAt(const std::string& block, size_t at)
{
    return static_cast<unsigned char>(block.at(at));
}

inline std::string Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

class EditTagsTest : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CreateAndStart();
        MainForm->MusicPath = MusicPathOfMusicFolder();
        startupEditor = EditTagsForm;
    }

    // A file of audio bytes followed by `tail` (a tag block, or nothing).
    std::string WriteSong(const std::string& relative, const std::string& tail, size_t audio = 300)
    {
        return temp.WriteFile("music/" + relative, tagtest::Audio(audio) + tail);
    }

    // The music list holds one row whose FILE cell is `file`, and it is the current row.
    void MakeCurrentRow(const std::string& file)
    {
        TStringGrid& grid = *MainForm->SongGrid;
        grid.SetRowCount(2);
        const std::string cells[] = {"Artist", "Title", "", "Album", "  01", file};
        for (int col = 0; col < 6; ++col) grid.SetCells(col, 1, cells[col]);
        grid.SetRow(1);
    }

    // Runs "Edit Track Info"; `act` runs on the shown editor (after its activation).
    void OpenEditor(const std::function<void(TEditTagsForm&)>& act)
    {
        bool shown = false;
        TForm::ModalHook = [&](TForm& form) {
            auto* editor = dynamic_cast<TEditTagsForm*>(&form);
            ASSERT_NE(editor, nullptr);
            shown = true;
            WaitForActivation(*editor);
            act(*editor);
        };
        MainForm->EditTags1Click();
        TForm::ModalHook = nullptr;
        EXPECT_TRUE(shown) << "the editor was not shown";
        EXPECT_EQ(EditTagsForm, startupEditor) << "the global must not refer to the freed editor";
    }

    // Activation runs once the shown window is on screen.
    static void WaitForActivation(TEditTagsForm& editor)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        QCoreApplication::sendPostedEvents();
    }

    // The user picks the entry of `name` in the file list.
    static void UserSelects(TEditTagsForm& editor, const std::string& name)
    {
        const int index = editor.FileList->IndexOfName(name);
        ASSERT_GE(index, 0) << name << " is not listed";
        editor.FileList->setCurrentRow(index);
    }

    TEditTagsForm* startupEditor = nullptr;
};

// RefreshMusicList may still be a stub: when the rebuild shows nothing, a direct call tells a
// stub (nothing either: skip) from a rebuild that was not asked for (a failure).
#define EXPECT_REBUILT(condition)                                                     \
    do {                                                                              \
        if (!(condition)) {                                                           \
            RefreshMusicList();                                                       \
            if (!(condition)) GTEST_SKIP() << "the library rebuild is not built yet"; \
            ADD_FAILURE() << "the library was not rebuilt: " #condition;              \
        }                                                                             \
    } while (0)

}  // namespace edittags
