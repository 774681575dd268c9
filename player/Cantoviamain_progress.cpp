// Play progress, the song end and the next-row pick.
#include "platform/ui/Application.h"
#include "player/Cantoviamain.h"
#include "player/FullScreen.h"
#include "player/lyricbanner.h"

#include <cstdint>
#include <utility>

namespace {

constexpr int BarWidth = 100;

// Song rows of the music list; row 0 is the header.
int SongRows()
{
    return MainForm->SongGrid->RowCount() - 1;
}

// Clears the lyrics display of the finished song; what the View ticks and the record panel
// leave shown stays shown, but every line is emptied.
void ClearFinishedLyrics(TMainForm& form)
{
    form.SongTimer->SetEnabled(false);
    if (form.PanelView->isChecked() && form.RecordPanel->isHidden())
        form.HideBottomPanel(form.LyricsPanel);
    if (form.BannerView->isChecked()) BannerForm->hide();
    LyricsFullscreen->hide();
    for (TLabel* line : {form.Line1, form.Line2, form.Line3, LyricsFullscreen->Line1Full,
                         LyricsFullscreen->Line2Full, LyricsFullscreen->Line3Full})
        line->SetCaption("");
    Application->SetTitle("Cantovia");
    for (TLabel* banner : {BannerForm->Banner1, BannerForm->Banner2, BannerForm->Banner3})
        banner->SetCaption("");
}

// The end of the song: on to the next row. Timer1 goes off first, so that a message box
// opened while the next song starts cannot let a second end begin.
void SongEnded(TMainForm& form)
{
    form.Timer1->SetEnabled(false);
    const bool hasSong = SongRows() >= 1;
    if (hasSong) PickNextRow();
    ClearFinishedLyrics(form);
    if (!hasSong) {
        // A rebuild's box lets the timers tick while the list is empty: the next row is
        // picked once the rebuild has refilled it. Any other empty list: nothing follows.
        form.SongEndAwaitsRebuild = form.Rebuilding;
        return;
    }
    PlaySelectedSong();
    ShowNextSponsorImage();
}

}  // namespace

std::string FormatTime(int ms)
{
    if (ms < 0) ms = 0;
    const int minutes = ms / 60000;
    const int seconds = (ms / 1000) % 60;
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds);
}

void PickNextRow()
{
    TStringGrid& grid = *MainForm->SongGrid;
    const int songs = SongRows();
    if (songs < 1) return;
    const int current = grid.Row();
    int next = 1;
    if (!MainForm->Scramble) {
        next = current < songs ? current + 1 : 1;
    } else {
        next = MainForm->ShuffleRandom.NextRow(current, songs);
    }
    grid.SetRow(next);
}

void PlayNextAfterRebuild()
{
    TMainForm& form = *MainForm;
    if (!std::exchange(form.SongEndAwaitsRebuild, false)) return;
    // From the row the rebuild came back to, as at any song end; a song that started in the
    // meantime is not cut short.
    if (SongRows() < 1 || form.Timer1->Enabled()) return;
    PickNextRow();
    PlaySelectedSong();
    ShowNextSponsorImage();
}

void TMainForm::Timer1Timer()
{
    // One reading of the player per tick: the end test then sees the position it showed.
    const int position = mp3player->Position();
    const int length = mp3player->Length();
    // The text changes once a second; setting it anyway re-measures and repaints every tick.
    const std::string elapsed = FormatTime(position);
    if (SongTimeLabel->Caption() != elapsed) SongTimeLabel->SetCaption(elapsed);
    if (position > 0 && position < length)
        ::SetWidth(Progress, 1 + static_cast<int>(int64_t{BarWidth} * position / length));
    if (position == length) SongEnded(*this);
    if (BannerForm->isVisible()) ScrollTicker();
}
