/*
 * Builds a throwaway program folder and music folder for each window test, swaps in scripted
 * dialogs and puts the global state back afterwards. The test body can lay out settings, lyrics
 * and songs first, then create the windows and show the main one. Ownership of the fake device and
 * the dialogs is handed over, and the raw pointers stay behind for the test to steer and inspect
 * them.
 */
#include "tests/support_ui/MainWindowFixture.h"

#include "platform/core/TextFile.h"
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/ProgramMain.h"
#include "player/rules/LyricsFile.h"
#include "tags/ID3v1.h"

void MainWindowTest::SetUp()
{
    programDir = temp.MakeFolder("program");
    musicDir = temp.MakeFolder("music");
    Screen->SetSizes(1024, 768, 738, 1024, 768);
    auto scripted = std::make_unique<TScriptedDialogs>();
    dialogs = scripted.get();
    previousDialogs_ = SetDialogs(std::move(scripted));
    Application->SetProgramFolder(programDir);
}

void MainWindowTest::TearDown()
{
    // Windows go first, while the test's dialogs and program folder are still in place; the check
    // allows for a test that made none.
    if (MainForm) DestroyProgramWindows();
    SetDialogs(std::move(previousDialogs_));
    Application->SetProgramFolder("");
    Screen->ResetSizes();
    Screen->SetCursor(TCursor::crDefault);
    TForm::ModalHook = nullptr;
}

void MainWindowTest::CreateWindows()
{
    // A false flag only skips the folder here: WriteLyrics and WritePlaylist make theirs
    // regardless.
    if (withLyricsFolder) temp.MakeFolder("program/lyrics");
    if (withPlaylistsFolder) temp.MakeFolder("program/Playlists");
    if (withBinFolder) temp.MakeFolder("program/bin");
    auto fake = std::make_unique<TFakeAudioDevice>();
    device = fake.get();
    CreateProgramWindows(std::move(fake));
}

void MainWindowTest::StartUp() { MainForm->show(); }

std::string MainWindowTest::AddSong(const std::string& relative, const std::string& artist,
                                    const std::string& title, const std::string& album, int track)
{
    // The filler holds no tag marker, so saving appends a block: 512 + 128 = 640 bytes.
    const std::string path = temp.WriteFile("music/" + relative, std::string(512, '\xff'));
    TID3v1 tag;
    tag.SetArtist(artist);
    tag.SetTitle(title);
    tag.SetAlbum(album);
    tag.SetTrack(static_cast<uint8_t>(track));
    if (!tag.SaveToFile(path)) ADD_FAILURE() << "cannot tag " << path;
    return path;
}

std::string MainWindowTest::WriteLyrics(const std::string& artist, const std::string& title,
                                        const std::vector<std::string>& lines)
{
    temp.MakeFolder("program/lyrics");
    const auto path = LyricsFileName(programDir, artist, title);
    // ADD_FAILURE records the failure and carries on, hence the fallback path below.
    if (!path) ADD_FAILURE() << "no lyrics file name for " << artist << " - " << title;
    WriteTextLines(path.value_or(programDir + "/lyrics/invalid.lyr"), lines);
    return path.value_or("");
}

void MainWindowTest::WriteSettings(const std::vector<std::string>& lines)
{
    WriteTextLines(programDir + "/Cantovia.ini", lines);
}

std::string MainWindowTest::WritePlaylist(const std::string& name, const std::vector<std::string>& lines)
{
    temp.MakeFolder("program/Playlists");
    const std::string path = programDir + "/Playlists/" + name + ".txt";
    WriteTextLines(path, lines);
    return path;
}
