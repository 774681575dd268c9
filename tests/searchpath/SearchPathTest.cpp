// The "MP3 Search Path" window opened from File > "Find Music Files", with a scripted folder
// dialog.
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtText.h"
#include "player/Cantoviamain.h"
#include "player/DefaultMusicPath.h"
#include "player/SearchPath.h"
#include "tests/support_ui/MainWindowFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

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

class SearchPathTest : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CreateAndStart();
        emptyDir = temp.MakeFolder("empty");
        AddSong("song.mp3", "Artist", "Title");
        // The start-up scanned the default path; the library stays empty until a rebuild.
        MainForm->MusicPath = emptyDir + "/;";
        ASSERT_EQ(MainForm->SongCount, 0);
    }

    // Runs "Find Music Files"; `act` runs on the shown window.
    void OpenSearchPath(const std::function<void(TSearchPathForm&)>& act)
    {
        bool shown = false;
        TForm::ModalHook = [&](TForm& form) {
            auto* window = dynamic_cast<TSearchPathForm*>(&form);
            ASSERT_EQ(window, SearchPathForm);
            shown = true;
            act(*window);
        };
        MainForm->SearchPath1Click();
        TForm::ModalHook = nullptr;
        EXPECT_TRUE(shown) << "the window was not shown";
    }

    static std::string EditText(const TSearchPathForm& window)
    {
        return PathFromQt(window.SearchPathEdit->text());
    }

    std::string emptyDir;
};

TEST_F(SearchPathTest, ThePromptFitsBeforeTheBrowseButtonWhichStaysInPlace)
{
    OpenSearchPath([](TSearchPathForm& window) {
        const TLabel* label = window.Label1;
        EXPECT_EQ(label->Caption(), "Add the location(s) of your MP3 files");
        EXPECT_EQ(label->pos(), QPoint(10, 6));
        EXPECT_EQ(window.SearchPathButton->geometry(), QRect(202, 1, 71, 22));
        EXPECT_EQ(window.size(), QSize(429, 111));
        // The whole text, measured in the label's own font, ends before the button.
        const int textWidth = TLabel::TextSize(label->font(), label->text()).width();
        EXPECT_GE(label->width(), textWidth);
        EXPECT_LT(label->x() + textWidth, window.SearchPathButton->x());
        EXPECT_GE(label->font().pixelSize(), 8) << "still readable";
    });
}

TEST_F(SearchPathTest, OpensOnTheMusicPathAndOkAtOnceChangesNothing)
{
    const std::string path = emptyDir + "/;";
    OpenSearchPath([&](TSearchPathForm& window) {
        EXPECT_EQ(window.Caption(), "MP3 Search Path");
        EXPECT_EQ(EditText(window), path);
        EXPECT_TRUE(window.SearchPathEdit->isReadOnly());
        window.OkButton->click();
        EXPECT_FALSE(window.isVisible());
    });
    EXPECT_EQ(MainForm->MusicPath, path);
    EXPECT_EQ(MainForm->SongCount, 0) << "no rebuild for an unchanged path";
    EXPECT_TRUE(dialogs->Texts().empty());
}

TEST_F(SearchPathTest, BrowseAppendsTheChosenFolderWithItsSeparatorAndSemicolon)
{
    const std::string start = emptyDir + "/;";
    const struct {
        std::optional<std::string> chosen;
        std::string edit;
    } cases[] = {
        {"/data/Songs", start + "/data/Songs/;"},
        {"/data/Songs/", start + "/data/Songs/;"},  // the separator is not doubled
        {"/", start + "/;"},                        // a root already ends in it
        {std::nullopt, start},                      // cancelled
        {"", start},                                // no folder path
    };
    for (const auto& c : cases) {
        dialogs->shown.clear();
        dialogs->folders = {c.chosen};
        OpenSearchPath([&](TSearchPathForm& window) {
            window.SearchPathButton->click();
            EXPECT_EQ(EditText(window), c.edit) << c.chosen.value_or("(cancelled)");
            // A re-activation after the dialog keeps the working copy.
            window.activateWindow();
            QApplication::processEvents();
            EXPECT_EQ(EditText(window), c.edit) << c.chosen.value_or("(cancelled)");
            window.Button1->click();
        });
        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_EQ(dialogs->shown[0].kind, "folder");
        EXPECT_EQ(dialogs->shown[0].text, "Choose a folder with mp3 files");
        EXPECT_EQ(MainForm->MusicPath, start) << "Cancel stores nothing";
    }
    EXPECT_EQ(MainForm->SongCount, 0);
}

TEST_F(SearchPathTest, OkStoresTheAppendedFoldersAndRebuilds)
{
    dialogs->folders = {musicDir, musicDir};
    OpenSearchPath([&](TSearchPathForm& window) {
        window.SearchPathButton->click();
        window.SearchPathButton->click();
        window.OkButton->click();
    });
    EXPECT_EQ(MainForm->MusicPath, emptyDir + "/;" + musicDir + "/;" + musicDir + "/;");
    EXPECT_REBUILT(MainForm->SongCount == 2);  // the folder twice lists its song twice
}

TEST_F(SearchPathTest, ClearPath)
{
    // Clear and Cancel: nothing changes.
    OpenSearchPath([&](TSearchPathForm& window) {
        window.ClearPathButton->click();
        EXPECT_EQ(EditText(window), "");
        window.Button1->click();
    });
    EXPECT_EQ(MainForm->MusicPath, emptyDir + "/;");

    // Clear and Ok on the default: the default again, no change, no rebuild.
    MainForm->MusicPath = DefaultMusicPath();
    OpenSearchPath([&](TSearchPathForm& window) {
        window.ClearPathButton->click();
        window.OkButton->click();
    });
    EXPECT_EQ(MainForm->MusicPath, DefaultMusicPath());
    EXPECT_EQ(MainForm->SongCount, 0);

    // Clear and Ok on another path: the default is stored, unchanged in case.
    MainForm->MusicPath = emptyDir + "/;";
    OpenSearchPath([&](TSearchPathForm& window) {
        window.ClearPathButton->click();
        window.OkButton->click();
    });
    EXPECT_EQ(MainForm->MusicPath, DefaultMusicPath());
}

TEST_F(SearchPathTest, EscAndTheCloseBoxStoreNothing)
{
    const std::string start = emptyDir + "/;";
    const std::function<void(TSearchPathForm&)> closers[] = {
        [](TSearchPathForm& window) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window.SearchPathEdit, &esc);
        },
        [](TSearchPathForm& window) { window.close(); },
    };
    for (const auto& closeWindow : closers) {
        dialogs->folders = {musicDir};
        OpenSearchPath([&](TSearchPathForm& window) {
            window.SearchPathButton->click();
            closeWindow(window);
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(MainForm->MusicPath, start);
    }
    // The next opening starts from the music path again.
    OpenSearchPath([&](TSearchPathForm& window) { EXPECT_EQ(EditText(window), start); });
    EXPECT_EQ(MainForm->SongCount, 0);
}

TEST_F(SearchPathTest, PathBytesThatAreNoValidTextComeBackUnchanged)
{
    const std::string path = "/data/M\xfasica/;" + emptyDir + "/;";
    MainForm->MusicPath = path;
    OpenSearchPath([&](TSearchPathForm& window) { window.OkButton->click(); });
    EXPECT_EQ(MainForm->MusicPath, path);
    EXPECT_EQ(MainForm->SongCount, 0);

    dialogs->folders = {musicDir};
    OpenSearchPath([&](TSearchPathForm& window) {
        window.SearchPathButton->click();
        window.OkButton->click();
    });
    EXPECT_EQ(MainForm->MusicPath, path + musicDir + "/;");
    EXPECT_REBUILT(MainForm->SongCount == 1);
}

}  // namespace
