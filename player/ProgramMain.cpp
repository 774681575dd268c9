/*
 * Owns the program's windows through their global pointers and brackets the message loop with
 * their creation and destruction.
 */
#include "player/ProgramMain.h"

#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/EditTags.h"
#include "player/FullScreen.h"
#include "player/SearchPath.h"
#include "player/Splash.h"
#include "player/lyricbanner.h"
#include "resources/Artwork.h"

#include <QApplication>

void CreateProgramWindows(std::unique_ptr<TAudioDevice> device)
{
    // The global is assigned only after the constructor returns, so MainForm and the other window
    // pointers are still null while the main window is built.
    MainForm = new TMainForm(std::move(device));
    Application->SetMainForm(MainForm);
    Application->SetTitle("Cantovia");
    SearchPathForm = new TSearchPathForm();
    EditTagsForm = new TEditTagsForm();
    BannerForm = new TBannerForm();
    SplashForm = new TSplashForm();
    LyricsFullscreen = new TLyricsFullscreen();
}

void DestroyProgramWindows()
{
    delete MainForm;  // shut-down runs here, while the other windows still exist
    MainForm = nullptr;
    Application->SetMainForm(nullptr);
    delete SearchPathForm;
    SearchPathForm = nullptr;
    delete EditTagsForm;
    EditTagsForm = nullptr;
    delete BannerForm;
    BannerForm = nullptr;
    delete SplashForm;
    SplashForm = nullptr;
    delete LyricsFullscreen;
    LyricsFullscreen = nullptr;
}

int ProgramMainBlock(int argc, char** argv)
{
    // The genre names are a constant table, filled before any window exists.
    QApplication app(argc, argv);
    // Hiding or closing the last visible window must not end the loop; exec returns only on an
    // explicit quit or exit.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(Artwork::ProgramIcon());
    CreateProgramWindows();
    MainForm->show();  // the first showing runs the start-up sequence
    const int result = QApplication::exec();
    // Has to run before `app` goes out of scope, as Qt widgets must not outlive the QApplication.
    DestroyProgramWindows();
    return result;
}
