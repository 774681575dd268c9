// The song start: every song that plays is started here, from the music list's current row.
#include "platform/core/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "player/Cantoviamain.h"
#include "player/rules/LyricsFile.h"

namespace {

constexpr int ArtistColumn = 0;
constexpr int SongColumn = 1;
constexpr int FileColumn = 5;
constexpr int ThumbZeroLeft = 18;  // the thumb's left edge that means silence
constexpr int VolumePerPixel = 16;

// Closes what was playing and starts the file from its beginning. A device that cannot open
// the file raises its error; the song that was playing is closed by then.
void OpenAndPlay(TMediaPlayer& player, const std::string& fileName)
{
    player.SetDeviceTypeAutoSelect();
    player.Close();
    player.SetFileName(fileName);
    player.Open();
    player.Play();
    player.SetTimeFormatMilliseconds();
}

}  // namespace

void PlaySelectedSong()
{
    TMainForm& form = *MainForm;
    // With only the header row there is no song to start; its column titles are no song.
    if (form.SongGrid->RowCount() <= 1) return;

    CheckSponsorFiles();  // may block on a transfer or show a box before anything changes

    const int row = form.SongGrid->Row();
    const std::string artist = form.SongGrid->Cells(ArtistColumn, row);
    const std::string title = form.SongGrid->Cells(SongColumn, row);
    const std::string fileName = form.SongGrid->Cells(FileColumn, row);
    form.SongDisplay->SetCaption(title);
    form.ArtistDisplay->SetCaption(artist);
    Application->SetTitle("Cantovia - " + form.ArtistDisplay->Caption() + " - " +
                          form.SongDisplay->Caption());

    if (!FileExists(fileName)) {
        // The player is left alone: a song that was playing goes on.
        Dialogs().ShowMessage("MP3 file does not exist?!");
        return;
    }

    try {
        OpenAndPlay(*form.mp3player, fileName);
    } catch (...) {
        form.Timer1->SetEnabled(false);
        throw;  // shown once by the handler's standard error box
    }
    SetVolume(*form.mp3player, (LeftOf(form.VolumeThumb) - ThumbZeroLeft) * VolumePerPixel);
    form.SongLengthLabel->SetCaption(FormatTime(form.mp3player->Length()));
    form.Timer1->SetEnabled(true);

    if (form.RecordPanel->isHidden()) {
        // An unreadable lyrics file raises here: the song plays on, the pause flag stays.
        if (const auto lyricsFile = FindLyricsFile(form.ProgramDir, artist, title))
            form.LoadLyrics(*lyricsFile);
    }
    form.PauseBtn->Tag = 1;
}
