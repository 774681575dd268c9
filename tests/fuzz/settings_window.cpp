// Starts the main window (offscreen) on any bytes as its settings file, plays a song and exits:
// no value of any key may overflow on the way (the sanitizers stop the run), every value in use
// must lie in its bounds and the file written at exit must hold exactly those values.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Dispatch.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/rules/SettingsFile.h"
#include "tags/ID3v1.h"
#include "tests/support/FakeAudioDevice.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// Any undefined behaviour ends the run as a crash; system libraries keep some memory for good.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus\nleak:libglib\nleak:libQt6Core\nleak:libQt6Gui\n"
           "leak:libQt6Widgets\nleak:libSDL2\n";
}

namespace {

constexpr int DesktopWidth = 1024, DesktopHeight = 768;
std::string ProgramDir, MusicDir;

void Check(bool condition)
{
    if (!condition) std::abort();
}

// The values of the window as shut-down writes them.
TSettingsValues InUse()
{
    TSettingsValues v;
    v.MusicPath = MainForm->MusicPath;
    v.Top = MainForm->Top();
    v.Left = MainForm->Left();
    v.Height = KeptWindowHeight(MainForm->Height(), !MainForm->LyricsPanel->isHidden());
    v.Width = MainForm->Width();
    v.VolumeThumbLeft = MainForm->VolumeThumb->x();
    v.TreeWidth = MainForm->SongTree->width();
    for (int c = 0; c < SettingsColumnCount; ++c)
        v.ColumnWidths[c] = MainForm->SongGrid->ColWidths(c);
    return v;
}

void StartPlayAndExit(const uint8_t* data, size_t size)
{
    // The music path always names the folder of the one song (a later line of a key wins), so
    // no input scans the disk; a Ctrl-Z would end the file before that line.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::replace(bytes.begin(), bytes.end(), '\x1a', 'Z');
    bytes += "\r\nmusicpath=" + MusicDir + "/;\r\n";
    const std::string ini = ProgramDir + "/Cantovia.ini";
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << bytes;

    CreateProgramWindows(std::make_unique<FakeAudioDevice>());
    MainForm->show();
    for (int i = 0; i < 2; ++i) Application->ProcessMessages();
    Check(MainForm->Width() <= DesktopWidth && MainForm->Height() <= DesktopHeight);
    MainForm->SongGrid->SetRow(1);
    CallHandler([] { MainForm->SongGridDblClick(); });
    const TSettingsValues used = InUse();
    Check(used.VolumeThumbLeft >= 18 && used.VolumeThumbLeft <= 80 && used.TreeWidth >= 5);
    for (int w : used.ColumnWidths) Check(w >= 0 && w <= ColumnMaxWidth);
    DestroyProgramWindows();

    const TSettingsFound back = ReadSettingsFile(ini);
    Check(back.Top == used.Top && back.Left == used.Left && back.Height == used.Height &&
          back.Width == used.Width && back.VolumeThumbLeft == used.VolumeThumbLeft &&
          back.TreeWidth == used.TreeWidth);
    for (int c = 0; c < SettingsColumnCount; ++c)
        Check(back.ColumnWidths[c] == used.ColumnWidths[c]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    new QApplication(*argc, *argv);  // lives as long as the process
    QApplication::setQuitOnLastWindowClosed(false);

    char folder[] = "/tmp/cantovia-fuzz-settings-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    static const std::string Root = folder;
    std::atexit([] { std::filesystem::remove_all(Root); });
    ProgramDir = Root + "/program";
    MusicDir = Root + "/music";
    for (const char* sub : {"lyrics", "Playlists", "bin"})
        std::filesystem::create_directories(ProgramDir + "/" + sub);
    std::filesystem::create_directories(MusicDir);
    // A fresh sponsor file, so the song start neither fetches nor warns.
    std::ofstream(ProgramDir + "/bin/data1.jpg", std::ios::binary) << "not a picture";
    const std::string song = MusicDir + "/song.mp3";
    std::ofstream(song, std::ios::binary) << std::string(512, '\xff');
    TID3v1 tag;
    tag.SetArtist("Artist");
    tag.SetTitle("Song");
    if (!tag.SaveToFile(song)) std::abort();

    Screen->SetSizes(DesktopWidth, DesktopHeight, DesktopHeight - 30, DesktopWidth, DesktopHeight);
    SetDialogs(std::make_unique<TScriptedDialogs>());
    Application->SetProgramFolder(ProgramDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartPlayAndExit(data, size);
    // The scripted boxes keep what they showed; a long run must not grow with them.
    SetDialogs(std::make_unique<TScriptedDialogs>());
    return 0;
}
